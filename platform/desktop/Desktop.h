// The one way into the running desktop. Everything above platform/desktop reaches windows,
// applications, processes, the keyboard, input posting, hot keys and screens only through these
// interfaces; the X11 backend implements them for real, the simulated one in memory.
//
// Keys are Mac virtual key codes and modifiers Carbon modifier bits (MacKeyCodes.h).
// Everything runs on the main thread. Calls that wait for the X server are bounded; calls whose
// effect the window manager decides (activation above all) complete asynchronously.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "desktop/DesktopTypes.h"
#include "desktop/Subscription.h"

namespace qvdesktop {

// Called exactly once, always from the event loop and never from inside the call that started
// the request: true when the window manager confirmed, false when it did not in time.
using Completion = std::function<void(bool inConfirmed)>;

struct WindowEvent {
  enum class Kind { Added, Removed, TitleChanged, StateChanged, ActiveChanged, StackingChanged };
  Kind kind = Kind::Added;
  WindowId window = kNoWindow;    // the new active window for ActiveChanged
  WindowId previous = kNoWindow;  // ActiveChanged only: the window active before
};

struct ApplicationEvent {
  enum class Kind { Launched, Quit, FrontChanged };
  Kind kind = Kind::Launched;
  // For Quit, as it was last seen; for FrontChanged, the new front (an empty one when the front
  // application quit and no other window became active).
  RunningApplication application;
  ProcessIdentity previousFront;   // FrontChanged only
};

// A key that reaches an active keyboard grab.
struct KeyEvent {
  uint16_t macKey = 0;
  bool down = false;
  bool repeat = false;
  uint32_t modifiers = 0;  // Carbon bits after the event, so a released modifier is already gone
  char32_t character = 0;  // what the key types in the current layout, 0 for none (and on release)
  // What it types with shift alone of the modifiers held (the Shift level of the layout), 0 for none.
  char32_t characterIgnoringModifiers = 0;
};

// What a keyboard grab reports. Keys that belong to a hot key go to it and never come here;
// the modifier keys come only as changes of the held modifiers (command, shift, option and
// control; caps lock is no part of them).
struct KeyboardGrabHandlers {
  std::function<void(const KeyEvent&)> key;
  std::function<void(uint32_t inModifiers)> modifiersChanged;
};

// A key or button seen by the key monitor, from whichever client it went to.
struct InputEvent {
  enum class Kind { KeyDown, KeyUp, ButtonDown };
  Kind kind = Kind::KeyDown;
  uint16_t macKey = 0;     // keys only
  int button = 0;          // buttons only: 1 left, 2 middle, 3 right, 4 to 7 the wheels
  bool repeat = false;     // a key-down of a key that was already down
  uint32_t modifiers = 0;  // Carbon bits in effect when the event happened
};

enum class GrabStatus {
  Ok,
  HeldByOtherClient,  // another client has grabbed that key or the keyboard
  Frozen,             // another client's grab has frozen the keyboard or the pointer
  AlreadyRegistered,  // this process grabbed the same combination before
  NoSuchKey,          // the key code has no key on this keyboard
  NotConnected,
  Failed,
};
const char* GrabStatusName(GrabStatus inStatus);

using HotKeyId = uint32_t;
struct HotKeyGrab {
  GrabStatus status = GrabStatus::Failed;
  HotKeyId id = 0;  // 0 unless status is Ok
};

enum class SystemKey { Eject, Mute, VolumeUp, VolumeDown, BrightnessUp, BrightnessDown };

struct LaunchResult {
  bool ok = false;
  std::string error;
  std::vector<ProcessIdentity> processes;  // one per started instance
};

class WindowList {
 public:
  virtual ~WindowList() = default;
  // Managed client windows, front-most first. Answered from the cache the change events keep.
  virtual std::vector<WindowInfo> Windows() const = 0;
  virtual std::optional<WindowInfo> Window(WindowId inWindow) const = 0;
  virtual WindowId ActiveWindow() const = 0;
  // The outer frame, decorations included (asks the server).
  virtual std::optional<Rect> Frame(WindowId inWindow) = 0;
  virtual std::vector<WindowIcon> Icons(WindowId inWindow) = 0;
  virtual Subscription Observe(std::function<void(const WindowEvent&)> inObserver) = 0;
  // A window manager runs that lists the client windows in stacking order and closes them on
  // request: what is built on other programs' windows needs one.
  virtual bool ManagesClientWindows() const { return true; }
};

// Requests to the window manager on other programs' windows. They return false when the window
// is unknown or the desktop is gone; their effect shows in the window events.
class WindowActions {
 public:
  virtual ~WindowActions() = default;
  // Activates, and waits up to inTimeout seconds for the window manager to make it active.
  virtual void Activate(WindowId inWindow, double inTimeout, Completion inDone) = 0;
  virtual bool Iconify(WindowId inWindow) = 0;
  virtual bool Restore(WindowId inWindow) = 0;
  virtual bool Raise(WindowId inWindow) = 0;
  virtual bool Close(WindowId inWindow) = 0;
  // Moves the outer frame's top-left corner and/or sets the outer frame's size.
  virtual bool MoveResize(WindowId inWindow, std::optional<Point> inOrigin, std::optional<Size> inSize) = 0;
  virtual bool ToggleMaximized(WindowId inWindow) = 0;
  // One of the engine's own windows shows on every desktop. Said by the window itself before it
  // is mapped, asked of the window manager after; false where the desktop cannot.
  virtual bool ShowOnAllDesktops(WindowId inWindow) {
    (void)inWindow;
    return false;
  }
};

class ApplicationList {
 public:
  virtual ~ApplicationList() = default;
  // Most recently active first; background-only programs last.
  virtual std::vector<RunningApplication> Applications() const = 0;
  virtual std::optional<RunningApplication> Application(ProcessIdentity inProcess) const = 0;
  // The program whose window was active last, invalid when none or when it has quit. From the
  // cache; a moment without an active window does not change it.
  virtual ProcessIdentity FrontApplication() const = 0;
  virtual Subscription Observe(std::function<void(const ApplicationEvent&)> inObserver) = 0;
  // Activates its front-most window (raising the others first unless inFrontWindowOnly).
  virtual void Activate(ProcessIdentity inProcess, bool inFrontWindowOnly, double inTimeout, Completion inDone) = 0;
  virtual bool Hide(ProcessIdentity inProcess) = 0;  // iconifies every window
  virtual bool Show(ProcessIdentity inProcess) = 0;  // restores every window
  // Asks every window to close and terminates the process once they have all gone. A window that
  // stays (the program asks about unsaved work) keeps the process alive.
  virtual bool Quit(ProcessIdentity inProcess) = 0;
};

class ProcessControl {
 public:
  virtual ~ProcessControl() = default;
  virtual ProcessIdentity Self() = 0;
  virtual std::optional<ProcessIdentity> Identify(int inPid) = 0;
  virtual bool IsAlive(ProcessIdentity inProcess) = 0;
  virtual std::string Executable(ProcessIdentity inProcess) = 0;
  virtual bool Terminate(ProcessIdentity inProcess) = 0;  // SIGTERM, only to that very process
  virtual bool Kill(ProcessIdentity inProcess) = 0;       // SIGKILL, likewise
  // Starts the entry's Exec line, detached, with the files or URLs for its field codes.
  virtual LaunchResult Launch(const DesktopEntry& inEntry, const std::vector<std::string>& inFilesOrUrls) = 0;
};

class ApplicationIndex {
 public:
  virtual ~ApplicationIndex() = default;
  virtual std::vector<DesktopEntry> Entries() = 0;
  virtual std::optional<DesktopEntry> Entry(const std::string& inId) = 0;
  // The entry that describes a running program, by StartupWMClass, window class or executable.
  virtual std::optional<DesktopEntry> EntryForProgram(const std::string& inClassName,
                                                      const std::string& inInstanceName,
                                                      const std::string& inExecutable) = 0;
  virtual Subscription Observe(std::function<void()> inChanged) = 0;
};

// What makes a dead key type its accent alone: the key pressed after it.
enum class DeadKeyFinish {
  None,   // nothing does
  Space,  // the space bar
  Again,  // the dead key once more, with the same modifiers
};

class Keyboard {
 public:
  virtual ~Keyboard() = default;
  // What the key types with those modifiers in the current layout; option is the third level
  // (AltGr), command never counts. 0 for none and for dead keys.
  virtual char32_t Character(uint16_t inMacKey, uint32_t inModifiers) = 0;
  // For a dead key, the accent it puts on the next character in its spacing form (´ for a dead
  // acute); 0 when the key is not a dead key with those modifiers.
  virtual char32_t DeadKeyAccent(uint16_t inMacKey, uint32_t inModifiers) = 0;
  // How that accent is typed alone, as the compose rules of the user's locale (the ones the
  // clients compose with) give it: space first, else the dead key twice. None for a key that is
  // no dead key with those modifiers.
  virtual DeadKeyFinish FinishOfDeadKey(uint16_t inMacKey, uint32_t inModifiers) = 0;
  // The key that selects the third level in this layout (to type option characters), or
  // kNoKeyCode.
  virtual uint16_t LevelThreeKey() = 0;
  virtual KeyboardLayout Layout() = 0;
  virtual Subscription ObserveLayout(std::function<void()> inChanged) = 0;
  // The keys that are down now, from the server.
  virtual std::vector<uint16_t> PressedKeys() = 0;
  // The keys the user's own keyboards hold now, posted keys left out; nullopt when the server
  // cannot tell the two apart.
  virtual std::optional<std::vector<uint16_t>> KeysHeldByUser() = 0;
  // The modifiers in effect now, Carbon bits with caps lock (0x0400), from the server.
  virtual uint32_t Modifiers() = 0;
  virtual KeyRepeat Repeat() = 0;
};

// Posting goes to whichever window has the keyboard focus or lies under the pointer, as typing
// would. Posted keys also reach this process's own hot keys and key monitor.
class InputPoster {
 public:
  virtual ~InputPoster() = default;
  virtual bool PostKey(uint16_t inMacKey, bool inDown) = 0;
  virtual bool PostButton(int inButton, bool inDown) = 0;
  virtual bool WarpPointer(Point inPoint) = 0;
  virtual std::optional<Point> PointerPosition() = 0;
  virtual bool PostSystemKey(SystemKey inKey) = 0;
};

class HotKeys {
 public:
  virtual ~HotKeys() = default;
  // A global hot key: inHandler gets true on the press and false on the release; auto-repeat
  // is filtered out. The lock keys (Caps Lock, Num Lock, Scroll Lock, ...) do not matter.
  virtual HotKeyGrab Grab(uint16_t inMacKey, uint32_t inModifiers, std::function<void(bool inPressed)> inHandler) = 0;
  virtual void Ungrab(HotKeyId inId) = 0;
  // Takes the keyboard and the pointer for a HUD's window until UngrabKeyboard, as of inTime (the
  // server time of the key that asked for the HUD, 0 for now). Keys go first to the hot keys,
  // and those no hot key takes to the handlers. Right after the grab the key state is read: when
  // the modifiers held then are not inHeldModifiers (the user let go before the grab), the
  // change is reported at once, from the event loop and before any later key.
  virtual GrabStatus GrabKeyboard(WindowId inWindow, uint32_t inTime, uint32_t inHeldModifiers,
                                  KeyboardGrabHandlers inHandlers) = 0;
  virtual void UngrabKeyboard() = 0;
  // The window manager by the name it gives itself, "" when none runs or it gives none. The
  // server does not say who holds a refused grab; the window manager often does.
  virtual std::string WindowManagerName() = 0;
  // Whether another client holds an active grab of the keyboard now (a password prompt, a
  // screen locker), which the keys it types are for alone. False while this process holds it.
  // Asks the server, and takes and lets go of the keyboard to do so: for occasional use.
  virtual bool KeyboardHeldByOtherClient() { return false; }
};

// Sees every key and button of every client without taking them away.
class KeyMonitor {
 public:
  virtual ~KeyMonitor() = default;
  virtual Subscription Monitor(std::function<void(const InputEvent&)> inObserver) = 0;
};

class ScreenList {
 public:
  virtual ~ScreenList() = default;
  // The primary screen first.
  virtual std::vector<Screen> Screens() = 0;
  virtual Subscription Observe(std::function<void()> inChanged) = 0;
  // Whether a compositing manager draws the screen now (it owns _NET_WM_CM_S<n>): only then
  // do translucent windows and window opacity show as such.
  virtual bool HasCompositingManager() = 0;
};

class Desktop {
 public:
  virtual ~Desktop() = default;
  virtual std::string BackendName() const = 0;
  // False once the display has been lost; every call then answers empty or false.
  virtual bool IsConnected() const = 0;
  virtual Subscription ObserveConnectionLost(std::function<void()> inObserver) = 0;

  virtual WindowList& GetWindowList() = 0;
  virtual WindowActions& GetWindowActions() = 0;
  virtual ApplicationList& GetApplicationList() = 0;
  virtual ProcessControl& GetProcessControl() = 0;
  virtual ApplicationIndex& GetApplicationIndex() = 0;
  virtual Keyboard& GetKeyboard() = 0;
  virtual InputPoster& GetInputPoster() = 0;
  virtual HotKeys& GetHotKeys() = 0;
  virtual KeyMonitor& GetKeyMonitor() = 0;
  virtual ScreenList& GetScreenList() = 0;
};

// The process-wide backend; nullptr when there is no desktop to reach.
Desktop* CurrentDesktop();
// Installs a backend (tests install the simulated one) and returns the one it replaces.
std::unique_ptr<Desktop> SetCurrentDesktop(std::unique_ptr<Desktop> inDesktop);

}  // namespace qvdesktop
