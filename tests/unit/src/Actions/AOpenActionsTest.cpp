// The open-file and open-URL actions: their stored forms, the seconds they report, and how long
// the macro waits after them, also when nothing could be opened.
#include <gmock/gmock.h>

#include <fstream>
#include <memory>

#include "Actions/AOpenActions.h"
#include "CFMethods/XAssert.h"
#include "Carbon/Files.h"
#include "Defines/ZXPreferenceKeys.h"
#include "XCAF/ZXPreferences.h"
#include "support/EngineTestSupport.h"

namespace {

using ::testing::ElementsAre;

std::vector<std::string> gAssertions;
void RecordAssertion(const char* inCondition, const char*, int, int) { gAssertions.emplace_back(inCondition); }

class AOpenActionsTest : public EngineTest {
 protected:
  std::unique_ptr<AOpenURL> URLFrom(CFTypeRef inStored) {
    CFContainer<CFMutableDictionaryRef> stored(CreateDictionaryOf({{"MacroActionType", CFSTR("OpenURL")}}));
    if (inStored) CFDictionarySetValue(stored.Get(), CFSTR("URL"), inStored);
    return std::unique_ptr<AOpenURL>(static_cast<AOpenURL*>(HBaseAction::CreateFromDictionary(stored.Get())));
  }
};

TEST_F(AOpenActionsTest, URLsReadWithTheDefaultForNoneAndNoURLForAnInvalidText) {
  const struct {
    const char* what;
    CFTypeRef stored;
    const char* url;  // nullptr: none
  } cases[] = {
      {"a URL", CFSTR("https://example.org/a?b=c"), "https://example.org/a?b=c"},
      {"empty", CFSTR(""), "https://www.example.com/"},
      {"missing", nullptr, "https://www.example.com/"},
      {"not a URL", CFSTR("http://exa mple.org/<>"), nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::unique_ptr<AOpenURL> action = URLFrom(c.stored);
    CFContainer<CFMutableDictionaryRef> written(action->CreateDictionary());
    auto url = static_cast<CFStringRef>(CFDictionaryGetValue(written.Get(), CFSTR("URL")));
    if (!c.url) {
      EXPECT_EQ(action->GetURL(), nullptr);
      EXPECT_EQ(url, nullptr);
      std::unique_ptr<HBaseAction> clone(action->Clone());
      EXPECT_EQ(static_cast<AOpenURL*>(clone.get())->GetURL(), nullptr);
      continue;
    }
    ASSERT_NE(url, nullptr);
    EXPECT_EQ(XTestUTF8(url), c.url);
  }
}

TEST_F(AOpenActionsTest, AURLThatOpensNothingCompletesAtOnceWithItsSecondsReported) {
  // No URL: nothing opened, no seconds, no wait.
  std::unique_ptr<AOpenURL> invalid = URLFrom(CFSTR("http://exa mple.org/<>"));
  EXPECT_EQ(invalid->DoAction(), 0.0f);
  EXPECT_TRUE(invalid->IsActionCompleted());

  // A URL of ten characters for which no application is installed: logged, 12.5 seconds, and
  // the macro goes on instead of waiting 20 seconds for a browser that never comes.
  std::unique_ptr<AOpenURL> unhandled = URLFrom(CFSTR("zz:abcdefg"));
  EXPECT_EQ(unhandled->DoAction(), 12.5f);
  EXPECT_TRUE(unhandled->IsActionCompleted());
  EXPECT_EQ(LogLinesWith("Failed to open URL"), (std::vector<std::string>{"Failed to open URL zz:abcdefg with error -10814"}));
}

TEST_F(AOpenActionsTest, OpeningAFileWaitsTheOpenFileDelayAndAMissingFileIsReportedButCounted) {
  const std::string path = mRoot + "/letter.txt";
  std::ofstream(path) << "Dear";
  FSRef file;
  ASSERT_EQ(FSPathMakeRef(reinterpret_cast<const UInt8*>(path.c_str()), &file, nullptr), noErr);
  ZXPreferences::SetFloat(kPref_OpenFileDelay, 0.5f);
  AOpen1File action;
  action.SetFile(file);
  CFCS title(action.GetTitle());
  EXPECT_EQ(XTestUTF8(title.Get()), "Open letter.txt");

  const XAssertionReporter previous = XSetAssertionReporter(RecordAssertion);
  gAssertions.clear();
  unlink(path.c_str());
  EXPECT_EQ(action.DoAction(), 10.0f);
  XSetAssertionReporter(previous);
  EXPECT_THAT(gAssertions, ElementsAre("::LSOpenFSRef( GetFileRef(), __null ) == 0 "));
  AdvanceTo(Elapsed() + 0.49);
  EXPECT_FALSE(action.IsActionCompleted());
  AdvanceTo(Elapsed() + 0.02);
  EXPECT_TRUE(action.IsActionCompleted());
}

}  // namespace
