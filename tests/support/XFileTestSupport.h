// The log test's private home, with the rest of the XDG base directories pointed into it
// (a private runtime directory included), and an application object for icon tests.
#pragma once

#include <QApplication>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "support/TemporaryHome.h"
#include "support/XLogTestSupport.h"

class XFileTest : public XLogTest {
 protected:
  void SetUp() override {
    XLogTest::SetUp();
    mEnvironment.emplace();
    PointXDGFoldersInto(*mEnvironment, mRoot);
  }
  void TearDown() override {
    mEnvironment.reset();  // before the log test puts its own values back
    XLogTest::TearDown();
  }

  // The log's assertion lines whose condition is `inCondition`, as "<condition>|<value>".
  std::vector<std::string> Assertions(const std::string& inCondition) const {
    static const std::regex assertion(R"(^Assertion Failed: (.*), +file: .*, line: \d+, value: (-?\d+)$)");
    std::vector<std::string> found;
    for (const std::string& message : LogMessages()) {
      std::smatch match;
      if (std::regex_match(message, match, assertion) && match[1].str() == inCondition)
        found.push_back(match[1].str() + "|" + match[2].str());
    }
    return found;
  }

  std::optional<ScopedEnvironment> mEnvironment;
};

// Icons need an application object (for pixmaps and the style's standard icons).
class XIconTestBase : public XFileTest {};
