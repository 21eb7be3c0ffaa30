// What stands behind an accessibility element: one object per kind of element, shared by every
// reference made for it. The desktop's applications and windows are the layer's own kinds;
// tests make their own trees of elements with it.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>

#include "Accessibility/AXUIElement.h"

namespace qvax {

class ElementNode {
 public:
  virtual ~ElementNode() = default;
  // On success *outValue is a new reference for the caller. kAXErrorNoValue when the element
  // has the attribute without a value now, kAXErrorAttributeUnsupported when it has no such
  // attribute, kAXErrorInvalidUIElement when the element is gone.
  virtual AXError CopyAttributeValue(CFStringRef inAttribute, CFTypeRef* outValue) = 0;
  virtual AXError SetAttributeValue(CFStringRef, CFTypeRef) { return kAXErrorAttributeUnsupported; }
  virtual AXError PerformAction(CFStringRef) { return kAXErrorActionUnsupported; }
  virtual AXError GetPid(pid_t* outPid) = 0;
  // Only asked of another node of the same dynamic type.
  virtual bool IsSameElement(const ElementNode& inOther) const { return this == &inOther; }
  virtual size_t HashValue() const { return reinterpret_cast<size_t>(this); }
};

// A new reference for the node; the caller releases it.
AXUIElementRef CreateElement(std::shared_ptr<ElementNode> inNode);
// The node behind an element, NULL for anything else.
ElementNode* NodeOf(AXUIElementRef inElement);

// CFEqual and CFHash of elements go through the nodes.

// Tests: the node AXUIElementCreateApplication makes for a pid (NULL: the desktop's own
// again). Returns the one it replaces.
using ApplicationNodeMaker = std::function<std::shared_ptr<ElementNode>(pid_t)>;
ApplicationNodeMaker SetApplicationNodeMaker(ApplicationNodeMaker inMaker);
}  // namespace qvax
