#include <string>

#include "Defines/ZXIconRegistry.h"
#include "XCAF/XIcon.h"
#include "support/XFileTestSupport.h"

namespace {

// The test bundle's resources hold zxicon, KeyCaps and SelectMenuItem as plain colours, and
// a Pause file that is no image; the other icons are missing.
using XIconRegistryTest = XIconTestBase;

QColor Centre(XIcon inIcon) { return inIcon.GetImage().pixmap(16, 16).toImage().pixelColor(8, 8); }

TEST_F(XIconRegistryTest, RegistersWhatTheBundleHasAndReportsTheRest) {
  ZXRegisterProgramIcons();
  EXPECT_EQ(Assertions("url").size(), 41u - 6u) << "one per missing row";
  EXPECT_EQ(Assertions("RegisterIconRefFromFSRef( signature.creator, signature.type, &fs, &icon ) == 0 "),
            std::vector<std::string>{
                "RegisterIconRefFromFSRef( signature.creator, signature.type, &fs, &icon ) == 0 |-2582"});

  const struct {
    const char* type;
    QColor colour;
  } cases[] = {
      {"zQVE", Qt::red}, {"HotB", Qt::green}, {"KeyC", Qt::green}, {"PalB", Qt::blue}, {"QVI*", Qt::blue},
  };
  for (const auto& c : cases) {
    const OSType type = (OSType(c.type[0]) << 24) | (OSType(c.type[1]) << 16) | (OSType(c.type[2]) << 8) | c.type[3];
    EXPECT_EQ(Centre(XIcon(kZXIconCreator, type)), c.colour) << c.type;
  }
  EXPECT_TRUE(Assertions("err == 0 ").empty());
  const XIcon missing(kZXIconCreator, MakeOSType("Next"));
  EXPECT_EQ(Assertions("err == 0 ").size(), 1u) << "a missing icon shows the generic document";
}

}  // namespace
