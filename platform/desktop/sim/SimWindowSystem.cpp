#include "desktop/sim/SimWindowSystem.h"

#include <algorithm>

#include "desktop/ActivationWaiter.h"

namespace qvdesktop::sim {

namespace {

bool TakesFocus(const WindowInfo& inInfo) {
  return inInfo.type == WindowType::Normal || inInfo.type == WindowType::Dialog || inInfo.type == WindowType::Utility;
}

bool Contains(const Rect& inRect, Point inPoint) {
  return inPoint.x >= inRect.x && inPoint.y >= inRect.y && inPoint.x < inRect.x + inRect.width &&
         inPoint.y < inRect.y + inRect.height;
}

void AppendUtf8(std::string& ioText, char32_t inCharacter) {
  if (inCharacter < 0x80) {
    ioText += static_cast<char>(inCharacter);
  } else if (inCharacter < 0x800) {
    ioText += static_cast<char>(0xC0 | (inCharacter >> 6));
    ioText += static_cast<char>(0x80 | (inCharacter & 0x3F));
  } else if (inCharacter < 0x10000) {
    ioText += static_cast<char>(0xE0 | (inCharacter >> 12));
    ioText += static_cast<char>(0x80 | ((inCharacter >> 6) & 0x3F));
    ioText += static_cast<char>(0x80 | (inCharacter & 0x3F));
  } else {
    ioText += static_cast<char>(0xF0 | (inCharacter >> 18));
    ioText += static_cast<char>(0x80 | ((inCharacter >> 12) & 0x3F));
    ioText += static_cast<char>(0x80 | ((inCharacter >> 6) & 0x3F));
    ioText += static_cast<char>(0x80 | (inCharacter & 0x3F));
  }
}

}  // namespace

SimWindowSystem::SimWindowSystem(SimContext& inContext, ActivationWaiter& inWaiter)
    : mContext(inContext), mWaiter(inWaiter) {}

bool SimWindowSystem::Known(WindowId inWindow) const { return mContext.IsConnected() && mWindows.contains(inWindow); }

SimWindowSystem::SimWindow* SimWindowSystem::Find(WindowId inWindow) {
  auto found = mWindows.find(inWindow);
  return found == mWindows.end() ? nullptr : &found->second;
}

std::vector<WindowInfo> SimWindowSystem::Windows() const {
  std::vector<WindowInfo> out;
  if (!mContext.IsConnected()) return out;
  for (auto it = mStacking.rbegin(); it != mStacking.rend(); ++it) out.push_back(mWindows.at(*it).info);
  return out;
}

std::optional<WindowInfo> SimWindowSystem::Window(WindowId inWindow) const {
  if (!Known(inWindow)) return std::nullopt;
  return mWindows.at(inWindow).info;
}

WindowId SimWindowSystem::ActiveWindow() const { return mContext.IsConnected() ? mActive : kNoWindow; }

std::optional<Rect> SimWindowSystem::Frame(WindowId inWindow) {
  if (!Known(inWindow)) return std::nullopt;
  return mWindows.at(inWindow).frame;
}

std::vector<WindowIcon> SimWindowSystem::Icons(WindowId inWindow) {
  if (!Known(inWindow)) return {};
  return mWindows.at(inWindow).icons;
}

void SimWindowSystem::Notify(const std::vector<WindowEvent>& inEvents) {
  for (const WindowEvent& event : inEvents) mObservers.Notify(event);
}

void SimWindowSystem::MakeActive(WindowId inWindow, std::vector<WindowEvent>& ioEvents) {
  if (mActive == inWindow) return;
  ioEvents.push_back({WindowEvent::Kind::ActiveChanged, inWindow, mActive});
  mActive = inWindow;
}

void SimWindowSystem::RaiseToTop(WindowId inWindow, std::vector<WindowEvent>& ioEvents) {
  if (!mStacking.empty() && mStacking.back() == inWindow) return;
  std::erase(mStacking, inWindow);
  mStacking.push_back(inWindow);
  ioEvents.push_back({WindowEvent::Kind::StackingChanged, kNoWindow, kNoWindow});
}

// Where focus goes when the active window goes: the top-most window that can take it.
void SimWindowSystem::FocusNext(std::vector<WindowEvent>& ioEvents) {
  for (auto it = mStacking.rbegin(); it != mStacking.rend(); ++it) {
    const SimWindow& window = mWindows.at(*it);
    if (!window.info.state.minimized && TakesFocus(window.info)) {
      MakeActive(*it, ioEvents);
      return;
    }
  }
  MakeActive(kNoWindow, ioEvents);
}

void SimWindowSystem::Remove(WindowId inWindow, std::vector<WindowEvent>& ioEvents) {
  if (!mWindows.erase(inWindow)) return;
  std::erase(mStacking, inWindow);
  ioEvents.push_back({WindowEvent::Kind::Removed, inWindow, kNoWindow});
  if (mActive == inWindow) FocusNext(ioEvents);
}

// What the window manager does to activate a window: restore it, raise it, focus it.
void SimWindowSystem::BringForward(SimWindow& ioWindow) {
  const WindowId id = ioWindow.info.id;
  std::vector<WindowEvent> events;
  if (ioWindow.info.state.minimized) {
    ioWindow.info.state.minimized = false;
    events.push_back({WindowEvent::Kind::StateChanged, id, kNoWindow});
  }
  RaiseToTop(id, events);
  MakeActive(id, events);
  Notify(events);
}

bool SimWindowSystem::Request(SimLogEntry::Kind inKind, WindowId inWindow, std::function<void(SimWindow&)> inEffect) {
  if (!Known(inWindow)) return false;
  mContext.Record(SimLogEntry(inKind, inWindow));
  mContext.Later([this, inWindow, effect = std::move(inEffect)] {
    if (SimWindow* window = Find(inWindow)) effect(*window);
  });
  return true;
}

bool SimWindowSystem::RequestActivation(WindowId inWindow) {
  if (!Known(inWindow)) return false;
  mContext.Record(SimLogEntry(SimLogEntry::Kind::Activate, inWindow));
  mContext.Later([this, inWindow] {
    SimWindow* window = Find(inWindow);
    if (window && !window->refusesActivation) BringForward(*window);
  });
  return true;
}

void SimWindowSystem::Activate(WindowId inWindow, double inTimeout, Completion inDone) {
  mWaiter.WaitForWindow(inWindow, RequestActivation(inWindow), inTimeout, std::move(inDone));
}

bool SimWindowSystem::Iconify(WindowId inWindow) {
  return Request(SimLogEntry::Kind::Iconify, inWindow, [this, inWindow](SimWindow& window) {
    if (window.info.state.minimized) return;
    std::vector<WindowEvent> events;
    window.info.state.minimized = true;
    events.push_back({WindowEvent::Kind::StateChanged, inWindow, kNoWindow});
    if (mActive == inWindow) FocusNext(events);
    Notify(events);
  });
}

bool SimWindowSystem::Restore(WindowId inWindow) {
  return Request(SimLogEntry::Kind::Restore, inWindow, [this, inWindow](SimWindow& window) {
    if (!window.info.state.minimized) return;
    window.info.state.minimized = false;
    Notify({{WindowEvent::Kind::StateChanged, inWindow, kNoWindow}});
  });
}

bool SimWindowSystem::Raise(WindowId inWindow) {
  return Request(SimLogEntry::Kind::Raise, inWindow, [this, inWindow](SimWindow&) {
    std::vector<WindowEvent> events;
    RaiseToTop(inWindow, events);
    Notify(events);
  });
}

bool SimWindowSystem::Close(WindowId inWindow) {
  return Request(SimLogEntry::Kind::Close, inWindow, [this, inWindow](SimWindow& window) {
    if (window.refusesClose) {
      ++window.refusedCloses;
      return;
    }
    ProcessIdentity process = window.info.process;
    std::vector<WindowEvent> events;
    Remove(inWindow, events);
    Notify(events);
    if (mClosed) mClosed(inWindow, process);
  });
}

bool SimWindowSystem::MoveResize(WindowId inWindow, std::optional<Point> inOrigin, std::optional<Size> inSize) {
  if (!Known(inWindow)) return false;
  SimLogEntry entry(SimLogEntry::Kind::MoveResize, inWindow);
  entry.origin = inOrigin;
  entry.size = inSize;
  mContext.Record(entry);
  mContext.Later([this, inWindow, inOrigin, inSize] {
    SimWindow* window = Find(inWindow);
    if (!window) return;
    if (inOrigin) window->frame.x = inOrigin->x, window->frame.y = inOrigin->y;
    if (inSize) window->frame.width = std::max(1, inSize->width), window->frame.height = std::max(1, inSize->height);
  });
  return true;
}

bool SimWindowSystem::ToggleMaximized(WindowId inWindow) {
  return Request(SimLogEntry::Kind::ToggleMaximized, inWindow, [this, inWindow](SimWindow& window) {
    WindowState& state = window.info.state;
    bool maximized = state.maximizedVertically && state.maximizedHorizontally;
    if (maximized) {
      window.frame = window.unmaximizedFrame;
    } else {
      window.unmaximizedFrame = window.frame;
      window.frame = mWorkArea;
    }
    state.maximizedVertically = state.maximizedHorizontally = !maximized;
    Notify({{WindowEvent::Kind::StateChanged, inWindow, kNoWindow}});
  });
}

WindowId SimWindowSystem::OpenWindow(ProcessIdentity inProcess, const SimWindowOptions& inOptions) {
  WindowId id = ++mLastId;
  SimWindow window;
  window.info.id = id;
  window.info.title = inOptions.title;
  window.info.instanceName = inOptions.instanceName;
  window.info.className = inOptions.className;
  window.info.process = inProcess;
  window.info.type = inOptions.type;
  window.info.state.skipTaskbar = inOptions.skipTaskbar;
  window.frame = window.unmaximizedFrame = inOptions.frame;
  window.refusesClose = inOptions.refusesClose;
  mContext.Later([this, window = std::move(window)]() mutable {
    WindowId id = window.info.id;
    bool focus = TakesFocus(window.info);
    mWindows.emplace(id, std::move(window));
    mStacking.push_back(id);
    std::vector<WindowEvent> events{{WindowEvent::Kind::Added, id, kNoWindow},
                                    {WindowEvent::Kind::StackingChanged, kNoWindow, kNoWindow}};
    if (focus) MakeActive(id, events);
    Notify(events);
  });
  return id;
}

void SimWindowSystem::DestroyWindow(WindowId inWindow) {
  mContext.Later([this, inWindow] {
    std::vector<WindowEvent> events;
    Remove(inWindow, events);
    Notify(events);
  });
}

void SimWindowSystem::RemoveWindowsOf(ProcessIdentity inProcess) {
  std::vector<WindowId> doomed;
  for (const auto& [id, window] : mWindows)
    if (window.info.process == inProcess) doomed.push_back(id);
  std::vector<WindowEvent> events;
  for (WindowId id : doomed) Remove(id, events);
  Notify(events);
}

void SimWindowSystem::SetTitle(WindowId inWindow, const std::string& inTitle) {
  mContext.Later([this, inWindow, inTitle] {
    SimWindow* window = Find(inWindow);
    if (!window || window->info.title == inTitle) return;
    window->info.title = inTitle;
    Notify({{WindowEvent::Kind::TitleChanged, inWindow, kNoWindow}});
  });
}

void SimWindowSystem::SetIcons(WindowId inWindow, std::vector<WindowIcon> inIcons) {
  if (SimWindow* window = Find(inWindow)) window->icons = std::move(inIcons);
}

void SimWindowSystem::UserActivates(WindowId inWindow) {
  mContext.Later([this, inWindow] {
    if (SimWindow* window = Find(inWindow)) BringForward(*window);
  });
}

void SimWindowSystem::RefuseActivation(WindowId inWindow, bool inRefuse) {
  mContext.Later([this, inWindow, inRefuse] {
    if (SimWindow* window = Find(inWindow)) window->refusesActivation = inRefuse;
  }, 0);
}

void SimWindowSystem::DeliverKey(const ReceivedKey& inKey) {
  if (SimWindow* window = Find(mActive)) window->keys.push_back(inKey);
}

void SimWindowSystem::DeliverClick(int inButton, Point inPoint) {
  WindowId target = WindowAt(inPoint);
  SimWindow* window = Find(target);
  if (!window) return;
  window->clicks.push_back({inButton, inPoint});
  if (target != mActive) UserActivates(target);  // click to focus
}

WindowId SimWindowSystem::WindowAt(Point inPoint) const {
  for (auto it = mStacking.rbegin(); it != mStacking.rend(); ++it) {
    const SimWindow& window = mWindows.at(*it);
    if (!window.info.state.minimized && Contains(window.frame, inPoint)) return *it;
  }
  return kNoWindow;
}

const std::vector<ReceivedKey>& SimWindowSystem::KeysReceived(WindowId inWindow) const {
  static const std::vector<ReceivedKey> sNone;
  auto found = mWindows.find(inWindow);
  return found == mWindows.end() ? sNone : found->second.keys;
}

std::string SimWindowSystem::TypedText(WindowId inWindow) const {
  std::string text;
  for (const ReceivedKey& key : KeysReceived(inWindow))
    if (key.down && key.character) AppendUtf8(text, key.character);
  return text;
}

const std::vector<ReceivedClick>& SimWindowSystem::ClicksReceived(WindowId inWindow) const {
  static const std::vector<ReceivedClick> sNone;
  auto found = mWindows.find(inWindow);
  return found == mWindows.end() ? sNone : found->second.clicks;
}

int SimWindowSystem::RefusedCloses(WindowId inWindow) const {
  auto found = mWindows.find(inWindow);
  return found == mWindows.end() ? 0 : found->second.refusedCloses;
}

}  // namespace qvdesktop::sim
