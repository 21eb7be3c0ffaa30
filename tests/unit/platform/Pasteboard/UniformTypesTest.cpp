// The table between flavours and clipboard targets: which target a flavour is read from and
// served as, the identifiers of targets outside the table, conformance, and old type codes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Pasteboard/UniformTypes.h"

namespace {

using namespace qvpasteboard;

TEST(UniformTypesTest, TargetsReadIntoTheirFlavourAndTheMostPreferredTargetWins) {
  const struct {
    const char* target;
    const char* uti;
    int preference;
    bool latin1;
  } cases[] = {
      {"UTF8_STRING", "public.utf8-plain-text", 0, false},
      {"text/plain;charset=utf-8", "public.utf8-plain-text", 1, false},
      {"STRING", "public.utf8-plain-text", 2, true},
      {"text/plain", "public.plain-text", 0, false},
      {"text/html", "public.html", 0, false},
      {"application/rtf", "public.rtf", 1, false},
      {"image/png", "public.png", 0, false},
      {"text/uri-list", "public.file-url", 0, false},
      {"application/x-thing", "dyn.x11.application/x-thing", 0, false},
  };
  for (const auto& c : cases) {
    const FlavorForm form = FlavorForTarget(c.target);
    EXPECT_EQ(form.uti, c.uti) << c.target;
    EXPECT_EQ(form.preference, c.preference) << c.target;
    EXPECT_EQ(form.encoding == TargetEncoding::Latin1, c.latin1) << c.target;
  }
  for (const char* meta : {"TARGETS", "TIMESTAMP", "MULTIPLE", "SAVE_TARGETS", "DELETE", "INCR"})
    EXPECT_TRUE(IsMetaTarget(meta)) << meta;
  EXPECT_FALSE(IsMetaTarget("UTF8_STRING"));
  EXPECT_TRUE(IsTranslatedTextTarget("COMPOUND_TEXT"));
  EXPECT_FALSE(IsTranslatedTextTarget("STRING"));
}

TEST(UniformTypesTest, AFlavourIsServedAsEveryTargetOfItsRowMostPreferredFirst) {
  std::vector<std::string> utf8;
  for (const TargetForm& form : TargetsForUTI("public.utf8-plain-text")) utf8.push_back(form.target);
  EXPECT_EQ(utf8, (std::vector<std::string>{"UTF8_STRING", "text/plain;charset=utf-8", "STRING"}));
  EXPECT_EQ(TargetsForUTI("public.rtf").size(), 2u);
  EXPECT_TRUE(TargetsForUTI("com.apple.pict").empty());
  EXPECT_TRUE(TargetsForUTI(UTIForUnknownTarget("application/x-thing")).empty());
}

TEST(UniformTypesTest, ConformanceFollowsTheTreeAndUnknownMIMETypesTheirMajorType) {
  const struct {
    const char* uti;
    const char* conformsTo;
    bool expected;
  } cases[] = {
      {"public.utf8-plain-text", "public.plain-text", true},
      {"public.utf8-plain-text", "public.text", true},
      {"public.utf8-plain-text", "public.data", true},
      {"public.html", "public.plain-text", false},
      {"public.png", "public.image", true},
      {"public.png", "public.text", false},
      {"public.file-url", "public.url", true},
      {"com.apple.traditional-mac-plain-text", "public.plain-text", true},
      {"dyn.x11.text/x-csv", "public.text", true},
      {"dyn.x11.image/webp", "public.image", true},
      {"dyn.x11.image/webp", "public.plain-text", false},
      {"dyn.x11.application/x-thing", "public.data", true},
      {"com.example.unknown", "public.data", false},
      {"public.image", "public.image", true},
  };
  for (const auto& c : cases) EXPECT_EQ(TypeConformsTo(c.uti, c.conformsTo), c.expected) << c.uti << " " << c.conformsTo;
}

}  // namespace
