#include "Accessibility/EwmhElements.h"

#include <QLoggingCategory>
#include <functional>
#include <optional>
#include <vector>

#include "Accessibility/AXValue.h"
#include "Accessibility/AtspiElements.h"
#include "desktop/Desktop.h"

Q_LOGGING_CATEGORY(lcAccessibility, "qv.accessibility")

namespace qvax {
namespace {

using qvdesktop::WindowId;
using qvdesktop::WindowInfo;

// How long an activation asked through an element may take; nothing waits for it.
constexpr double kActivationTimeout = 1.0;

bool Is(CFStringRef inAttribute, CFStringRef inName) { return CFEqual(inAttribute, inName); }

CFStringRef CreateString(const std::string& inText) {
  return CFStringCreateWithCString(nullptr, inText.c_str(), kCFStringEncodingUTF8);
}

CFTypeRef CopyBoolean(bool inValue) { return CFRetain(inValue ? kCFBooleanTrue : kCFBooleanFalse); }

std::optional<bool> BooleanOf(CFTypeRef inValue) {
  if (!inValue || CFGetTypeID(inValue) != CFBooleanGetTypeID()) return std::nullopt;
  return CFBooleanGetValue(static_cast<CFBooleanRef>(inValue)) != 0;
}

qvdesktop::Desktop* DesktopNow() {
  qvdesktop::Desktop* desktop = qvdesktop::CurrentDesktop();
  return desktop && desktop->IsConnected() ? desktop : nullptr;
}

bool IsSwitchableType(qvdesktop::WindowType inType) {
  return inType == qvdesktop::WindowType::Normal || inType == qvdesktop::WindowType::Dialog;
}

// The windows of the process with that pid, front-most first.
std::vector<WindowInfo> WindowsOfPid(pid_t inPid) {
  std::vector<WindowInfo> out;
  if (qvdesktop::Desktop* desktop = DesktopNow())
    for (WindowInfo& window : desktop->GetWindowList().Windows())
      if (window.process.pid == inPid) out.push_back(std::move(window));
  return out;
}

// The application's main window: its front-most switchable window that is not minimised.
WindowId MainWindowOfPid(pid_t inPid) {
  for (const WindowInfo& window : WindowsOfPid(inPid))
    if (IsSwitchableType(window.type) && !window.state.minimized) return window.id;
  return qvdesktop::kNoWindow;
}

AXError ElementValue(std::shared_ptr<ElementNode> inNode, CFTypeRef* outValue) {
  *outValue = CreateElement(std::move(inNode));
  return kAXErrorSuccess;
}

class WindowButtonNode : public ElementNode {
 public:
  enum class Kind { Close, Zoom };
  WindowButtonNode(WindowId inWindow, Kind inKind) : mWindow(inWindow), mKind(inKind) {}

  AXError CopyAttributeValue(CFStringRef inAttribute, CFTypeRef* outValue) override {
    if (!Window()) return kAXErrorInvalidUIElement;
    if (Is(inAttribute, CFSTR("AXRole"))) {
      *outValue = CFSTR("AXButton");
      return kAXErrorSuccess;
    }
    if (Is(inAttribute, CFSTR("AXSubrole"))) {
      *outValue = mKind == Kind::Close ? CFSTR("AXCloseButton") : CFSTR("AXZoomButton");
      return kAXErrorSuccess;
    }
    if (Is(inAttribute, CFSTR("AXParent"))) return ElementValue(MakeEwmhWindowNode(mWindow), outValue);
    return kAXErrorAttributeUnsupported;
  }
  AXError PerformAction(CFStringRef inAction) override {
    if (!Is(inAction, CFSTR("AXPress"))) return kAXErrorActionUnsupported;
    qvdesktop::Desktop* desktop = DesktopNow();
    if (!desktop || !Window()) return kAXErrorInvalidUIElement;
    qvdesktop::WindowActions& actions = desktop->GetWindowActions();
    const bool ok = mKind == Kind::Close ? actions.Close(mWindow) : actions.ToggleMaximized(mWindow);
    return ok ? kAXErrorSuccess : kAXErrorCannotComplete;
  }
  AXError GetPid(pid_t* outPid) override {
    auto window = Window();
    if (!window || !window->process.IsValid()) return kAXErrorInvalidUIElement;
    *outPid = window->process.pid;
    return kAXErrorSuccess;
  }
  bool IsSameElement(const ElementNode& inOther) const override {
    const auto& other = static_cast<const WindowButtonNode&>(inOther);
    return other.mWindow == mWindow && other.mKind == mKind;
  }
  size_t HashValue() const override { return std::hash<WindowId>()(mWindow) * 2 + size_t(mKind); }

