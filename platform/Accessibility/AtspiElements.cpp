#include "Accessibility/AtspiElements.h"

#include <QDBusArgument>
#include <QDBusObjectPath>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "Accessibility/AtspiConnection.h"
#include "Accessibility/KeyBindingText.h"
#include "CoreFoundation/CFQt.h"

namespace qvax {
namespace {

constexpr const char* kAccessible = "org.a11y.atspi.Accessible";
constexpr const char* kAction = "org.a11y.atspi.Action";
// How far below an application its menu bar is looked for, and how many objects at most.
constexpr int kMenuBarDepth = 4;
constexpr int kMenuBarSearchLimit = 200;

std::vector<AtspiReference> ChildrenOf(const AtspiReference& inObject) {
  std::vector<AtspiReference> children;
  const QDBusMessage reply = AtspiCall(inObject, kAccessible, "GetChildren");
  if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return children;
  const QDBusArgument argument = reply.arguments().first().value<QDBusArgument>();
  if (argument.currentType() != QDBusArgument::ArrayType) return children;
  argument.beginArray();
  while (!argument.atEnd()) {
    AtspiReference child;
    QDBusObjectPath path;
    argument.beginStructure();
    argument >> child.service >> path;
    argument.endStructure();
    child.path = path.path();
    if (!child.IsNull()) children.push_back(child);
  }
  argument.endArray();
  return children;
}

QString RoleNameOf(const AtspiReference& inObject) {
  const QDBusMessage reply = AtspiCall(inObject, kAccessible, "GetRoleName");
  return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty() ? reply.arguments().first().toString()
                                                                                    : QString();
}

std::optional<AtspiReference> ParentOf(const AtspiReference& inObject) {
  auto parent = ReferenceOf(AtspiProperty(inObject, kAccessible, "Parent"));
  if (!parent || parent->IsNull()) return std::nullopt;
  return parent;
}

// Bits of the state set (org.a11y.atspi.Accessible.GetState: two 32-bit words).
constexpr int kStateActive = 1;
constexpr int kStateEnabled = 8;
constexpr int kStateSensitive = 24;

std::optional<std::vector<uint>> StatesOf(const AtspiReference& inObject) {
  const QDBusMessage reply = AtspiCall(inObject, kAccessible, "GetState");
  if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return std::nullopt;
  const QDBusArgument argument = reply.arguments().first().value<QDBusArgument>();
  if (argument.currentType() != QDBusArgument::ArrayType) return std::nullopt;
  std::vector<uint> words;
  argument.beginArray();
  while (!argument.atEnd()) {
    uint word = 0;
    argument >> word;
    words.push_back(word);
  }
  argument.endArray();
  return words;
}

bool HasState(const std::vector<uint>& inWords, int inState) {
  const size_t word = size_t(inState / 32);
  return word < inWords.size() && (inWords[word] & (1u << (inState % 32))) != 0;
}

bool IsWindowRole(const QString& inRole) { return inRole == "frame" || inRole == "window" || inRole == "dialog"; }

bool IsItemRole(const QString& inRole) {
  return inRole == "menu item" || inRole == "check menu item" || inRole == "radio menu item" ||
         inRole == "tearoff menu item";
}

CFTypeRef CopyText(const QString& inText) { return CFStringCreateWithQString(inText); }

class AtspiNode : public ElementNode {
 public:
  // A container stands for the menu below a named menu (GTK's shape), which the toolkit does not
  // give as an object of its own.
  AtspiNode(AtspiReference inObject, bool inContainer) : mObject(std::move(inObject)), mContainer(inContainer) {}

