// The rows of the clipboard switcher: filling and sizing from the contents, the shown text and
// its colours, the search, the title strip and hit testing.
#include "support/PngTestSupport.h"
#include "ClipboardSwitcher/CSRowText.h"
#include "ClipboardSwitcherFixtures.h"
#include "XCAF/XClipboardDataSet.h"

namespace cstest {
namespace {

class ClipboardSwitcherRowTest : public ClipboardSwitcherTest {
 protected:
  // The switcher open on the clipboards; the row of clipboard i.
  ClipboardSwitcherViewListItemController* Row(int inIndex) {
    if (!mSwitcher) mSwitcher = Open(2);
    for (ViewListItem* row : mSwitcher->clipboardViewList()->Rows())
      if (row->destinationIndex() == inIndex) return ClipboardSwitcherWindowController::ControllerOf(row);
    return nullptr;
  }
  ClipboardNamedSwitcherWindowController* mSwitcher = nullptr;
};

TEST_F(ClipboardSwitcherRowTest, TheSameContentsAgainChangeNothingNewContentsRefillAndResize) {
  CSClipboardDataSet* clipboard = AddNamed("one", "short");
  ClipboardSwitcherViewListItemController* row = Row(0);
  const int fills = row->FillCount();
  row->setClipboardDataSet(clipboard);
  EXPECT_EQ(row->FillCount(), fills);
  ZXPreferences::SetFloat(kPref_ClipboardSwitcherEntryHeightAddition, 100);
  const int before = row->view()->height();
  clipboard->SetData(XClipboardDataSet(CF("1\n2\n3\n4\n5\n6\n7\n8\n9\n10").Get()));
  row->setClipboardDataSet(clipboard);
  EXPECT_EQ(row->FillCount(), fills + 1);
  // The form's 60 and the strip's 20, and at most the addition more.
  EXPECT_GT(row->view()->height(), std::max(before, 80));
  EXPECT_LE(row->view()->height(), 80 + 100);

  // Loaded again under its identifier with another name: the same row, named anew.
  const CFContainer<CFStringRef> uid(CFStringCreateCopy(kCFAllocatorDefault, clipboard->GetUID()));
  const XClipboardDataSet contents(*clipboard);
  mDomain->RemoveAt(0);
  mDomain->Append(CSClipboardDataSet(CFSTR("renamed"), contents, uid.Get()), NULL);
  mSwitcher->reloadData(false);
  EXPECT_EQ(Row(0), row);
  EXPECT_EQ(row->view()->title(), QStringLiteral("renamed"));
}

TEST_F(ClipboardSwitcherRowTest, WithoutAHeightAdditionATextRowKeepsAtMostTheFormsHeight) {
  AddNamed("long", QString("line\n").repeated(10));
  AddNamed("short", "x");
  const int longHeight = Row(0)->view()->height();
  EXPECT_GE(longHeight, Row(1)->view()->height());
  // Named rows: the form's 60 and the 20 of the strip.
  EXPECT_EQ(longHeight, 80);
}

TEST_F(ClipboardSwitcherRowTest, ALongTextShowsItsFirstThousandCharactersButTheSearchSeesItAll) {
  const QString text = QStringLiteral("\r\n\n") + QString(2500 - 8, QLatin1Char('a')) + QStringLiteral(" needle");
  AddNamed("long", text);
  ClipboardSwitcherViewListItemController* row = Row(0);
  EXPECT_EQ(row->cellDisplayAttributedString().mText, QString(1000, QLatin1Char('a')));
  EXPECT_TRUE(row->cellDisplayAttributedStringTruncated());
  EXPECT_EQ(row->cellAttributedString().mText, text);
  row->setDestinationIncludeStateBasedOnSearch(QStringLiteral("NEEDLE"), false);
  EXPECT_EQ(row->view()->destinationIncludeState(), 0);
  row->setDestinationIncludeStateBasedOnSearch(QStringLiteral("haystack"), false);
  EXPECT_EQ(row->view()->destinationIncludeState(), 1);
}

TEST_F(ClipboardSwitcherRowTest, TheShownTextIsCutWhereACharacterEndsAndLosesTheLineBreaksAroundIt) {
  struct Case {
    QString text;
    int limit;
    QString shown;
    bool truncated;
  };
  const QString emoji = QStringLiteral("\U0001F600");                 // a surrogate pair
  const QString accented = QStringLiteral("e\u0301");                  // e and a combining acute
  const QString family = QStringLiteral("\U0001F468\u200D\U0001F469");  // joined emoji
  const Case cases[] = {
      {"abc" + emoji, 4, "abc", true},
      {"abc" + emoji, 5, "abc" + emoji, false},
      {"ab" + accented + "x", 3, "ab", true},
      {family + "!", 3, "", true},
      {"\n\r\nplain\r\n", 10, "plain", false},
      {"\n\n", 10, "", false},
  };
  for (const Case& c : cases) {
    bool truncated = false;
    const XAttributedString part = csrowtext::DisplayPart(XAttributedString{c.text, {}}, c.limit, &truncated);
    EXPECT_EQ(part.mText, c.shown) << c.text.toStdString();
    EXPECT_EQ(truncated, c.truncated) << c.text.toStdString();
  }
  // The runs follow the trimmed text.
  XAttributedString styled{QStringLiteral("\nred blue"), {{1, 3, true, false, QColor(Qt::red), 0}, {4, 5, false, true, {}, 0}}};
  const XAttributedString part = csrowtext::DisplayPart(styled, 6, nullptr);
  ASSERT_EQ(part.mRuns.size(), 2u);
  EXPECT_EQ(part.mRuns[0].start, 0);
  EXPECT_EQ(part.mRuns[0].length, 3);
  EXPECT_EQ(part.mRuns[1].start, 3);
  EXPECT_EQ(part.mRuns[1].length, 3);
}

TEST_F(ClipboardSwitcherRowTest, ColoursAreShownLighterKeepingHueAndSaturation) {
  struct Case {
    std::optional<QColor> in;
    QColor out;
  };
  const Case cases[] = {
      {QColor::fromHsvF(0.0f, 1.0f, 0.5f), QColor::fromHsvF(0.0f, 1.0f, 0.8f)},
      {QColor(Qt::red), QColor(Qt::red)},
      {std::nullopt, QColor::fromRgbF(0.6f, 0.6f, 0.6f)},
      {QColor(Qt::white), QColor(Qt::white)},
      {QColor::fromRgbF(0.2f, 0.4f, 0.0f, 0.3f), QColor::fromHsvF(0.25f, 1.0f, 0.76f)},
  };
  for (const Case& c : cases) {
    const QColor out = csrowtext::LightenedColor(c.in);
    EXPECT_NEAR(out.redF(), c.out.redF(), 0.01) << c.out.name().toStdString();
    EXPECT_NEAR(out.greenF(), c.out.greenF(), 0.01) << c.out.name().toStdString();
    EXPECT_NEAR(out.blueF(), c.out.blueF(), 0.01) << c.out.name().toStdString();
    EXPECT_DOUBLE_EQ(out.alphaF(), 1.0);
  }
}

TEST_F(ClipboardSwitcherRowTest, ImageRowsShowDuringASearchOnlyWhenTheirNameMatches) {
  const QByteArray png = PngOfColour(30, 20, Qt::blue);
  mClipboard->CopyByOtherClient({{"image/png", png}});
  Settle();
  mDomain->Append(CSClipboardDataSet(CFSTR("Logo"), *XClipboardHistory::Get(0), NULL), NULL);
  ClipboardSwitcherViewListItemController* row = Row(0);
  EXPECT_EQ(row->cellStyle(), ClipboardSwitcherViewListItemController::CSCS_Image);
  EXPECT_EQ(row->cellImage().size(), QSize(30, 20));
  EXPECT_FALSE(row->imageView()->isHidden());
  EXPECT_TRUE(row->textField()->isHidden());
  struct Case {
    QString search;
    bool always;
    int state;
  };
  for (const Case& c : {Case{"", false, 0}, Case{"logo", false, 0}, Case{"blue", false, 1}, Case{"blue", true, 0}}) {
    row->setDestinationIncludeStateBasedOnSearch(c.search, c.always);
    EXPECT_EQ(row->view()->destinationIncludeState(), c.state) << c.search.toStdString() << c.always;
  }
}

TEST_F(ClipboardSwitcherRowTest, AClipboardWithNeitherTextNorImageShowsItsSignature) {
  mClipboard->CopyByOtherClient({{"application/x-odd", QByteArray("\x01\x02")}});
  Settle();
  ASSERT_NE(XClipboardHistory::Get(0), nullptr);
  mDomain->Append(CSClipboardDataSet(CFSTR("Odd"), *XClipboardHistory::Get(0), NULL), NULL);
  const QString shown = Row(0)->cellAttributedString().mText;
  CFContainer<CFStringRef> md5(mDomain->GetAt(0)->CopyMD5String());
  EXPECT_EQ(shown, QStringLiteral("Clipboard without text (%1)").arg(QStringFromCFString(md5.Get())));
  EXPECT_EQ(QStringFromCFString(md5.Get()).size(), 32);
}

TEST_F(ClipboardSwitcherRowTest, TheTitleStripIsAddedOnceAndClicksGoToTheRowExceptOnItsButton) {
  AddNamed("first name", "text");
  ClipboardSwitcherViewListItemController* row = Row(0);
  ClipboardViewListItem* view = row->view();
  const int height = view->height();
  EXPECT_EQ(view->title(), QStringLiteral("first name"));
  EXPECT_FLOAT_EQ(view->titleExtraHeight(), 20.0f);
  const QString other = QStringLiteral("second name");
  view->setTitle(&other);
  EXPECT_EQ(view->height(), height);
  EXPECT_EQ(view->typeAheadString(), other);
  ClipboardViewListItem untitled;
  untitled.resize(100, 40);
  untitled.setTitle(nullptr);
  EXPECT_EQ(untitled.height(), 40);
  untitled.setTitle(&other);
  EXPECT_EQ(untitled.height(), 60);

  const QPoint onButton = row->quickLookButton()->geometry().center();
  EXPECT_EQ(view->HitTest(onButton), row->quickLookButton());
  EXPECT_EQ(view->HitTest(row->textField()->geometry().center()), view);
  EXPECT_EQ(view->HitTest(QPoint(-5, -5)), nullptr);
}

}  // namespace
}  // namespace cstest
