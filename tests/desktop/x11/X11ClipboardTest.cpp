// The clipboard backend against real clients: xclip copies and pastes, large images go both
// ways incrementally, an owner that never answers costs one short time-out.
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <QBuffer>
#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QRandomGenerator>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>
#include <thread>

#include "desktop/x11/X11Clipboard.h"
#include "support/DesktopTestSupport.h"
#include "support/SelectionOwnerTestSupport.h"
#include "support/XclipOwner.h"

namespace qvdesktop::test {
namespace {

QByteArray XclipOut(const QString& inTarget) {
  QProcess reader;
  reader.start("xclip", {"-o", "-selection", "clipboard", "-t", inTarget});
  if (!reader.waitForFinished(10000)) return "(timed out)";
  return reader.readAllStandardOutput();
}

QByteArray NoisePNG(int inSide) {
  QImage image(inSide, inSide, QImage::Format_RGB32);
  QRandomGenerator random(7);
  for (int y = 0; y < inSide; ++y) {
    auto* line = reinterpret_cast<quint32*>(image.scanLine(y));
    for (int x = 0; x < inSide; ++x) line[x] = random.generate();
  }
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG", 0);
  return png;
}

class X11ClipboardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    mClipboard = x11::X11Clipboard::Connect("", error);
    ASSERT_TRUE(mClipboard) << error;
  }
  // Waits until another client's copy has been reported.
  bool WaitForChange(uint64_t inFrom) {
    return WaitUntil([&] { return mClipboard->ChangeCount() > inFrom && !mClipboard->Targets().empty(); });
  }
  bool Offers(const std::string& inTarget) {
    const std::vector<std::string> targets = mClipboard->Targets();
    return std::find(targets.begin(), targets.end(), inTarget) != targets.end();
  }

  std::unique_ptr<x11::X11Clipboard> mClipboard;
};

TEST_F(X11ClipboardTest, CopiesByXclipAreReportedAndReadInEachTarget) {
  int changes = 0;
  Subscription s = mClipboard->ObserveChanges([&] { ++changes; });
  struct Case {
    const char* target;
    QByteArray bytes;
  } cases[] = {
      {"UTF8_STRING", QByteArray("plain text \xE2\x82\xAC")},
      {"text/html", QByteArray("<b>bold</b>")},
      // Far above one request: xclip sends it in parts.
      {"image/png", NoisePNG(900)},
  };
  for (const Case& c : cases) {
    const uint64_t before = mClipboard->ChangeCount();
    XclipOwner owner(c.target, c.bytes);
    ASSERT_TRUE(WaitForChange(before)) << c.target;
    EXPECT_TRUE(Offers(c.target)) << c.target;
    EXPECT_TRUE(Offers("TARGETS")) << c.target;
    std::optional<QByteArray> read = mClipboard->Read(c.target);
    ASSERT_TRUE(read) << c.target;
    EXPECT_EQ(read->size(), c.bytes.size()) << c.target;
    EXPECT_TRUE(*read == c.bytes) << c.target;
  }
  EXPECT_GE(changes, 3);
  EXPECT_FALSE(mClipboard->OwnedBySelf());
}

TEST_F(X11ClipboardTest, WhatTheEngineOwnsIsServedInEveryTargetLargeOnesInParts) {
  const QByteArray large = NoisePNG(900);
  ASSERT_GT(large.size(), 1 << 20);
  ASSERT_TRUE(mClipboard->Own({{"UTF8_STRING", "served \xE2\x82\xAC"}, {"text/html", "<i>it</i>"}, {"image/png", large}}));
  EXPECT_TRUE(mClipboard->OwnedBySelf());
  // The reader runs in another process while this one serves from its event loop.
  auto readInBackground = [](const QString& inTarget) {
    auto* reader = new QProcess;
    reader->start("xclip", {"-o", "-selection", "clipboard", "-t", inTarget});
    return reader;
  };
  struct Case {
    const char* target;
    QByteArray expected;
  } cases[] = {{"UTF8_STRING", "served \xE2\x82\xAC"}, {"text/html", "<i>it</i>"}, {"image/png", large}};
  for (const Case& c : cases) {
    std::unique_ptr<QProcess> reader(readInBackground(c.target));
    ASSERT_TRUE(WaitUntil([&] { return reader->state() == QProcess::NotRunning; }, 20000)) << c.target;
    const QByteArray out = reader->readAllStandardOutput();
    EXPECT_EQ(out.size(), c.expected.size()) << c.target;
    EXPECT_TRUE(out == c.expected) << c.target;
  }
  std::unique_ptr<QProcess> targets(readInBackground("TARGETS"));
  ASSERT_TRUE(WaitUntil([&] { return targets->state() == QProcess::NotRunning; }, 10000));
  const QByteArray list = targets->readAllStandardOutput();
  for (const char* name : {"TARGETS", "UTF8_STRING", "text/html", "image/png"}) EXPECT_TRUE(list.contains(name)) << name;
  EXPECT_GE(mClipboard->ServedCount(), 3u);

  // Another client's copy ends the engine's ownership.
  const uint64_t before = mClipboard->ChangeCount();
  XclipOwner owner("UTF8_STRING", "taken");
  ASSERT_TRUE(WaitForChange(before));
  EXPECT_FALSE(mClipboard->OwnedBySelf());
  EXPECT_EQ(mClipboard->Read("UTF8_STRING").value_or("(none)"), QByteArray("taken"));
}