  AXError CopyAttributeValue(CFStringRef inAttribute, CFTypeRef* outValue) override {
    const QString name = QStringFromCFString(inAttribute);
    const QString role = Role();
    if (role.isEmpty()) return kAXErrorInvalidUIElement;
    if (name == "AXRole") {
      *outValue = CopyText(AXRole(role));
      return kAXErrorSuccess;
    }
    if (name == "AXChildren") return CopyChildren(role, outValue);
    if (name == "AXParent") return CopyParent(outValue);
    if (mContainer) return kAXErrorAttributeUnsupported;
    if (name == "AXEnabled") {
      // Toolkits take both states away from a control that cannot be used; either missing
      // leaves it unusable.
      const std::optional<std::vector<uint>> states = StatesOf(mObject);
      if (!states) return kAXErrorCannotComplete;
      const bool enabled = HasState(*states, kStateEnabled) && HasState(*states, kStateSensitive);
      *outValue = CFRetain(enabled ? kCFBooleanTrue : kCFBooleanFalse);
      return kAXErrorSuccess;
    }
    if (name == "AXTitle" || name == "AXDescription") {
      const QString title = AtspiProperty(mObject, kAccessible, "Name").toString();
      const QString description = AtspiProperty(mObject, kAccessible, "Description").toString();
      if (name == "AXDescription") {
        if (description.isEmpty()) return kAXErrorNoValue;
        *outValue = CopyText(description);
        return kAXErrorSuccess;
      }
      // An item shown only as an image names itself by its description alone: it has no title.
      if (title.isEmpty() && !description.isEmpty()) return kAXErrorNoValue;
      *outValue = CopyText(title);
      return kAXErrorSuccess;
    }
    if (name == "AXMenuItemCmdChar" || name == "AXMenuItemCmdModifiers") {
      const std::optional<MenuKeyEquivalent> key = KeyEquivalent();
      // Only a key that types one character has a character; F5 or Delete have none here.
      if (!key || key->character.size() != 1) return kAXErrorNoValue;
      if (name == "AXMenuItemCmdChar") {
        *outValue = CopyText(key->character);
      } else {
        const long long mask = key->modifiers;
        *outValue = CFNumberCreate(nullptr, kCFNumberLongLongType, &mask);
      }
      return kAXErrorSuccess;
    }
    return kAXErrorAttributeUnsupported;
  }

  AXError PerformAction(CFStringRef inAction) override {
    // A press on a control, a pick on a menu item: both are the object's first action.
    const QString action = QStringFromCFString(inAction);
    if (mContainer || (action != "AXPress" && action != "AXPick")) return kAXErrorActionUnsupported;
    const QDBusMessage reply = AtspiCall(mObject, kAction, "DoAction", {0});
    if (reply.type() != QDBusMessage::ReplyMessage) return kAXErrorCannotComplete;
    return !reply.arguments().isEmpty() && reply.arguments().first().toBool() ? kAXErrorSuccess : kAXErrorCannotComplete;
  }

  AXError GetPid(pid_t* outPid) override {
    const int pid = PidOfService(mObject.service);
    if (pid <= 0) return kAXErrorCannotComplete;
    *outPid = pid;
    return kAXErrorSuccess;
  }
  bool IsSameElement(const ElementNode& inOther) const override {
    const auto& other = static_cast<const AtspiNode&>(inOther);
    return other.mObject == mObject && other.mContainer == mContainer;
  }
  size_t HashValue() const override { return std::hash<QString>()(mObject.path) ^ size_t(mContainer); }

 private:
  QString Role() {
    if (!mRole) mRole = RoleNameOf(mObject);
    return *mRole;
  }
  QString ParentRole() {
    if (!mParentRole) {
      const auto parent = ParentOf(mObject);
      mParentRole = parent ? RoleNameOf(*parent) : QString();
    }
    return *mParentRole;
  }
  // A named menu that hangs below the menu bar or another menu: it stands for an item and the
  // menu below it.
  bool IsNamedMenu(const QString& inRole) {
    return inRole == "menu" && (ParentRole() == "menu bar" || ParentRole() == "menu");
  }
  QString AXRole(const QString& inRole) {
    if (mContainer) return "AXMenu";
    if (inRole == "menu bar") return "AXMenuBar";
    if (IsItemRole(inRole) || IsNamedMenu(inRole)) return ParentRole() == "menu bar" ? "AXMenuBarItem" : "AXMenuItem";
    if (inRole == "menu" || inRole == "popup menu") return "AXMenu";
    if (inRole == "application") return "AXApplication";
    if (IsWindowRole(inRole)) return "AXWindow";
    if (inRole == "push button" || inRole == "button") return "AXButton";
    if (inRole == "radio button") return "AXRadioButton";
    // A toggle button holds a checked state as a check box does.
    if (inRole == "check box" || inRole == "toggle button") return "AXCheckBox";
    return "AXUnknown";
  }
  AXError CopyChildren(const QString& inRole, CFTypeRef* outValue) {
    std::vector<CFTypeRef> elements;
    if (!mContainer && IsNamedMenu(inRole)) {
      elements.push_back(CreateElement(std::make_shared<AtspiNode>(mObject, true)));
    } else {
      for (const AtspiReference& child : ChildrenOf(mObject))
        elements.push_back(CreateElement(std::make_shared<AtspiNode>(child, false)));
    }
    *outValue = CFArrayCreate(nullptr, elements.data(), CFIndex(elements.size()), &kCFTypeArrayCallBacks);
    for (CFTypeRef element : elements) CFRelease(element);
    return kAXErrorSuccess;
  }
  AXError CopyParent(CFTypeRef* outValue) {
    if (mContainer) {
      *outValue = CreateElement(std::make_shared<AtspiNode>(mObject, false));
      return kAXErrorSuccess;
    }
    const auto parent = ParentOf(mObject);
    if (!parent) return kAXErrorNoValue;
    // The parent is a named menu: this hangs in the menu it stands for.
    auto parentNode = std::make_shared<AtspiNode>(*parent, false);
    const QString parentRole = parentNode->Role();
    const bool inContainer = parentNode->IsNamedMenu(parentRole);
    *outValue = CreateElement(inContainer ? std::make_shared<AtspiNode>(*parent, true) : parentNode);
    return kAXErrorSuccess;
  }
  std::optional<MenuKeyEquivalent> KeyEquivalent() {
    const QDBusMessage reply = AtspiCall(mObject, kAction, "GetKeyBinding", {0});
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return std::nullopt;
    return ParseKeyBinding(reply.arguments().first().toString());
  }

