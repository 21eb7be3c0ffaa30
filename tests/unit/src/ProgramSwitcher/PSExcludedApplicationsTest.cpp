// The excluded applications: read once, and again only after the editor's notice.
#include <gtest/gtest.h>

#include "CFMethods/CFContainer.h"
#include "Defines/ZXPreferenceKeys.h"
#include "ProgramSwitcher/PSExcludedApplications.h"
#include "XCAF/ZXPreferences.h"
#include "support/NotificationTestSupport.h"
#include "support/XFileTestSupport.h"

namespace {

class PSExcludedApplicationsTest : public XFileTest {
 protected:
  void SetUp() override {
    XFileTest::SetUp();
    ResetExcludedApplicationsForTesting();
  }
  void TearDown() override {
    ResetExcludedApplicationsForTesting();
    XFileTest::TearDown();
  }
  static void StoreExcluded(std::initializer_list<const char*> inPaths) {
    XApplicationList list;
    for (const char* path : inPaths) {
      CFContainer<CFMutableDictionaryRef> dictionary(
          CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
      CFCS id(CFStringCreateWithCString(nullptr, path, kCFStringEncodingUTF8));
      CFDictionarySetValue(dictionary.Get(), CFSTR("BundleIdentifier"), id.Get());
      list.Append(XApplicationIdentifier(static_cast<CFDictionaryRef>(dictionary.Get())));
    }
    CFContainer<CFArrayRef> array(list.CreateCFArray());
    ZXPreferences::SetObject(kPref_ExcludedApplications, array.Get());
  }
};

TEST_F(PSExcludedApplicationsTest, ReadOnceAndAgainAfterTheEditorsNotice) {
  EXPECT_EQ(GetExcludedApplications()->GetCount(), 0);
  StoreExcluded({"org.example.Alpha.desktop", "org.example.Beta.desktop"});
  EXPECT_EQ(GetExcludedApplications()->GetCount(), 0);  // no notice yet

  if (!QDBusConnection::sessionBus().isConnected()) GTEST_SKIP() << "no session bus";
  RoundTripToBus();
  NotifyHelper editor({"post", "ZX_ExcludedApplicationsChanged"});
  ASSERT_FALSE(editor.WaitForLine("posted").isEmpty()) << editor.ErrorOutput().toStdString();
  ASSERT_TRUE(PumpUntil([] { return GetExcludedApplications()->GetCount() == 2; }));
  editor.CloseInput();
}

}  // namespace
