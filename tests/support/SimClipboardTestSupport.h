// Clipboard tests on the in-memory clipboard and virtual run-loop time: another client's copy
// reaches the engine only once the test lets the simulated server's delay pass.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CoreFoundation/RunLoop.h"
#include "XCAF/XClipboardHistory.h"
#include "desktop/sim/SimClipboard.h"
#include "support/XLogTestSupport.h"

class SimClipboardTest : public XLogTest {
 protected:
  void SetUp() override {
    XLogTest::SetUp();
    mClock = std::make_unique<qvcf::ManualRunLoopClock>(1000.0);
    auto clipboard = std::make_unique<qvdesktop::sim::SimClipboard>();
    mClipboard = clipboard.get();
    mPrevious = qvdesktop::SetCurrentClipboard(std::move(clipboard));
  }
  void TearDown() override {
    XClipboardHistory::StopWatching();
    qvdesktop::SetCurrentClipboard(std::move(mPrevious));
    mClipboard = nullptr;
    mClock.reset();
    XLogTest::TearDown();
  }

  // Long enough for every server event, short of any time-out.
  void Settle() { mClock->Advance(0.02); }

  static qvdesktop::ClipboardTarget Target(const std::string& inName, const std::string& inBytes) {
    return {inName, QByteArray(inBytes.data(), qsizetype(inBytes.size()))};
  }
  // The bytes this process serves under the target, or "(none)".
  std::string Served(const std::string& inTarget) const {
    for (const qvdesktop::ClipboardTarget& target : mClipboard->Served())
      if (target.name == inTarget) return target.bytes.toStdString();
    return "(none)";
  }
  std::vector<std::string> ServedNames() const {
    std::vector<std::string> names;
    for (const qvdesktop::ClipboardTarget& target : mClipboard->Served()) names.push_back(target.name);
    return names;
  }

  std::unique_ptr<qvcf::ManualRunLoopClock> mClock;
  qvdesktop::sim::SimClipboard* mClipboard = nullptr;
  std::unique_ptr<qvdesktop::Clipboard> mPrevious;
};