TEST_F(X11ClipboardTest, AnOwnerThatNeverAnswersCostsOneShortTimeOut) {
  // A client that takes the clipboard and then reads no event any more.
  xcb_connection_t* hung = xcb_connect(nullptr, nullptr);
  ASSERT_FALSE(xcb_connection_has_error(hung));
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(hung)).data;
  const xcb_window_t window = xcb_generate_id(hung);
  xcb_create_window(hung, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                    XCB_COPY_FROM_PARENT, 0, nullptr);
  xcb_intern_atom_reply_t* atom =
      xcb_intern_atom_reply(hung, xcb_intern_atom(hung, 0, 9, "CLIPBOARD"), nullptr);
  ASSERT_TRUE(atom);
  const uint64_t before = mClipboard->ChangeCount();
  xcb_set_selection_owner(hung, window, atom->atom, XCB_CURRENT_TIME);
  xcb_flush(hung);
  free(atom);
  ASSERT_TRUE(WaitUntil([&] { return mClipboard->ChangeCount() > before; }));

  QElapsedTimer timer;
  timer.start();
  EXPECT_TRUE(mClipboard->Targets().empty());
  EXPECT_FALSE(mClipboard->Read("UTF8_STRING"));
  EXPECT_FALSE(mClipboard->Read("image/png"));
  EXPECT_LT(timer.elapsed(), x11::X11Clipboard::kStepTimeoutMs * 2);
  xcb_disconnect(hung);
  // The owner's connection closing is a change of its own: the clipboard is empty, not hung.
  ASSERT_TRUE(WaitUntil([&] { return mClipboard->ChangeCount() > before + 1; }));
  EXPECT_TRUE(mClipboard->Targets().empty());
}

// An owner of a hundred targets that takes its time over each answer, from a thread of its own as
// another program would.
class SlowOwnerOfManyTargets {
 public:
  explicit SlowOwnerOfManyTargets(int inDelayMs) : mDelayMs(inDelayMs) {
    mConnection = xcb_connect(nullptr, nullptr);
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(mConnection)).data;
    mWindow = xcb_generate_id(mConnection);
    xcb_create_window(mConnection, XCB_COPY_FROM_PARENT, mWindow, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    mTargets.push_back(Atom("TARGETS"));
    for (int i = 0; i < 100; ++i) mTargets.push_back(Atom(("application/x-part-" + std::to_string(i)).c_str()));
    xcb_set_selection_owner(mConnection, mWindow, Atom("CLIPBOARD"), XCB_CURRENT_TIME);
    xcb_flush(mConnection);
    mServer = std::thread([this] {
      while (!mStop) {
        pollfd descriptor{xcb_get_file_descriptor(mConnection), POLLIN, 0};
        ::poll(&descriptor, 1, 20);
        while (xcb_generic_event_t* event = xcb_poll_for_event(mConnection)) {
          if ((event->response_type & 0x7F) == XCB_SELECTION_REQUEST) Answer(reinterpret_cast<xcb_selection_request_event_t*>(event));
          free(event);
        }
      }
    });
  }
  ~SlowOwnerOfManyTargets() {
    mStop = true;
    mServer.join();
    xcb_disconnect(mConnection);
  }

 private:
  xcb_atom_t Atom(const char* inName) { return InternAtom(mConnection, inName); }
  void Answer(const xcb_selection_request_event_t* inRequest) {
    if (inRequest->target == mTargets[0]) {
      xcb_change_property(mConnection, XCB_PROP_MODE_REPLACE, inRequest->requestor, inRequest->property, XCB_ATOM_ATOM,
                          32, uint32_t(mTargets.size()), mTargets.data());
    } else {
      usleep(useconds_t(mDelayMs) * 1000);
      xcb_change_property(mConnection, XCB_PROP_MODE_REPLACE, inRequest->requestor, inRequest->property,
                          inRequest->target, 8, 4, "part");
    }
    NotifyRequestor(mConnection, *inRequest, inRequest->property);
  }

  int mDelayMs;
  xcb_connection_t* mConnection = nullptr;
  xcb_window_t mWindow = XCB_NONE;
  std::vector<xcb_atom_t> mTargets;
  std::atomic<bool> mStop{false};
  std::thread mServer;
};

TEST_F(X11ClipboardTest, ReadingAClipboardOfAHundredSlowTargetsStopsAtItsTimeBudget) {
  const uint64_t before = mClipboard->ChangeCount();
  SlowOwnerOfManyTargets owner(100);
  ASSERT_TRUE(WaitForChange(before));
  const std::vector<std::string> targets = mClipboard->Targets();
  ASSERT_EQ(targets.size(), 101u);
  QElapsedTimer timer;
  timer.start();
  int read = 0;
  for (const std::string& target : targets)
    if (target != "TARGETS" && mClipboard->Read(target)) ++read;
  // Each answer comes in time; all of them would take ten seconds.
  EXPECT_GT(read, 10);
  EXPECT_LT(read, 100);
  EXPECT_LT(timer.elapsed(), x11::X11Clipboard::kChangeReadBudgetMs + x11::X11Clipboard::kStepTimeoutMs + 500);
}

}  // namespace
}  // namespace qvdesktop::test
