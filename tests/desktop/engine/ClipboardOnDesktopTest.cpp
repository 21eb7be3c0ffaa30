// The engine's clipboard with real clients: what xclip copies the engine captures in each of its
// flavours (and serves back unchanged from a named clipboard), and what the engine puts on the
// clipboard xclip reads in every text target.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <signal.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QSocketNotifier>
#include <cstring>
#include <map>
#include <memory>
#include <optional>

#include "support/PngTestSupport.h"
#include "CFMethods/CFContainer.h"
#include "CoreFoundation/CoreFoundation.h"
#include "XCAF/XNotificationCenter.h"
#include "support/DesktopTestSupport.h"
#include "support/EngineOnDesktopTestSupport.h"
#include "support/SelectionOwnerTestSupport.h"
#include "support/XclipOwner.h"

namespace {

using namespace qvdesktop::test;

// What xclip reads from the clipboard's owner, without holding up the event loop the engine is
// none of (it is another process, but the test's waits run the loop all the same).
QByteArray XclipOut(const QString& inTarget) {
  QProcess reader;
  reader.start("xclip", {"-o", "-selection", "clipboard", "-t", inTarget});
  WaitUntil([&] { return reader.state() == QProcess::NotRunning; }, 15000);
  return reader.readAllStandardOutput();
}

QByteArray SmallPNG() { return PngOfColour(40, 30, QColor(10, 200, 30)); }

CFDictionaryRef NewAction(CFStringRef inType, CFStringRef inKey = NULL, CFStringRef inValue = NULL) {
  CFMutableDictionaryRef action = CFDictionaryCreateMutable(kCFAllocatorDefault, 0, &kCFTypeDictionaryKeyCallBacks,
                                                            &kCFTypeDictionaryValueCallBacks);
  CFDictionarySetValue(action, CFSTR("MacroActionType"), inType);
  CFDictionarySetValue(action, CFSTR("IsActive"), kCFBooleanTrue);
  // No "Name": the reference falls back to the default named clipboard.
  if (inKey) CFDictionarySetValue(action, inKey, inValue);
  return action;
}

// Runs the actions in the engine, as the editor's "try now" does.
void RunInEngine(std::initializer_list<CFDictionaryRef> inActions) {
  CFMutableArrayRef actions = CFArrayCreateMutable(kCFAllocatorDefault, 0, &kCFTypeArrayCallBacks);
  for (CFDictionaryRef action : inActions) {
    CFArrayAppendValue(actions, action);
    CFRelease(action);
  }
  const void* keys[] = {CFSTR("Actions")};
  const void* values[] = {actions};
  CFContainer<CFDictionaryRef> userInfo(CFDictionaryCreate(kCFAllocatorDefault, keys, values, 1,
                                                           &kCFTypeDictionaryKeyCallBacks,
                                                           &kCFTypeDictionaryValueCallBacks));
  CFRelease(actions);
  XNotificationCenter::PostNotification(CFSTR("ZX_DoExecuteActions"), userInfo.Get(), true);
}

using ClipboardOnDesktop = EngineOnDesktop;

TEST_F(ClipboardOnDesktop, WhatXclipCopiesIsCapturedInItsFlavourAndServedBackUnchanged) {
  auto engine = Start();
  ASSERT_TRUE(WaitForLogLine("Engine Started"));
  const struct {
    const char* target;
    QByteArray bytes;
  } cases[] = {
      {"UTF8_STRING", QByteArray("copied text \xE2\x82\xAC")},
      {"text/html", QByteArray("<p>copied <b>html</b></p>")},
      {"image/png", SmallPNG()},
  };
  for (const auto& c : cases) {
    {
      XclipOwner owner(c.target, c.bytes);
      RunFor(300);
      // The current clipboard goes into the default named clipboard.
      RunInEngine({NewAction(CFSTR("SaveClipboardToNamedClipboard"))});
      RunFor(500);
    }
    {
      // Something else on the clipboard, then the named clipboard back on it.
      XclipOwner other("UTF8_STRING", "in between");
      RunFor(300);
      RunInEngine({NewAction(CFSTR("SetClipboardToNamedClipboard"))});
      ASSERT_TRUE(WaitUntil([&] { return other.Ended(); })) << c.target;
    }
    EXPECT_TRUE(XclipOut("TARGETS").contains(c.target)) << c.target;
    const QByteArray back = XclipOut(c.target);
    EXPECT_EQ(back.size(), c.bytes.size()) << c.target;
    EXPECT_TRUE(back == c.bytes) << c.target;
  }
}

TEST_F(ClipboardOnDesktop, WhatTheEngineSetsXclipReadsInEveryTextTarget) {
  auto engine = Start();
  ASSERT_TRUE(WaitForLogLine("Engine Started"));
  XclipOwner owner("UTF8_STRING", "shout caf\xC3\xA9");
  RunFor(300);
  RunInEngine({NewAction(CFSTR("FilterClipboard"), CFSTR("Action"), CFSTR("Uppercase"))});
  ASSERT_TRUE(WaitUntil([&] { return owner.Ended(); }));
  const QByteArray upper("SHOUT CAF\xC3\x89");
  EXPECT_EQ(XclipOut("UTF8_STRING"), upper);
  EXPECT_EQ(XclipOut("text/plain;charset=utf-8"), upper);
  EXPECT_EQ(XclipOut("text/plain"), upper);
  EXPECT_EQ(XclipOut("STRING"), QByteArray("SHOUT CAF\xC9"));  // Latin-1
  const QByteArray targets = XclipOut("TARGETS");
  for (const char* name : {"TARGETS", "TIMESTAMP", "UTF8_STRING", "STRING"}) EXPECT_TRUE(targets.contains(name)) << name;
}

}  // namespace

