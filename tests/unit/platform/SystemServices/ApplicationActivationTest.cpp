// The bus names of D-Bus activatable desktop entries.
#include <gtest/gtest.h>

#include "SystemServices/ApplicationActivation.h"

namespace {

TEST(ApplicationActivationTest, OnlyIdsThatAreBusNamesGiveOne) {
  const struct {
    const char* id;
    const char* name;
  } cases[] = {
      {"org.example.Editor.desktop", "org.example.Editor"},
      {"org.gnome.Settings-Panel.desktop", "org.gnome.Settings-Panel"},
      {"editor.desktop", ""},             // one element is no bus name
      {"org.example.Editor", ""},         // no .desktop
      {"org.example.Editor_2.desktop", "org.example.Editor_2"},
      {"org.example.3d.desktop", ""},     // an element starts with a digit
      {"org..example.desktop", ""},
      {"org.example.Ed itor.desktop", ""},
      {".desktop", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(qvservices::BusNameOfDesktopId(c.id), c.name) << c.id;
}

}  // namespace
