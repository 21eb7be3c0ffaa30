// Accessibility elements made by a test: each node answers the attributes the test gives it,
// its children as "AXChildren" and its parent as "AXParent", and writes down the sets and
// actions it receives. Nodes belong to the tree; elements made for them hold them alive.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Accessibility/AXElementNode.h"
#include "CoreFoundation/CoreFoundation.h"

namespace qvtest {

class FakeElementNode : public qvax::ElementNode, public std::enable_shared_from_this<FakeElementNode> {
 public:
  ~FakeElementNode() override {
    for (auto& [name, value] : mAttributes) CFRelease(value);
  }
  // Retains the value; NULL takes the attribute away.
  FakeElementNode& Set(const std::string& inName, CFTypeRef inValue) {
    auto found = mAttributes.find(inName);
    if (found != mAttributes.end()) {
      CFRelease(found->second);
      mAttributes.erase(found);
    }
    if (inValue) mAttributes.emplace(inName, CFRetain(inValue));
    return *this;
  }
  FakeElementNode& SetString(const std::string& inName, const char* inText) {
    CFStringRef text = CFStringCreateWithCString(nullptr, inText, kCFStringEncodingUTF8);
    Set(inName, text);
    CFRelease(text);
    return *this;
  }
  FakeElementNode& SetNumber(const std::string& inName, long long inValue) {
    CFNumberRef number = CFNumberCreate(nullptr, kCFNumberLongLongType, &inValue);
    Set(inName, number);
    CFRelease(number);
    return *this;
  }
  FakeElementNode& SetBool(const std::string& inName, bool inValue) {
    return Set(inName, inValue ? kCFBooleanTrue : kCFBooleanFalse);
  }
  // Appends a child and makes this its parent; "AXChildren" then lists every child.
  std::shared_ptr<FakeElementNode> AddChild() {
    auto child = std::make_shared<FakeElementNode>();
    child->mParent = weak_from_this();
    mChildren.push_back(child);
    mHasChildren = true;
    return child;
  }
  // "AXChildren" answers with entries that are no elements as well (they are skipped).
  void AddNonElementChild() { mOddChildren.push_back(CFSTR("not an element")); mHasChildren = true; }

  AXError CopyAttributeValue(CFStringRef inAttribute, CFTypeRef* outValue) override {
    const std::string name = NameOf(inAttribute);
    if (name == "AXChildren" && mHasChildren) {
      std::vector<CFTypeRef> values;
      for (CFTypeRef odd : mOddChildren) values.push_back(CFRetain(odd));
      for (auto& child : mChildren) values.push_back(qvax::CreateElement(child));
      *outValue = CFArrayCreate(nullptr, values.data(), CFIndex(values.size()), &kCFTypeArrayCallBacks);
      for (CFTypeRef value : values) CFRelease(value);
      return kAXErrorSuccess;
    }
    if (name == "AXParent") {
      if (auto parent = mParent.lock()) {
        *outValue = qvax::CreateElement(parent);
        return kAXErrorSuccess;
      }
      return kAXErrorNoValue;
    }
    auto found = mAttributes.find(name);
    if (found == mAttributes.end()) return kAXErrorAttributeUnsupported;
    *outValue = CFRetain(found->second);
    return kAXErrorSuccess;
  }
  AXError SetAttributeValue(CFStringRef inAttribute, CFTypeRef inValue) override {
    sets.push_back(NameOf(inAttribute));
    Set(NameOf(inAttribute), inValue);
    return kAXErrorSuccess;
  }
  AXError PerformAction(CFStringRef inAction) override {
    actions.push_back(NameOf(inAction));
    return kAXErrorSuccess;
  }
  AXError GetPid(pid_t* outPid) override {
    *outPid = pid;
    return kAXErrorSuccess;
  }

  // A new reference for the caller.
  AXUIElementRef CreateElement() { return qvax::CreateElement(shared_from_this()); }

  pid_t pid = 4242;
  std::vector<std::string> sets;
  std::vector<std::string> actions;

 private:
  static std::string NameOf(CFStringRef inString) {
    char buffer[256] = "";
    CFStringGetCString(inString, buffer, sizeof buffer, kCFStringEncodingUTF8);
    return buffer;
  }

  std::map<std::string, CFTypeRef> mAttributes;
  std::vector<std::shared_ptr<FakeElementNode>> mChildren;
  std::vector<CFTypeRef> mOddChildren;
  bool mHasChildren = false;
  std::weak_ptr<FakeElementNode> mParent;
};

inline std::shared_ptr<FakeElementNode> NewFakeElement() { return std::make_shared<FakeElementNode>(); }

}  // namespace qvtest
