// The object, view and screen utilities: screens for frames, masks, deep copies, the widget
// descriptions and images, border drawing, optional messages and opening URLs.
#include <gmock/gmock.h>

#include <QApplication>
#include <QDesktopServices>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextBrowser>
#include <QUrl>

#include "support/XFileTestSupport.h"
#include "CoreFoundation/CFArray.h"
#include "CoreFoundation/CFDictionary.h"
#include "CFMethods/CFContainer.h"
#include "CoreFoundation/CFQt.h"
#include "CoreFoundation/CFURL.h"
#include "Utility/DeepMutableCopy.h"
#include "Utility/NSBezierPathExtensions.h"
#include "Utility/NSClipViewExtensions.h"
#include "Utility/NSObjectExtensions.h"
#include "Utility/NSScreenExtensions.h"
#include "Utility/NSViewExtensions.h"
#include "Utility/ZXOpen.h"

namespace {

using ::testing::ElementsAre;
using ::testing::MatchesRegex;

TEST(BestScreenForFrame, TheScreenHoldingMostOfTheFrame) {
  const QList<QRect> screens = {QRect(0, 0, 1000, 800), QRect(1000, 0, 1000, 800)};
  struct Case {
    QRect frame;
    int screen;
  } cases[] = {
      {QRect(5000, 5000, 100, 100), 0},  // off every screen: the first
      {QRect(900, 0, 300, 100), 1},      // straddling, mostly on the second
      {QRect(700, 0, 200, 100), 0},
      {QRect(950, 0, 100, 100), 0},  // equal parts: the earlier screen
  };
  for (const Case& c : cases) EXPECT_EQ(BestScreenIndexForFrame(screens, c.frame), c.screen);
  EXPECT_EQ(BestScreenIndexForFrame({}, QRect(0, 0, 1, 1)), -1);
}

TEST(FlipAutoresizingMask, SwapsTheTopAndBottomMargins) {
  EXPECT_EQ(FlipAutoresizingMask(kViewMaxYMargin), kViewMinYMargin);
  EXPECT_EQ(FlipAutoresizingMask(kViewMinYMargin | kViewWidthSizable), kViewMaxYMargin | kViewWidthSizable);
  EXPECT_EQ(FlipAutoresizingMask(kViewMinYMargin | kViewMaxYMargin), 0u);
}

TEST(DeepCopy, EveryCollectionIsNewAndMutableAndStringsAreCopied) {
  CFMutableStringRef original = CFStringCreateMutableCopy(nullptr, 0, CFSTR("one"));
  const void* strings[] = {original, CFSTR("two")};
  CFContainer<CFArrayRef> array(CFArrayCreate(nullptr, strings, 2, &kCFTypeArrayCallBacks));
  const SInt64 seven = 7;
  CFContainer<CFNumberRef> number(CFNumberCreate(nullptr, kCFNumberSInt64Type, &seven));
  const void* keys[] = {CFSTR("list"), CFSTR("number")};
  const void* values[] = {array.Get(), number.Get()};
  CFContainer<CFDictionaryRef> dictionary(
      CFDictionaryCreate(nullptr, keys, values, 2, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));

  for (bool mutableLeaves : {false, true}) {
    CFContainer<CFMutableDictionaryRef> copy(mutableLeaves ? CreateDeepMutableCopy(dictionary.Get())
                                                           : CreateDeepCopy(dictionary.Get()));
    auto list = static_cast<CFMutableArrayRef>(const_cast<void*>(CFDictionaryGetValue(copy.Get(), CFSTR("list"))));
    ASSERT_NE(list, array.Get());
    CFArrayAppendValue(list, CFSTR("three"));  // a mutable array of its own
    EXPECT_EQ(CFArrayGetCount(array.Get()), 2);
    auto first = static_cast<CFStringRef>(CFArrayGetValueAtIndex(list, 0));
    EXPECT_NE(first, static_cast<CFStringRef>(original));
    EXPECT_EQ(CFDictionaryGetValue(copy.Get(), CFSTR("number")), number.Get());  // shared
    if (mutableLeaves) CFStringAppend(const_cast<CFMutableStringRef>(first), CFSTR("!"));
    EXPECT_EQ(QStringFromCFString(first), mutableLeaves ? "one!" : "one");
  }
  CFStringAppend(original, CFSTR(" changed"));
  CFContainer<CFMutableArrayRef> copy(CreateDeepCopy(array.Get()));
  CFStringAppend(original, CFSTR(" again"));
  EXPECT_EQ(QStringFromCFString(static_cast<CFStringRef>(CFArrayGetValueAtIndex(copy.Get(), 0))), "one changed");
  CFRelease(original);
}

class WidgetUtilitiesTest : public XIconTestBase {};

TEST_F(WidgetUtilitiesTest, TheLongDescriptionNamesClassesFrameHiddenStateAndTitle) {
  QWidget window;
  QPushButton button(QStringLiteral("OK"), &window);
  button.setGeometry(10, 20, 80, 30);
  button.hide();
  CFCS description(CopyLongDescription(&button));
  EXPECT_THAT(XTestUTF8(description.Get()),
              MatchesRegex("<QPushButton:QAbstractButton:QWidget:QObject: 0x[0-9a-f]+> \\{\\{10, 20\\}, \\{80, 30\\}\\} "
                           "\\(HIDDEN\\) OK"));
  QWidget plain(&window);
  CFCS plainDescription(CopyLongDescription(&plain));
  EXPECT_THAT(XTestUTF8(plainDescription.Get()), MatchesRegex("<QWidget:QObject: 0x[0-9a-f]+> .* ~"));

  Dump(&window);
  const std::vector<std::string> log = LogMessages();
  ASSERT_EQ(log.size(), 3u);
  EXPECT_THAT(log[0], MatchesRegex("<QWidget:QObject: .*"));
  EXPECT_THAT(log[1], MatchesRegex("  0: <QPushButton:.*"));
  EXPECT_THAT(log[2], MatchesRegex("  1: <QWidget:.*"));
}

TEST_F(WidgetUtilitiesTest, VisibilityFocusAndFlipping) {
  QWidget window;
  window.resize(200, 100);
  QLineEdit field(&window);
  field.setGeometry(10, 10, 50, 20);
  QWidget panel(&window);
  panel.setGeometry(0, 60, 200, 30);
  EXPECT_TRUE(IsHiddenOrHasHiddenAncestorOrIsNotInWindow(&field));  // the window is not shown
  window.show();
  EXPECT_FALSE(IsHiddenOrHasHiddenAncestorOrIsNotInWindow(&field));
  field.setFocus();
  EXPECT_TRUE(IsOrOwnsFirstResponder(&window));
  EXPECT_TRUE(IsOrOwnsFirstResponder(&field));
  EXPECT_FALSE(IsOrOwnsFirstResponder(&panel));

  FlippedAwakeFromNib(&window);
  EXPECT_EQ(field.geometry(), QRect(10, 70, 50, 20));
  EXPECT_EQ(panel.geometry(), QRect(0, 10, 200, 30));
  SetFrameFromTopLeftPoint(&panel, QPoint(5, 6));
  EXPECT_EQ(panel.pos(), QPoint(5, 6));
}

TEST_F(WidgetUtilitiesTest, AnImageOfAScrolledWidgetShowsAllOfIt) {
  QScrollArea area;
  area.resize(100, 100);
  auto* content = new QWidget;
  content->resize(100, 400);
  content->setAutoFillBackground(true);
  content->setPalette(QPalette(Qt::white));
  auto* marker = new QWidget(content);
  marker->setGeometry(0, 350, 100, 50);
  marker->setAutoFillBackground(true);
  marker->setPalette(QPalette(Qt::red));
  area.setWidget(content);
  area.show();
  area.verticalScrollBar()->setValue(area.verticalScrollBar()->maximum() / 2);
  const QImage image = ImageWithSubviews(content);
  ASSERT_EQ(image.size() / image.devicePixelRatio(), QSize(100, 400));
  const qreal ratio = image.devicePixelRatio();
  EXPECT_EQ(QColor(image.pixel(QPoint(50, 375) * ratio)), QColor(Qt::red));
  EXPECT_EQ(QColor(image.pixel(QPoint(50, 100) * ratio)), QColor(Qt::white));

  EXPECT_EQ(ImmediateEnclosingScrollView(area.viewport()), &area);
  EXPECT_EQ(ImmediateEnclosingScrollView(content), nullptr);
  EXPECT_THAT(Assertions("false"), ElementsAre("false|0"));
}

TEST_F(WidgetUtilitiesTest, BordersAreDrawnAtTheirInsetAndGreyUntilTheEndOfTheTable) {
  QImage image(20, 10, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  const ZXRectStyle style[] = {{1, 0.5f, 0.0f}, {3, 0.5f, 1.0f}, {0, 2.5f, 0.5f}, {9, 0.5f, 0.0f}, {2, 0.5f, -1.0f}};
  {
    QPainter painter(&image);
    DrawRectWithStyle(painter, QRectF(0, 0, 20, 10), style);
  }
  EXPECT_EQ(QColor(image.pixel(10, 9)), QColor(Qt::black));  // bottom
  EXPECT_EQ(QColor(image.pixel(10, 0)), QColor(Qt::white));  // top
  EXPECT_EQ(qGray(image.pixel(2, 5)), 128);                  // left, inset by two
  EXPECT_EQ(qAlpha(image.pixel(19, 5)), 0);                  // the right edge came after the end
}

TEST_F(WidgetUtilitiesTest, OptionalMessagesAnswerOnlyWhenTheReceiverHasTheMethod) {
  QPushButton button(QStringLiteral("OK"));
  EXPECT_FALSE(PerformSelectorIfResponds(&button, "noSuchMethod").isValid());
  EXPECT_FALSE(PerformSelectorIfResponds(nullptr, "click").isValid());
  bool clicked = false;
  QObject::connect(&button, &QPushButton::clicked, [&] { clicked = true; });
  EXPECT_FALSE(PerformSelectorIfResponds(&button, "click").isValid());  // it returns nothing
  EXPECT_TRUE(clicked);
  EXPECT_EQ(PerformSelectorIfResponds(&button, "close"), QVariant(true));

  QLineEdit field;
  PerformSelectorIfResponds(&field, "setText", QStringLiteral("typed"));
  EXPECT_EQ(field.text(), "typed");
  PerformSelectorIfResponds(&field, "setText", QVariant::fromValue(QRect(1, 2, 3, 4)));
  EXPECT_EQ(field.text(), "typed");
}

TEST_F(WidgetUtilitiesTest, OpeningHandsTheURLToTheDesktopsHandlerForItsScheme) {
  // A text browser's setSource slot takes the URL, as a handler does.
  QTextBrowser handler;
  QDesktopServices::setUrlHandler(QStringLiteral("qvtest"), &handler, "setSource");
  EXPECT_TRUE(ZXOpenURL(CFSTR("qvtest:first")));
  EXPECT_EQ(handler.source(), QUrl(QStringLiteral("qvtest:first")));
  CFContainer<CFURLRef> url(CFURLCreateWithString(nullptr, CFSTR("qvtest:second"), nullptr));
  EXPECT_TRUE(ZXOpen(url.Get()));
  EXPECT_EQ(handler.source(), QUrl(QStringLiteral("qvtest:second")));
  // A key without a localised text is its own URL.
  EXPECT_TRUE(ZXOpenKeyedURL(CFSTR("qvtest:keyed")));
  EXPECT_EQ(handler.source(), QUrl(QStringLiteral("qvtest:keyed")));
  QDesktopServices::unsetUrlHandler(QStringLiteral("qvtest"));
}

}  // namespace