namespace {

// The smallest clipboard manager: owns CLIPBOARD_MANAGER and, asked to SAVE_TARGETS, copies every
// target of the clipboard's owner, takes the clipboard and serves the copies from then on.
class FakeClipboardManager {
 public:
  FakeClipboardManager() {
    mConnection = xcb_connect(nullptr, nullptr);
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(mConnection)).data;
    mWindow = xcb_generate_id(mConnection);
    const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(mConnection, XCB_COPY_FROM_PARENT, mWindow, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &mask);
    xcb_set_selection_owner(mConnection, mWindow, Atom("CLIPBOARD_MANAGER"), XCB_CURRENT_TIME);
    xcb_flush(mConnection);
    mNotifier = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(mConnection), QSocketNotifier::Read);
    QObject::connect(mNotifier.get(), &QSocketNotifier::activated, [this] { Dispatch(); });
  }
  ~FakeClipboardManager() {
    mNotifier.reset();
    xcb_disconnect(mConnection);
  }
  bool Saved() const { return mSaved; }

 private:
  xcb_atom_t Atom(const char* inName) { return InternAtom(mConnection, inName); }
  // Converts one target of the clipboard into the manager's property, waiting at most a second.
  std::optional<QByteArray> Fetch(xcb_atom_t inTarget) {
    const xcb_atom_t property = Atom("FAKE_MANAGER_DATA");
    xcb_convert_selection(mConnection, mWindow, Atom("CLIPBOARD"), inTarget, property, XCB_CURRENT_TIME);
    xcb_flush(mConnection);
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 1000) {
      xcb_generic_event_t* event = xcb_poll_for_event(mConnection);
      if (!event) {
        usleep(1000);
        continue;
      }
      const bool answer = (event->response_type & 0x7F) == XCB_SELECTION_NOTIFY;
      const xcb_atom_t answered = answer ? reinterpret_cast<xcb_selection_notify_event_t*>(event)->property : XCB_NONE;
      free(event);
      if (!answer) continue;
      if (answered == XCB_NONE) return std::nullopt;
      xcb_get_property_reply_t* reply = xcb_get_property_reply(
          mConnection, xcb_get_property(mConnection, 1, mWindow, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 1 << 20), nullptr);
      if (!reply) return std::nullopt;
      QByteArray bytes(static_cast<const char*>(xcb_get_property_value(reply)), xcb_get_property_value_length(reply));
      free(reply);
      return bytes;
    }
    return std::nullopt;
  }
  void Reply(const xcb_selection_request_event_t* inRequest, xcb_atom_t inProperty) {
    NotifyRequestor(mConnection, *inRequest, inProperty);
  }
  void Save(const xcb_selection_request_event_t* inRequest) {
    std::optional<QByteArray> list = Fetch(Atom("TARGETS"));
    if (list) {
      const auto* atoms = reinterpret_cast<const xcb_atom_t*>(list->constData());
      for (size_t i = 0; i < size_t(list->size()) / 4; ++i) {
        if (atoms[i] == Atom("TARGETS") || atoms[i] == Atom("TIMESTAMP") || atoms[i] == Atom("MULTIPLE")) continue;
        if (std::optional<QByteArray> bytes = Fetch(atoms[i])) mContents[atoms[i]] = *bytes;
      }
    }
    mSaved = !mContents.empty();
    if (mSaved) xcb_set_selection_owner(mConnection, mWindow, Atom("CLIPBOARD"), XCB_CURRENT_TIME);
    Reply(inRequest, mSaved ? inRequest->property : XCB_NONE);
  }
  void Serve(const xcb_selection_request_event_t* inRequest) {
    if (inRequest->target == Atom("TARGETS")) {
      std::vector<xcb_atom_t> atoms = {Atom("TARGETS")};
      for (const auto& [atom, bytes] : mContents) atoms.push_back(atom);
      xcb_change_property(mConnection, XCB_PROP_MODE_REPLACE, inRequest->requestor, inRequest->property, XCB_ATOM_ATOM,
                          32, uint32_t(atoms.size()), atoms.data());
      Reply(inRequest, inRequest->property);
      return;
    }
    const auto found = mContents.find(inRequest->target);
    if (found == mContents.end()) {
      Reply(inRequest, XCB_NONE);
      return;
    }
    xcb_change_property(mConnection, XCB_PROP_MODE_REPLACE, inRequest->requestor, inRequest->property,
                        inRequest->target, 8, uint32_t(found->second.size()), found->second.constData());
    Reply(inRequest, inRequest->property);
  }
  void Dispatch() {
    while (xcb_generic_event_t* event = xcb_poll_for_event(mConnection)) {
      if ((event->response_type & 0x7F) == XCB_SELECTION_REQUEST) {
        const auto* request = reinterpret_cast<const xcb_selection_request_event_t*>(event);
        if (request->selection == Atom("CLIPBOARD_MANAGER") && request->target == Atom("SAVE_TARGETS"))
          Save(request);
        else if (request->selection == Atom("CLIPBOARD"))
          Serve(request);
        else
          Reply(request, XCB_NONE);
      }
      free(event);
    }
  }

  xcb_connection_t* mConnection = nullptr;
  xcb_window_t mWindow = XCB_NONE;
  std::unique_ptr<QSocketNotifier> mNotifier;
  std::map<xcb_atom_t, QByteArray> mContents;
  bool mSaved = false;
};

TEST_F(ClipboardOnDesktop, AfterTheEngineQuitsARunningClipboardManagerServesWhatTheEngineOwned) {
  auto engine = Start();
  ASSERT_TRUE(WaitForLogLine("Engine Started"));
  {
    XclipOwner owner("UTF8_STRING", "keep me");
    RunFor(300);
    RunInEngine({NewAction(CFSTR("FilterClipboard"), CFSTR("Action"), CFSTR("Uppercase"))});
    ASSERT_TRUE(WaitUntil([&] { return owner.Ended(); }));
  }
  FakeClipboardManager manager;
  engine->Signal(SIGTERM);
  ASSERT_TRUE(WaitUntil([&] { return !engine->IsRunning(); }, kQuitWaitMs));
  EXPECT_TRUE(manager.Saved());
  EXPECT_EQ(XclipOut("UTF8_STRING"), QByteArray("KEEP ME"));
}

}  // namespace
