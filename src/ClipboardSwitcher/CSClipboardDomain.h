// The named clipboards of the engine, held in memory only. The macro domain holds the one
// domain as a member, so that the clipboards live as long as the macros; the clipboards
// themselves come with the clipboard switcher.
#pragma once

class CSClipboardDomain {
 public:
  // Becomes the process-wide domain.
  CSClipboardDomain();
  CSClipboardDomain(const CSClipboardDomain&) = delete;
  CSClipboardDomain& operator=(const CSClipboardDomain&) = delete;
  // The domain it replaced becomes the process-wide one again: a second macro domain, which is
  // refused, leaves the first one's clipboards in place.
  ~CSClipboardDomain();

  // The process-wide domain, or NULL while none exists; callers never delete it.
  static CSClipboardDomain* GetDomain();

 private:
  CSClipboardDomain* mPrevious;
};
