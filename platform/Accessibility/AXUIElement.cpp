#include "Accessibility/AXUIElement.h"

#include <typeinfo>
#include <utility>

#include "Accessibility/AXElementNode.h"
#include "Accessibility/EwmhElements.h"
#include "CoreFoundation/internal/CFRuntime.h"
#include "desktop/Desktop.h"

namespace {

// Distinct from the CoreFoundation layer's own type identifiers.
constexpr CFTypeID kTypeIDAXUIElement = 64;

class ElementObject : public qvcf::Object {
 public:
  explicit ElementObject(std::shared_ptr<qvax::ElementNode> inNode)
      : Object(kTypeIDAXUIElement), mNode(std::move(inNode)) {}

  bool Equal(const Object& inOther) const override {
    const auto& other = static_cast<const ElementObject&>(inOther);
    if (mNode == other.mNode) return true;
    const qvax::ElementNode& a = *mNode;
    const qvax::ElementNode& b = *other.mNode;
    return typeid(a) == typeid(b) && a.IsSameElement(b);
  }
  CFHashCode Hash() const override { return mNode->HashValue(); }
  qvax::ElementNode& Node() const { return *mNode; }

 private:
  std::shared_ptr<qvax::ElementNode> mNode;
};

qvax::ApplicationNodeMaker& ApplicationMaker() {
  static qvax::ApplicationNodeMaker maker;
  return maker;
}

}  // namespace

namespace qvax {

ApplicationNodeMaker SetApplicationNodeMaker(ApplicationNodeMaker inMaker) {
  return std::exchange(ApplicationMaker(), std::move(inMaker));
}

AXUIElementRef CreateElement(std::shared_ptr<ElementNode> inNode) {
  if (!inNode) return nullptr;
  return qvcf::ToRef<AXUIElementRef>(new ElementObject(std::move(inNode)));
}

ElementNode* NodeOf(AXUIElementRef inElement) {
  if (!qvcf::IsType(inElement, kTypeIDAXUIElement)) return nullptr;
  return &qvcf::As<ElementObject>(inElement)->Node();
}

}  // namespace qvax

CFTypeID AXUIElementGetTypeID() { return kTypeIDAXUIElement; }

AXUIElementRef AXUIElementCreateApplication(pid_t inPid) {
  if (inPid <= 0) return nullptr;
  if (const qvax::ApplicationNodeMaker& maker = ApplicationMaker()) return qvax::CreateElement(maker(inPid));
  return qvax::CreateElement(qvax::MakeEwmhApplicationNode(inPid));
}

AXError AXUIElementCopyAttributeValue(AXUIElementRef inElement, CFStringRef inAttribute, CFTypeRef* outValue) {
  if (!outValue || !inAttribute) return kAXErrorIllegalArgument;
  *outValue = nullptr;
  qvax::ElementNode* node = qvax::NodeOf(inElement);
  if (!node) return kAXErrorIllegalArgument;
  const AXError error = node->CopyAttributeValue(inAttribute, outValue);
  if (error != kAXErrorSuccess && *outValue) {
    CFRelease(*outValue);
    *outValue = nullptr;
  }
  return error;
}

AXError AXUIElementSetAttributeValue(AXUIElementRef inElement, CFStringRef inAttribute, CFTypeRef inValue) {
  qvax::ElementNode* node = qvax::NodeOf(inElement);
  if (!node || !inAttribute || !inValue) return kAXErrorIllegalArgument;
  return node->SetAttributeValue(inAttribute, inValue);
}

AXError AXUIElementPerformAction(AXUIElementRef inElement, CFStringRef inAction) {
  qvax::ElementNode* node = qvax::NodeOf(inElement);
  if (!node || !inAction) return kAXErrorIllegalArgument;
  return node->PerformAction(inAction);
}

AXError AXUIElementGetPid(AXUIElementRef inElement, pid_t* outPid) {
  qvax::ElementNode* node = qvax::NodeOf(inElement);
  if (!node || !outPid) return kAXErrorIllegalArgument;
  return node->GetPid(outPid);
}

Boolean AXAPIEnabled() {
  qvdesktop::Desktop* desktop = qvdesktop::CurrentDesktop();
  return desktop && desktop->IsConnected() && desktop->GetWindowList().ManagesClientWindows();
}
