// Named clipboards: the default clipboard, ownership of appended copies, the resolution of an
// action's reference, the load request, and the dictionary form.
#include <gtest/gtest.h>

#include <memory>

#include "CFMethods/CFContainer.h"
#include "CFMethods/CFFunctions.h"
#include "CoreFoundation/CFQt.h"
#include "XCAF/CSClipboardDomain.h"
#include "XCAF/XException.h"
#include "support/NotificationTestSupport.h"

namespace {

QString Text(CFStringRef inText) {
  CFCS owned(inText);
  return owned.IsNull() ? QStringLiteral("(null)") : QStringFromCFString(owned.Get());
}
QString Borrowed(CFStringRef inText) { return inText ? QStringFromCFString(inText) : QStringLiteral("(null)"); }

QString DefaultName() { return Text(CopyLocalizedString(CFSTR("DefaultClipboardName"))); }

using CSClipboardDomainTest = NotificationTest;

TEST_F(CSClipboardDomainTest, ANewDomainHoldsTheDefaultClipboardWithTheDefaultText) {
  CSClipboardDomain domain;
  EXPECT_EQ(CSClipboardDomain::GetDomain(), &domain);
  ASSERT_EQ(domain.GetCount(), 1);
  CSClipboardDataSet* clipboard = domain.GetAt(0);
  EXPECT_EQ(Borrowed(clipboard->GetName()), DefaultName());
  EXPECT_EQ(Text(clipboard->CopyText()), Text(CopyLocalizedString(CFSTR("csNewClipboardDefaultData"))));
  EXPECT_EQ(CFStringGetLength(clipboard->GetUID()), 36);
}

TEST_F(CSClipboardDomainTest, TheDomainKeepsCopiesAndFindsThemByNameAndIdentifier) {
  CSClipboardDomain domain;
  auto mine = std::make_unique<CSClipboardDataSet>(CFSTR("Mine"), XClipboardDataSet(CFSTR("contents")), CFSTR("uid-1"));
  domain.Append(*mine, CFSTR("EngineAction"));
  EXPECT_EQ(domain.IndexOf(mine.get()), -1);
  mine.reset();
  ASSERT_EQ(domain.GetCount(), 2);
  EXPECT_EQ(domain.IndexOf(domain.GetAt(1)), 1);
  EXPECT_EQ(Text(domain.GetAt(1)->CopyText()), "contents");
  EXPECT_EQ(domain.FindByUID(CFSTR("uid-1")), domain.GetAt(1));
  EXPECT_EQ(domain.FindByName(CFSTR("Mine")), domain.GetAt(1));
  EXPECT_EQ(domain.FindByName(CFSTR("mine")), nullptr);  // names compare exactly
  EXPECT_EQ(Text(CSClipboardDomain::CopyNameOfUID(CFSTR("uid-1"))), "Mine");
  EXPECT_EQ(Text(CSClipboardDomain::CopyNameOfUID(CFSTR("nobody"))), "(null)");
  EXPECT_EQ(Text(CSClipboardDomain::CopyDisplayNameOfUID(CFSTR("nobody"))), DefaultName());

  // SetData changes the contents only; a copy shares name and identifier.
  domain.GetAt(1)->SetData(XClipboardDataSet(CFSTR("new contents")));
  EXPECT_EQ(Text(domain.GetAt(1)->CopyText()), "new contents");
  CSClipboardDataSet copy(*domain.GetAt(1));
  EXPECT_EQ(copy.GetUID(), domain.GetAt(1)->GetUID());
  EXPECT_EQ(copy.GetDigest(), domain.GetAt(1)->GetDigest());

  domain.RemoveAt(0);
  EXPECT_EQ(domain.GetCount(), 1);
  EXPECT_EQ(Borrowed(domain.GetAt(0)->GetName()), "Mine");
}

TEST_F(CSClipboardDomainTest, AnActionsReferenceResolvesToItsClipboardOrFallsBackToTheDefault) {
  CSClipboardDomain domain;
  const QString defaultUID = Borrowed(domain.GetAt(0)->GetUID());
  domain.Append(CSClipboardDataSet(CFSTR("Renamed"), false, CFSTR("known")), NULL);

  struct Case {
    const char* what;
    CFStringRef uid;
    CFStringRef name;
    QString resolvedUID;  // "(new)" for a fresh UUID
    QString resolvedName;
    bool fellBack;
  } cases[] = {
      {"empty identifier", CFSTR(""), NULL, defaultUID, DefaultName(), true},
      {"no identifier", NULL, CFSTR("Whatever"), defaultUID, DefaultName(), true},
      {"known identifier, stale name", CFSTR("known"), CFSTR("Old name"), "known", "Renamed", false},
      {"unknown identifier", CFSTR("gone"), CFSTR("Gone"), defaultUID, DefaultName(), true},
  };
  for (const Case& c : cases) {
    CFMutableDictionaryRef action = CFDictionaryCreateMutable(kCFAllocatorDefault, 0, &kCFTypeDictionaryKeyCallBacks,
                                                              &kCFTypeDictionaryValueCallBacks);
    if (c.uid) CFDictionarySetValue(action, CFSTR("Name"), c.uid);
    if (c.name) CFDictionarySetValue(action, CFSTR("RedundandDisplayName"), c.name);
    CFContainer<CFStringRef> uid, name;
    EXPECT_EQ(CSClipboardDomain::ReadClipboardReference(action, uid, name), c.fellBack) << c.what;
    EXPECT_EQ(Borrowed(uid.Get()), c.resolvedUID) << c.what;
    EXPECT_EQ(Borrowed(name.Get()), c.resolvedName) << c.what;
    CFRelease(action);
  }

  // Without the default clipboard an unknown identifier stays, with the default name.
  domain.RemoveAt(0);
  CFContainer<CFStringRef> uid(CFStringCreateCopy(kCFAllocatorDefault, CFSTR("gone"))), name;
  EXPECT_TRUE(CSClipboardDomain::ResolveClipboardReference(uid, name));
  EXPECT_EQ(Borrowed(uid.Get()), "gone");
  EXPECT_EQ(Borrowed(name.Get()), DefaultName());
  // An empty identifier becomes a new one when nothing carries the default name.
  CFContainer<CFStringRef> empty, emptyName;
  EXPECT_TRUE(CSClipboardDomain::ResolveClipboardReference(empty, emptyName));
  EXPECT_EQ(CFStringGetLength(empty.Get()), 36);
}

CFDictionaryRef EngineFlag(bool inEngine) {
  const void* keys[] = {CFSTR("Engine")};
  const void* values[] = {inEngine ? kCFBooleanTrue : kCFBooleanFalse};
  return CFDictionaryCreate(kCFAllocatorDefault, keys, values, 1, &kCFTypeDictionaryKeyCallBacks,
                            &kCFTypeDictionaryValueCallBacks);
}

TEST_F(CSClipboardDomainTest, ALoadRequestResetsOnlyWhenEngineIsFalseAndAnnouncesTheChangeEveryTime) {
  CSClipboardDomain domain;
  domain.Append(CSClipboardDataSet(CFSTR("Extra"), true, NULL), NULL);
  RecordingObserver observer;
  observer.Observe("ZX_ClipDataChanged");
  observer.Observe("ZX_ClipDataLoaded");

  CFContainer<CFDictionaryRef> keep(EngineFlag(true));
  domain.HandleNotification(CFSTR("ZX_LoadClipData"), keep.Get());
  ASSERT_TRUE(PumpUntil([&] { return observer.mReceived.size() == 1; }));
  EXPECT_EQ(observer.Names(), QStringList({"ZX_ClipDataChanged"}));
  EXPECT_EQ(domain.GetCount(), 2);

  // Missing or malformed user information resets nothing.
  domain.HandleNotification(CFSTR("ZX_LoadClipData"), NULL);
  ASSERT_TRUE(PumpUntil([&] { return observer.mReceived.size() == 2; }));
  EXPECT_EQ(domain.GetCount(), 2);

  const CSClipboardDataSet* before = domain.GetAt(0);
  const QString beforeUID = Borrowed(before->GetUID());
  CFContainer<CFDictionaryRef> reset(EngineFlag(false));
  domain.HandleNotification(CFSTR("ZX_LoadClipData"), reset.Get());
  ASSERT_TRUE(PumpUntil([&] { return observer.mReceived.size() == 4; }));
  EXPECT_EQ(observer.Names(), QStringList({"ZX_ClipDataChanged", "ZX_ClipDataChanged", "ZX_ClipDataLoaded",
                                           "ZX_ClipDataChanged"}));
  ASSERT_EQ(domain.GetCount(), 1);
  EXPECT_NE(Borrowed(domain.GetAt(0)->GetUID()), beforeUID);
  EXPECT_EQ(Borrowed(domain.GetAt(0)->GetName()), DefaultName());
}

TEST_F(CSClipboardDomainTest, TheDictionaryFormRoundTripsAndAMissingPartThrowsAfterTheNameIsTaken) {
  CSClipboardDataSet original(CFSTR("Saved"), XClipboardDataSet(CFSTR("saved text")), CFSTR("uid-saved"));
  CFContainer<CFPropertyListRef> form(original.CopyPropertyList());
  CSClipboardDataSet read(CFSTR("before"), false, CFSTR("uid-before"));
  read.ReadFromPropertyList(form.Get());
  EXPECT_EQ(Borrowed(read.GetName()), "Saved");
  EXPECT_EQ(Borrowed(read.GetUID()), "uid-saved");
  EXPECT_EQ(read.GetDigest(), original.GetDigest());

  auto codeOf = [](CSClipboardDataSet& ioSet, CFTypeRef inForm) {
    try {
      ioSet.ReadFromPropertyList(inForm);
    } catch (const XException& e) {
      return e.GetCode();
    }
    return SInt32(0);
  };
  const void* keys[] = {CFSTR("Name")};
  const void* values[] = {CFSTR("Only a name")};
  CFContainer<CFDictionaryRef> nameOnly(CFDictionaryCreate(kCFAllocatorDefault, keys, values, 1,
                                                           &kCFTypeDictionaryKeyCallBacks,
                                                           &kCFTypeDictionaryValueCallBacks));
  EXPECT_EQ(codeOf(read, nameOnly.Get()), -123);
  EXPECT_EQ(Borrowed(read.GetName()), "Only a name");
  EXPECT_EQ(Borrowed(read.GetUID()), "uid-saved");  // no "UID": the identifier stays
  EXPECT_EQ(codeOf(read, CFSTR("no dictionary")), -123);
  CFContainer<CFDictionaryRef> empty(CFDictionaryCreate(kCFAllocatorDefault, NULL, NULL, 0,
                                                        &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
  EXPECT_EQ(codeOf(read, empty.Get()), -123);
}

}  // namespace
