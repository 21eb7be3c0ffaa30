#include <gtest/gtest.h>

#include <QCoreApplication>
#include <memory>

#include "support/FreshApplicationProcess.h"
#include "CoreFoundation/AutoreleasePool.h"
#include "CoreFoundation/CFString.h"

namespace {

std::unique_ptr<QCoreApplication> MakeApplication() {
  static int argc = 1;
  static char arg0[] = "tests";
  static char* argv[] = {arg0, nullptr};
  return std::make_unique<QCoreApplication>(argc, argv);
}

// A string whose release by the pool shows in its count: the test keeps one reference.
CFStringRef KeptAndAutoreleased() {
  CFStringRef string = CFStringCreateWithCString(nullptr, "pooled", kCFStringEncodingUTF8);
  CFRetain(string);
  qvcf::Autorelease(string);
  return string;
}

TEST(AutoreleasePoolTest, TheNextTurnOfTheLoopReleasesWhatWasHandedOver) {
  CFStringRef string = KeptAndAutoreleased();
  EXPECT_EQ(CFGetRetainCount(string), 2);
  QCoreApplication::processEvents();
  EXPECT_EQ(CFGetRetainCount(string), 1);
  EXPECT_EQ(qvcf::AutoreleasePoolCount(), 0u);
  CFRelease(string);
}

TEST(AutoreleasePoolTest, AnApplicationObjectGoneWithADrainQueuedLeavesTheNextOneDraining) {
  RunWithoutTheSharedApplication([] {
    CFStringRef first = nullptr;
    {
      auto application = MakeApplication();
      first = KeptAndAutoreleased();
    }  // its queued drain goes with it
    auto application = MakeApplication();
    CFStringRef second = KeptAndAutoreleased();
    QCoreApplication::processEvents();
    EXPECT_EQ(CFGetRetainCount(first), 1);
    EXPECT_EQ(CFGetRetainCount(second), 1);
    CFRelease(first);
    CFRelease(second);
  });
}

}  // namespace
