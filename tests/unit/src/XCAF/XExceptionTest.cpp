#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "XCAF/XException.h"
#include "support/XLogTestSupport.h"

namespace {

std::string Message(const XException& e) {
  CFStringRef message = e.CopyMessage();
  std::string text = XTestUTF8(message);
  CFRelease(message);
  return text;
}

std::string Where(const XException& e) {
  CFStringRef where = e.CopyWhere();
  std::string text = XTestUTF8(where);
  CFRelease(where);
  return text;
}

template <typename F>
std::optional<XException> Caught(F&& f) {
  try {
    f();
  } catch (const XException& e) {
    return e;
  }
  return std::nullopt;
}

}  // namespace

TEST(XExceptionTest, KeepsItsOwnCopiesBeyondTheSourceAndTheOriginal) {
  CFMutableStringRef source = CFStringCreateMutable(nullptr, 0);
  CFStringAppend(source, CFSTR("mTimerProc"));
  auto original = std::make_optional<XException>(source, -123, "Timer.cpp", 12);
  CFStringAppend(source, CFSTR(" changed"));
  CFRelease(source);

  CFStringRef heldMessage = original->CopyMessage();
  const XException copy(*original);
  original.reset();

  EXPECT_EQ(copy.GetCode(), -123);
  EXPECT_EQ(Where(copy), "Timer.cpp, line 12");
  EXPECT_EQ(Message(copy), "mTimerProc");
  EXPECT_EQ(XTestUTF8(heldMessage), "mTimerProc");  // a new reference outlives its exception
  CFRelease(heldMessage);
}

TEST(XExceptionTest, ThrowIfNotCarriesTheConditionAsWrittenAndMinus123) {
  int evaluations = 0;
  const void* gMacroDomain = &evaluations;
  EXPECT_FALSE(Caught([&] { XThrowIfNot(++evaluations == 1); }));
  EXPECT_EQ(evaluations, 1);

  const int line = __LINE__ + 1;
  const auto e = Caught([&] { XThrowIfNot(gMacroDomain == NULL); });
  ASSERT_TRUE(e);
  EXPECT_EQ(Message(*e), "gMacroDomain == NULL");
  EXPECT_EQ(e->GetCode(), -123);
  EXPECT_EQ(Where(*e), std::string(__FILE__) + ", line " + std::to_string(line));
}

TEST(XExceptionTest, ThrowIfErrorCarriesTheStatusOfOneEvaluation) {
  int evaluations = 0;
  auto status = [&](OSStatus s) {
    ++evaluations;
    return s;
  };
  EXPECT_FALSE(Caught([&] { XThrowIfError(status(noErr)); }));
  const auto e = Caught([&] { XThrowIfError(status(-43)); });
  EXPECT_EQ(evaluations, 2);
  ASSERT_TRUE(e);
  EXPECT_EQ(Message(*e), "OSStatus Error = -43");
  EXPECT_EQ(e->GetCode(), -43);
}

TEST(XExceptionTest, ThrowCarriesMessageAndCode) {
  const auto e = Caught([] { XThrow(CFSTR("bad parameter"), paramErr); });
  ASSERT_TRUE(e);
  EXPECT_EQ(Message(*e), "bad parameter");
  EXPECT_EQ(e->GetCode(), -50);
}