 private:
  std::optional<WindowInfo> Window() const {
    qvdesktop::Desktop* desktop = DesktopNow();
    return desktop ? desktop->GetWindowList().Window(mWindow) : std::nullopt;
  }

  WindowId mWindow;
  Kind mKind;
};

class EwmhWindowNode : public ElementNode {
 public:
  explicit EwmhWindowNode(WindowId inWindow) : mWindow(inWindow) {}
  WindowId Window() const { return mWindow; }

  AXError CopyAttributeValue(CFStringRef inAttribute, CFTypeRef* outValue) override {
    qvdesktop::Desktop* desktop = DesktopNow();
    if (!desktop) return kAXErrorInvalidUIElement;
    const std::optional<WindowInfo> window = desktop->GetWindowList().Window(mWindow);
    if (!window) return kAXErrorInvalidUIElement;
    if (Is(inAttribute, CFSTR("AXRole"))) {
      *outValue = CFSTR("AXWindow");
      return kAXErrorSuccess;
    }
    if (Is(inAttribute, CFSTR("AXSubrole"))) {
      *outValue = SubroleOfWindowType(window->type);
      return kAXErrorSuccess;
    }
    if (Is(inAttribute, CFSTR("AXTitle"))) {
      *outValue = CreateString(window->title);
      return kAXErrorSuccess;
    }
    if (Is(inAttribute, CFSTR("AXMinimized"))) {
      *outValue = CopyBoolean(window->state.minimized);
      return kAXErrorSuccess;
    }
    if (Is(inAttribute, CFSTR("AXMain"))) {
      *outValue = CopyBoolean(window->process.IsValid() && MainWindowOfPid(window->process.pid) == mWindow);
      return kAXErrorSuccess;
    }
    if (Is(inAttribute, CFSTR("AXFocused"))) {
      *outValue = CopyBoolean(desktop->GetWindowList().ActiveWindow() == mWindow);
      return kAXErrorSuccess;
    }
    if (Is(inAttribute, CFSTR("AXPosition")) || Is(inAttribute, CFSTR("AXSize"))) {
      const std::optional<qvdesktop::Rect> frame = desktop->GetWindowList().Frame(mWindow);
      if (!frame) return kAXErrorCannotComplete;
      if (Is(inAttribute, CFSTR("AXPosition"))) {
        const CGPoint origin = CGPointMake(frame->x, frame->y);
        *outValue = AXValueCreate(kAXValueCGPointType, &origin);
      } else {
        const CGSize size = CGSizeMake(frame->width, frame->height);
        *outValue = AXValueCreate(kAXValueCGSizeType, &size);
      }
      return kAXErrorSuccess;
    }
    if (Is(inAttribute, CFSTR("AXCloseButton")))
      return ElementValue(std::make_shared<WindowButtonNode>(mWindow, WindowButtonNode::Kind::Close), outValue);
    if (Is(inAttribute, CFSTR("AXZoomButton")))
      return ElementValue(std::make_shared<WindowButtonNode>(mWindow, WindowButtonNode::Kind::Zoom), outValue);
    if (Is(inAttribute, CFSTR("AXChildren"))) {
      // The window's controls are no part of the window manager's lists: they come over AT-SPI.
      if (!window->process.IsValid()) return kAXErrorNoValue;
      return CopyAtspiWindowChildren(window->process.pid, QString::fromStdString(window->title),
                                     desktop->GetWindowList().ActiveWindow() == mWindow, outValue);
    }
    if (Is(inAttribute, CFSTR("AXParent"))) {
      if (!window->process.IsValid()) return kAXErrorNoValue;
      return ElementValue(MakeEwmhApplicationNode(window->process.pid), outValue);
    }
    return kAXErrorAttributeUnsupported;
  }

