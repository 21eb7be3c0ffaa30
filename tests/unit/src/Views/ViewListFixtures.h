// A list of titled rows in a scroll area, with a delegate that counts what it is told.
#pragma once

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QLoggingCategory>
#include <QScrollArea>
#include <QScrollBar>
#include <memory>
#include <string>
#include <vector>

#include "CFMethods/XAssert.h"
#include "Views/ViewList.h"

namespace viewlisttest {

inline std::vector<std::string> gAssertions;
inline void RecordAssertion(const char* inCondition, const char*, int, int) { gAssertions.emplace_back(inCondition); }

class TitledRow : public ViewListItem {
 public:
  TitledRow(QString inTitle, int inHeight) : mTitle(std::move(inTitle)) { resize(100, inHeight); }
  std::optional<QString> typeAheadString() override { return mTitle; }
  QString mTitle;
};

class CountingController : public ViewListItemProtocol {
 public:
  explicit CountingController(int* ioDoubleClicks) : mDoubleClicks(ioDoubleClicks) {}
  void ViewListItemDidDoubleClick(const QMouseEvent&) override { ++*mDoubleClicks; }
  int* mDoubleClicks;
};

class RecordingDelegate : public ViewListProtocol {
 public:
  void ViewListDidSetSelection(ViewList*) override { ++selectionChanges; }
  std::optional<bool> ViewListCanDeleteSelection(ViewList*) override {
    if (!deletes) return std::nullopt;
    return true;
  }
  void ViewListDeleteSelection(ViewList*) override { ++deleted; }
  std::unique_ptr<QMimeData> ViewListSelectionForPasteboard(ViewList*, ViewListPasteboard) override {
    if (!drags) return nullptr;
    return std::make_unique<QMimeData>();
  }
  bool ViewListPerformDragOperation(ViewList*, const ViewListDragInfo&, qint64 inPosition) override {
    dropPositions.push_back(inPosition);
    return acceptDrops;
  }
  int selectionChanges = 0;
  int deleted = 0;
  bool deletes = false;
  bool drags = false;
  bool acceptDrops = true;
  std::vector<qint64> dropPositions;
};

class ViewListFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    mPreviousReporter = XSetAssertionReporter(RecordAssertion);
    gAssertions.clear();
    QLoggingCategory::setFilterRules("default.warning=false");
    mArea.resize(120, 1000);
    mArea.setWidgetResizable(false);
    mList = new ViewList;
    mList->resize(100, 0);
    mArea.setWidget(mList);
    mList->setDelegate(&mDelegate);
    mList->setAllowMultipleSelections(true);
  }
  void TearDown() override {
    QLoggingCategory::setFilterRules("");
    XSetAssertionReporter(mPreviousReporter);
  }
  // Rows "r1" ... "rN" of 20 points, laid out at once, and the window shown.
  void AddRows(int inCount, int inHeight = 20) {
    for (int i = 0; i < inCount; ++i) {
      auto* row = new TitledRow(QStringLiteral("r%1").arg(mRows.size() + 1), inHeight);
      row->setController(std::make_unique<CountingController>(&mDoubleClicks));
      mList->addViewListItem(row);
      row->setDestinationIndex(static_cast<qint64>(mRows.size()));
      mRows.push_back(row);
    }
    mList->swish(false);
    mArea.show();
  }
  ViewListItem* Row(int inNumber) const { return mRows.at(inNumber - 1); }
  // The numbers of the selected rows, in display order.
  std::vector<int> Selection() const {
    std::vector<int> numbers;
    for (ViewListItem* row : mList->selectedViews())
      for (size_t i = 0; i < mRows.size(); ++i)
        if (mRows[i] == row) numbers.push_back(static_cast<int>(i) + 1);
    return numbers;
  }
  int Anchor() {
    ViewListItem* anchor = mList->selectionAncor();
    for (size_t i = 0; i < mRows.size(); ++i)
      if (mRows[i] == anchor) return static_cast<int>(i) + 1;
    return 0;
  }
  void Select(const std::vector<int>& inNumbers, int inAnchor) {
    std::vector<ViewListItem*> rows;
    for (int n : inNumbers) rows.push_back(Row(n));
    mList->setSelectedViews(rows);
    mList->setSelectionAncor(inAnchor ? Row(inAnchor) : nullptr);
  }
  bool Key(int inKey, Qt::KeyboardModifiers inModifiers = Qt::NoModifier, const QString& inText = QString()) {
    QKeyEvent event(QEvent::KeyPress, inKey, inModifiers, inText);
    return mList->HandleKeyDown(event);
  }
  // A point in the middle of the row, in the window.
  QPoint InWindow(int inNumber) const {
    ViewListItem* row = Row(inNumber);
    return row->mapTo(row->window(), row->rect().center());
  }

  QScrollArea mArea;
  ViewList* mList = nullptr;
  RecordingDelegate mDelegate;
  std::vector<ViewListItem*> mRows;
  int mDoubleClicks = 0;
  XAssertionReporter mPreviousReporter = nullptr;
};

}  // namespace viewlisttest