  AtspiReference mObject;
  bool mContainer;
  std::optional<QString> mRole;
  std::optional<QString> mParentRole;
};

// The applications on the accessibility bus that the process with that pid owns.
std::vector<AtspiReference> ApplicationsOfPid(pid_t inPid) {
  std::vector<AtspiReference> applications;
  if (inPid <= 0 || !AtspiBus()) return applications;
  const AtspiReference root{"org.a11y.atspi.Registry", "/org/a11y/atspi/accessible/root"};
  for (const AtspiReference& application : ChildrenOf(root))
    if (PidOfService(application.service) == inPid) applications.push_back(application);
  return applications;
}

}  // namespace

AXError CopyAtspiWindowChildren(pid_t inPid, const QString& inTitle, bool inActive, CFTypeRef* outValue) {
  // The window manager's window and the toolkit's top-level object share no identifier: it is
  // the one of that title, the active one among several of that title when the window is
  // active, or the application's only top-level object.
  std::optional<AtspiReference> best;
  int bestScore = 0;
  int frames = 0;
  std::optional<AtspiReference> onlyFrame;
  for (const AtspiReference& application : ApplicationsOfPid(inPid)) {
    // Each child of an application is one of its top-level windows, whatever its role (a plain
    // widget window is a "filler" to Qt).
    for (const AtspiReference& frame : ChildrenOf(application)) {
      ++frames;
      onlyFrame = frame;
      int score = AtspiProperty(frame, kAccessible, "Name").toString() == inTitle ? 2 : 0;
      if (inActive) {
        const std::optional<std::vector<uint>> states = StatesOf(frame);
        if (states && HasState(*states, kStateActive)) score += 1;
      }
      if (score > bestScore) {
        best = frame;
        bestScore = score;
      }
    }
  }
  if (!best && frames == 1) best = onlyFrame;
  if (!best) return kAXErrorNoValue;
  AtspiNode frame(*best, false);
  return frame.CopyAttributeValue(CFSTR("AXChildren"), outValue);
}

AXUIElementRef CreateAtspiMenuBar(pid_t inPid) {
  for (const AtspiReference& application : ApplicationsOfPid(inPid)) {
    // Breadth first: the menu bar sits in a window of the application, a level or two down.
    std::deque<std::pair<AtspiReference, int>> pending{{application, 0}};
    int visited = 0;
    while (!pending.empty() && visited++ < kMenuBarSearchLimit) {
      const auto [object, depth] = pending.front();
      pending.pop_front();
      if (depth > 0 && RoleNameOf(object) == "menu bar") return CreateElement(std::make_shared<AtspiNode>(object, false));
      if (depth < kMenuBarDepth)
        for (const AtspiReference& child : ChildrenOf(object)) pending.emplace_back(child, depth + 1);
    }
  }
  return nullptr;
}

}  // namespace qvax
