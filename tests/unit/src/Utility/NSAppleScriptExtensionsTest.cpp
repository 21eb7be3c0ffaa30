#include "Utility/NSAppleScriptExtensions.h"

#include <gtest/gtest.h>

#include "CFMethods/CFContainer.h"
#include "CoreFoundation/CFQt.h"

namespace {

TEST(NSAppleScriptExtensionsTest, QuotedArgumentIsOneStringLiteral) {
  const std::pair<const char*, const char*> cases[] = {
      {R"(Safari)", R"("Safari")"},
      {R"(a\b"c)", R"("a\\b\"c")"},
      {R"(\")", R"("\\\"")"},
      {"", R"("")"},
  };
  for (const auto& [in, out] : cases) {
    CFCS argument(CFStringCreateWithQString(in));
    EXPECT_EQ(QStringFromCFString(NSAppleScriptZXExtensions::quotedArgument(argument.Get())).toStdString(), out) << in;
  }
}

}  // namespace
