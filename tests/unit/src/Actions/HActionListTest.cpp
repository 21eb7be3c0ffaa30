#include <gtest/gtest.h>

#include "Actions/HActionList.h"
#include "Actions/HBaseAction.h"
#include "support/EngineTestSupport.h"

namespace {

using Strings = std::vector<std::string>;

class HActionListTest : public EngineTest {
 protected:
  // An action dictionary of the given stored type name with a "Text" to tell it apart, which
  // both text-carrying types keep.
  static CFMutableDictionaryRef CreateActionDictionary(const char* type, const char* label) {
    CFCS cfType(CFStringCreateWithCString(nullptr, type, kCFStringEncodingUTF8));
    CFCS cfLabel(CFStringCreateWithCString(nullptr, label, kCFStringEncodingUTF8));
    return CreateDictionaryOf({{"MacroActionType", cfType.Get()}, {"Text", cfLabel.Get()}});
  }
  static CFArrayRef CreateArray(const std::vector<CFTypeRef>& elements) {
    CFMutableArrayRef array = CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks);
    for (CFTypeRef e : elements) CFArrayAppendValue(array, e);
    return array;
  }
  static Strings Labels(const HActionList& list) {
    CFContainer<CFArrayRef> stored(list.CopyCFArray());
    Strings labels;
    for (CFIndex i = 0; i < CFArrayGetCount(stored.Get()); ++i) {
      auto dictionary = static_cast<CFDictionaryRef>(CFArrayGetValueAtIndex(stored.Get(), i));
      labels.push_back(XTestUTF8(static_cast<CFStringRef>(CFDictionaryGetValue(dictionary, CFSTR("Text")))));
    }
    return labels;
  }
};

TEST_F(HActionListTest, UnreadableElementsAreSkippedAndLoadingAppends) {
  CFContainer<CFMutableDictionaryRef> first(CreateActionDictionary("Alert", "first"));
  CFContainer<CFMutableDictionaryRef> unknown(CreateActionDictionary("Teleport", "unknown"));
  CFContainer<CFMutableDictionaryRef> third(CreateActionDictionary("Comment", "third"));
  CFContainer<CFNumberRef> notADictionary(CreateIntNumber(1));
  CFContainer<CFArrayRef> array(CreateArray({first.Get(), unknown.Get(), notADictionary.Get(), third.Get()}));

  HActionList list(array.Get());
  EXPECT_EQ(Labels(list), (Strings{"first", "third"}));
  list.Load(array.Get());
  EXPECT_EQ(Labels(list), (Strings{"first", "third", "first", "third"}));
}

TEST_F(HActionListTest, TheStoredFormHasOneEnvelopePerAction) {
  HActionList empty;
  CFContainer<CFArrayRef> none(empty.CopyCFArray());
  EXPECT_EQ(CFArrayGetCount(none.Get()), 0);

  CFContainer<CFMutableDictionaryRef> alert(CreateActionDictionary("Alert", "p"));
  CFContainer<CFArrayRef> array(CreateArray({alert.Get()}));
  HActionList list(array.Get());
  CFContainer<CFArrayRef> stored(list.CopyCFArray());
  ASSERT_EQ(CFArrayGetCount(stored.Get()), 1);
  auto dictionary = static_cast<CFDictionaryRef>(CFArrayGetValueAtIndex(stored.Get(), 0));
  EXPECT_EQ(XTestUTF8(static_cast<CFStringRef>(CFDictionaryGetValue(dictionary, CFSTR("MacroActionType")))), "Alert");
  EXPECT_EQ(CFDictionaryGetValue(dictionary, CFSTR("IsActive")), kCFBooleanTrue);
  EXPECT_EQ(CFDictionaryGetValue(dictionary, CFSTR("IsDisclosed")), kCFBooleanFalse);
  // The array holds the only reference to each dictionary.
  EXPECT_EQ(CFGetRetainCount(dictionary), 1);
}

TEST_F(HActionListTest, ANonArrayIsRejectedAndLeavesTheListAsItWas) {
  HActionList list;
  list.Append(NewAction("kept"));
  CFContainer<CFMutableDictionaryRef> notAnArray(CreateActionDictionary("Alert", "p"));
  for (CFTypeRef argument : {static_cast<CFTypeRef>(nullptr), static_cast<CFTypeRef>(notAnArray.Get())}) {
    const Thrown thrown = ThrownBy([&] { list.Load(static_cast<CFArrayRef>(argument)); });
    EXPECT_EQ(thrown.code, -123);
    EXPECT_EQ(thrown.message, "actions && actions->IsCorrectTypeID()");
    EXPECT_EQ(list.GetCount(), 1);
  }
}

// Deletions are counted through a shared counter in the actions' destructors.
class CountedAction : public TestAction {
 public:
  CountedAction(std::shared_ptr<ActionJournal> journal, int* deletions, const std::string& label)
      : TestAction(std::move(journal), Labelled(label)), mDeletions(deletions) {}
  CountedAction(const CountedAction& other) : TestAction(other), mDeletions(other.mDeletions) {}
  ~CountedAction() override { ++*mDeletions; }
  HBaseAction* Clone() const override { return new CountedAction(*this); }

 private:
  static Behaviour Labelled(const std::string& label) {
    Behaviour behaviour;
    behaviour.label = label;
    return behaviour;
  }
  int* mDeletions;
};

TEST_F(HActionListTest, TheListOwnsItsActionsAndCopiesHoldClones) {
  int deletions = 0;
  HActionList source;
  auto* original = new CountedAction(mJournal, &deletions, "original");
  original->SetTitle("original");
  source.Append(original);

  {
    HActionList copy(source);
    ASSERT_EQ(copy.GetCount(), 1);
    EXPECT_NE(copy.Get(0), source.Get(0));
    static_cast<TestAction*>(copy.Get(0))->SetTitle("changed");
    CFCS title(source.Get(0)->GetTitle());
    EXPECT_EQ(XTestUTF8(title.Get()), "original");

    copy.Set(0, new CountedAction(mJournal, &deletions, "replacement"));
    EXPECT_EQ(deletions, 1);  // the replaced clone
    copy.Clear();
    EXPECT_EQ(deletions, 2);
  }
  EXPECT_EQ(source.Get(0), original);
  EXPECT_EQ(source.Get(1), nullptr);
  source.Insert(0, new CountedAction(mJournal, &deletions, "front"));
  EXPECT_EQ(source.Get(1), original);
}

}  // namespace