  AXError SetAttributeValue(CFStringRef inAttribute, CFTypeRef inValue) override {
    qvdesktop::Desktop* desktop = DesktopNow();
    if (!desktop || !desktop->GetWindowList().Window(mWindow)) return kAXErrorInvalidUIElement;
    qvdesktop::WindowActions& actions = desktop->GetWindowActions();
    if (Is(inAttribute, CFSTR("AXPosition")) || Is(inAttribute, CFSTR("AXSize"))) {
      const AXValueRef geometry = static_cast<AXValueRef>(inValue);
      CGPoint origin;
      CGSize size;
      bool ok = false;
      if (Is(inAttribute, CFSTR("AXPosition")) && AXValueGetValue(geometry, kAXValueCGPointType, &origin))
        ok = actions.MoveResize(mWindow, qvdesktop::Point{int(origin.x), int(origin.y)}, std::nullopt);
      else if (Is(inAttribute, CFSTR("AXSize")) && AXValueGetValue(geometry, kAXValueCGSizeType, &size))
        ok = actions.MoveResize(mWindow, std::nullopt, qvdesktop::Size{int(size.width), int(size.height)});
      else
        return kAXErrorIllegalArgument;
      return ok ? kAXErrorSuccess : kAXErrorCannotComplete;
    }
    const std::optional<bool> value = BooleanOf(inValue);
    if (!value) return kAXErrorIllegalArgument;
    if (Is(inAttribute, CFSTR("AXMinimized"))) {
      const bool ok = *value ? actions.Iconify(mWindow) : actions.Restore(mWindow);
      return ok ? kAXErrorSuccess : kAXErrorCannotComplete;
    }
    if (Is(inAttribute, CFSTR("AXMain")) || Is(inAttribute, CFSTR("AXFocused"))) {
      if (!*value) return kAXErrorSuccess;  // a window stops being main only when another becomes it
      // One activation request: the window manager raises the window, restores it when it is
      // minimised, and brings its application forward with it. The desktop layer sends it with
      // the time of the user's last key, the one that committed.
      actions.Activate(mWindow, kActivationTimeout, [window = mWindow](bool inConfirmed) {
        if (!inConfirmed) qCInfo(lcAccessibility) << "window" << window << "did not become active in time";
      });
      return kAXErrorSuccess;
    }
    return kAXErrorAttributeUnsupported;
  }

  AXError GetPid(pid_t* outPid) override {
    qvdesktop::Desktop* desktop = DesktopNow();
    const auto window = desktop ? desktop->GetWindowList().Window(mWindow) : std::nullopt;
    if (!window || !window->process.IsValid()) return kAXErrorInvalidUIElement;
    *outPid = window->process.pid;
    return kAXErrorSuccess;
  }
  bool IsSameElement(const ElementNode& inOther) const override {
    return static_cast<const EwmhWindowNode&>(inOther).mWindow == mWindow;
  }
  size_t HashValue() const override { return std::hash<WindowId>()(mWindow); }

 private:
  WindowId mWindow;
};

class EwmhApplicationNode : public ElementNode {
 public:
  explicit EwmhApplicationNode(pid_t inPid) : mPid(inPid) {}

