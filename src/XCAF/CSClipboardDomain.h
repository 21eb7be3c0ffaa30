// The named clipboards of the engine, in display order, held in memory only: the macro domain
// holds the one domain as a member, so they live as long as the macros and are lost at quit. It
// starts with the default clipboard and answers the load request ZX_LoadClipData.
//
// The domain owns its clipboards: Append stores a copy, RemoveAt and Reset delete them. Every
// pointer it hands out stays valid until that clipboard is removed or the domain reset, so a
// caller that must outlive either keeps the identifier and looks it up again (FindByUID).
#pragma once

#include "CFMethods/CFContainer.h"
#include "XCAF/CSClipboardDataSet.h"
#include "XCAF/XCFArray.h"
#include "XCAF/XNotificationCenter.h"

class CSClipboardDomain : public XNotificationCenter {
 public:
  // Becomes the process-wide domain, holding the default clipboard.
  CSClipboardDomain();
  CSClipboardDomain(const CSClipboardDomain&) = delete;
  CSClipboardDomain& operator=(const CSClipboardDomain&) = delete;
  // The domain it replaced becomes the process-wide one again: a second macro domain, which is
  // refused, leaves the first one's clipboards in place.
  ~CSClipboardDomain() override;

  // The process-wide domain, or NULL while none exists; callers never delete it.
  static CSClipboardDomain* GetDomain();

  CFIndex GetCount() const;
  // No bounds check: callers stay below the count.
  CSClipboardDataSet* GetAt(CFIndex inIndex);
  // -1 when no element is that very object.
  CFIndex IndexOf(const CSClipboardDataSet* inDataSet);
  // Stores a copy; the caller keeps what it passed. With a source, NoteChanged(source).
  void Append(const CSClipboardDataSet& inDataSet, CFStringRef inSource);
  void RemoveAt(CFIndex inIndex);
  // The change hook: "DefaultCreate" or "EngineAction". It does nothing; whoever shows the
  // clipboards refreshes itself.
  void NoteChanged(CFStringRef inSource);
  // Only the default clipboard again, with a new identifier.
  void Reset();
  // The first clipboard whose name (or identifier) equals the text exactly, or NULL.
  CSClipboardDataSet* FindByName(CFStringRef inName);
  CSClipboardDataSet* FindByUID(CFStringRef inUID);

  // The name of the clipboard with that identifier, or NULL. The caller releases it.
  static CFStringRef CopyNameOfUID(CFStringRef inUID);
  // The name of the clipboard with that identifier, else the localised "DefaultClipboardName".
  static CFStringRef CopyDisplayNameOfUID(CFStringRef inUID);
  // Resolves an action's reference: true when it fell back to the default clipboard.
  static bool ResolveClipboardReference(CFContainer<CFStringRef>& ioUID, CFContainer<CFStringRef>& ioName);
  // Reads "Name" (the identifier) and "RedundandDisplayName" and resolves them.
  static bool ReadClipboardReference(CFDictionaryRef inDictionary, CFContainer<CFStringRef>& outUID,
                                     CFContainer<CFStringRef>& outName);

  void HandleNotification(CFStringRef inName, CFDictionaryRef inUserInfo) override;

 private:
  XCFArray<CSClipboardDataSet*> mClipArray;
  CSClipboardDomain* mPrevious;
};
