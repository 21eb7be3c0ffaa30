// The clipboard switcher on the simulated desktop and clipboard, under virtual time: one
// application in front (the one the switcher gives the front back to), the named clipboards of
// one domain, and helpers that play the front application's part in a paste or a copy.
#pragma once

#include <QBuffer>
#include <QCoreApplication>
#include <QLoggingCategory>
#include <memory>
#include <string>
#include <vector>

#include "CFMethods/CFContainer.h"
#include "ClipboardSwitcher/ClipboardNamedSwitcherWindowController.h"
#include "ClipboardSwitcher/ClipboardSwitcherViewListItemController.h"
#include "CoreFoundation/CFQt.h"
#include "Defines/ZXPreferenceKeys.h"
#include "XCAF/CSClipboardDomain.h"
#include "XCAF/XClipboardHistory.h"
#include "XCAF/ZXPreferences.h"
#include "desktop/sim/SimClipboard.h"
#include "support/SimApplicationsTestSupport.h"

namespace cstest {

inline CFContainer<CFStringRef> CF(const QString& inText) { return CFContainer<CFStringRef>(CFStringCreateWithQString(inText)); }

class ClipboardSwitcherTest : public SimApplicationsTest {
 protected:
  // Mac key code of V, X and C.
  static constexpr uint16_t kV = 9, kX = 7, kC = 8;

  void SetUp() override {
    SimApplicationsTest::SetUp();
    QLoggingCategory::setFilterRules("default.warning=false");
    auto clipboard = std::make_unique<qvdesktop::sim::SimClipboard>();
    mClipboard = clipboard.get();
    mPreviousClipboard = qvdesktop::SetCurrentClipboard(std::move(clipboard));
    InstallApplication("Editor");
    mEditor = StartApplication("Editor");
    mDomain = std::make_unique<CSClipboardDomain>();
    // The default clipboard is replaced by the test's own.
    mDomain->RemoveAt(0);
    // As at engine start: another test may have taken the registration back, or run a
    // clipboard-switcher action and left its window open.
    CSRegisterClipboardSwitcher();
    if (ClipboardSwitcherWindowController* open = OpenClipboardSwitcher()) open->Close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The engine follows the clipboard from its start.
    XClipboardHistory::StartWatching();
    Settle();
    mSim->Log().Clear();
  }
  void TearDown() override {
    if (ClipboardSwitcherWindowController* open = OpenClipboardSwitcher()) open->Close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    mDomain.reset();
    XClipboardHistory::StopWatching();
    qvdesktop::SetCurrentClipboard(std::move(mPreviousClipboard));
    QLoggingCategory::setFilterRules("");
    SimApplicationsTest::TearDown();
  }

  CSClipboardDataSet* AddNamed(const QString& inName, const QString& inText) {
    mDomain->Append(CSClipboardDataSet(CF(inName).Get(), XClipboardDataSet(CF(inText).Get()), NULL), NULL);
    return mDomain->GetAt(mDomain->GetCount() - 1);
  }
  ClipboardNamedSwitcherWindowController* Open(int inType) {
    CSShowClipboardSwitcher(inType);
    Settle();
    return static_cast<ClipboardNamedSwitcherWindowController*>(OpenClipboardSwitcher());
  }
  // Two named clipboards, "first" and "second", both pasted from a paste switcher that stays
  // open afterwards; the switcher.
  ClipboardNamedSwitcherWindowController* StartPastingTwo() {
    AddNamed("one", "first");
    AddNamed("two", "second");
    ClipboardNamedSwitcherWindowController* switcher = Open(2);
    switcher->closeOnActionButton()->setChecked(false);
    switcher->clipboardViewList()->selectAll();
    switcher->doPasteAction();
    return switcher;
  }
  // Closed windows go once the event loop is back.
  void LetClosedWindowsGo() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

  std::vector<ViewListItem*> Rows(ClipboardSwitcherWindowController* inSwitcher) const {
    return inSwitcher->clipboardViewList()->visibleSubviews();
  }
  QString RowName(ViewListItem* inRow) const {
    return ClipboardSwitcherWindowController::ControllerOf(inRow)->clipboardDataSetName();
  }
  std::vector<QString> RowNames(ClipboardSwitcherWindowController* inSwitcher) const {
    std::vector<QString> names;
    for (ViewListItem* row : Rows(inSwitcher)) names.push_back(RowName(row));
    return names;
  }
  // The times at which an edit shortcut (Control and the key) was posted.
  std::vector<double> EditKeyTimes(uint16_t inKey) const {
    std::vector<double> times;
    bool control = false;
    for (const qvdesktop::sim::SimLogEntry& entry : mSim->Log().Entries()) {
      if (entry.kind != qvdesktop::sim::SimLogEntry::Kind::Key) continue;
      if (entry.macKey == 59) control = entry.down;
      if (entry.macKey == inKey && entry.down && control) times.push_back(entry.time);
    }
    return times;
  }
  // The front application fetches the text the engine serves, as its paste does.
  std::string FetchPaste() {
    std::optional<QByteArray> bytes = mClipboard->FetchByOtherClient("UTF8_STRING");
    return bytes ? bytes->toStdString() : std::string("(none)");
  }
  // The bytes this process serves under the target, or "(none)".
  std::string Served(const std::string& inTarget) const {
    for (const qvdesktop::ClipboardTarget& target : mClipboard->Served())
      if (target.name == inTarget) return target.bytes.toStdString();
    return "(none)";
  }
  // Advances in small steps until the condition holds, at most inSeconds; the time it took.
  template <typename F>
  std::optional<double> AdvanceUntil(F inCondition, double inSeconds) {
    const double start = mClock->Now();
    while (!inCondition()) {
      if (mClock->Now() - start > inSeconds) return std::nullopt;
      mClock->Advance(0.01);
    }
    return mClock->Now() - start;
  }

  qvdesktop::sim::SimClipboard* mClipboard = nullptr;
  std::unique_ptr<qvdesktop::Clipboard> mPreviousClipboard;
  std::unique_ptr<CSClipboardDomain> mDomain;
  ProcessSerialNumber mEditor{};
};

}  // namespace cstest