  AXError CopyAttributeValue(CFStringRef inAttribute, CFTypeRef* outValue) override {
    qvdesktop::Desktop* desktop = DesktopNow();
    if (!desktop) return kAXErrorCannotComplete;
    if (Is(inAttribute, CFSTR("AXRole"))) {
      *outValue = CFSTR("AXApplication");
      return kAXErrorSuccess;
    }
    if (Is(inAttribute, CFSTR("AXWindows"))) {
      // Without a window manager that lists and closes them, windows are not to be switched.
      if (!AXAPIEnabled()) return kAXErrorAPIDisabled;
      std::vector<CFTypeRef> elements;
      for (const WindowInfo& window : WindowsOfPid(mPid)) elements.push_back(CreateElement(MakeEwmhWindowNode(window.id)));
      *outValue = CFArrayCreate(nullptr, elements.data(), CFIndex(elements.size()), &kCFTypeArrayCallBacks);
      for (CFTypeRef element : elements) CFRelease(element);
      return kAXErrorSuccess;
    }
    if (Is(inAttribute, CFSTR("AXFocusedWindow"))) {
      const WindowId active = desktop->GetWindowList().ActiveWindow();
      const auto window = desktop->GetWindowList().Window(active);
      if (!window || window->process.pid != mPid) return kAXErrorNoValue;
      return ElementValue(MakeEwmhWindowNode(active), outValue);
    }
    if (Is(inAttribute, CFSTR("AXMainWindow"))) {
      const WindowId main = MainWindowOfPid(mPid);
      if (main == qvdesktop::kNoWindow) return kAXErrorNoValue;
      return ElementValue(MakeEwmhWindowNode(main), outValue);
    }
    if (Is(inAttribute, CFSTR("AXFrontmost"))) {
      *outValue = CopyBoolean(desktop->GetApplicationList().FrontApplication().pid == mPid);
      return kAXErrorSuccess;
    }
    if (Is(inAttribute, CFSTR("AXMenuBar"))) {
      // Menus are no part of the window manager's lists: they come over AT-SPI.
      *outValue = CreateAtspiMenuBar(mPid);
      return *outValue ? kAXErrorSuccess : kAXErrorNoValue;
    }
    if (Is(inAttribute, CFSTR("AXTitle"))) {
      const auto process = desktop->GetProcessControl().Identify(mPid);
      const auto application = process ? desktop->GetApplicationList().Application(*process) : std::nullopt;
      if (!application) return kAXErrorNoValue;
      *outValue = CreateString(application->name);
      return kAXErrorSuccess;
    }
    return kAXErrorAttributeUnsupported;
  }

  AXError SetAttributeValue(CFStringRef inAttribute, CFTypeRef inValue) override {
    if (!Is(inAttribute, CFSTR("AXFrontmost"))) return kAXErrorAttributeUnsupported;
    const std::optional<bool> value = BooleanOf(inValue);
    if (!value) return kAXErrorIllegalArgument;
    if (!*value) return kAXErrorSuccess;
    qvdesktop::Desktop* desktop = DesktopNow();
    const auto process = desktop ? desktop->GetProcessControl().Identify(mPid) : std::nullopt;
    if (!process) return kAXErrorInvalidUIElement;
    desktop->GetApplicationList().Activate(*process, true, kActivationTimeout, [](bool) {});
    return kAXErrorSuccess;
  }

  AXError GetPid(pid_t* outPid) override {
    *outPid = mPid;
    return kAXErrorSuccess;
  }
  bool IsSameElement(const ElementNode& inOther) const override {
    return static_cast<const EwmhApplicationNode&>(inOther).mPid == mPid;
  }
  size_t HashValue() const override { return std::hash<pid_t>()(mPid); }

 private:
  pid_t mPid;
};

}  // namespace

std::shared_ptr<ElementNode> MakeEwmhApplicationNode(pid_t inPid) { return std::make_shared<EwmhApplicationNode>(inPid); }
std::shared_ptr<ElementNode> MakeEwmhWindowNode(WindowId inWindow) { return std::make_shared<EwmhWindowNode>(inWindow); }

WindowId WindowOfElement(AXUIElementRef inElement) {
  auto* node = dynamic_cast<EwmhWindowNode*>(NodeOf(inElement));
  return node ? node->Window() : qvdesktop::kNoWindow;
}

CFStringRef SubroleOfWindowType(qvdesktop::WindowType inType) {
  using qvdesktop::WindowType;
  switch (inType) {
    case WindowType::Normal: return CFSTR("AXStandardWindow");
    case WindowType::Dialog: return CFSTR("AXDialog");
    case WindowType::Utility: return CFSTR("AXFloatingWindow");
    case WindowType::Toolbar: return CFSTR("AXToolbarWindow");
    case WindowType::Menu: return CFSTR("AXMenuWindow");
    case WindowType::Splash: return CFSTR("AXSplashWindow");
    case WindowType::Dock: return CFSTR("AXDockWindow");
    case WindowType::Desktop: return CFSTR("AXDesktopWindow");
    case WindowType::Notification: return CFSTR("AXNotificationWindow");
    case WindowType::Other: break;
  }
  return CFSTR("AXUnknown");
}

}  // namespace qvax
