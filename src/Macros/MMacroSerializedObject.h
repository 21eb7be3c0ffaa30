// What macros and macro groups share: a serial number from one process-wide counter, and a
// unique identifier (an upper-case UUID string) that no two live objects share.
#pragma once

#include "CoreFoundation/CFBase.h"
#include "CFMethods/CFContainer.h"
#include "CoreFoundation/CFString.h"
#include "XCAF/XIcon.h"

class MMacroSerializedObject {
 public:
  MMacroSerializedObject();
  MMacroSerializedObject(const MMacroSerializedObject&) = delete;
  MMacroSerializedObject& operator=(const MMacroSerializedObject&) = delete;
  virtual ~MMacroSerializedObject();

  // The display name, a new string the caller releases.
  virtual CFStringRef GetName() const = 0;
  virtual void SetName(CFStringRef inName) = 0;
  virtual XIcon GetIcon() const = 0;
  // A copy of the UID, which the caller releases.
  virtual CFStringRef GetUID() const;
  virtual CFStringRef GetUIDNS() const;
  virtual void NewUID();
  virtual void SetUID(CFStringRef inUID);
  virtual bool IsEnabled() const = 0;
  // Case-insensitive comparisons of the whole name or UID.
  virtual bool MatchName(CFStringRef inMatch) const;
  virtual bool MatchUID(CFStringRef inMatch) const;
  virtual bool Match(CFStringRef inMatch) const;

  UInt32 GetSerial() const { return mSerial; }

  // Whether a live object holds the UID (exact, case-sensitive comparison).
  static bool UIDInUse(CFStringRef inUID);

 protected:
  // How macros and groups take a name: the own name is cleared, and a copy of the new one kept
  // only when it is not empty and differs (exactly) from the name the object would show
  // without it and from the localised untitled text.
  void SetOwnName(CFCS& ioOwnName, CFStringRef inName, CFStringRef inUntitledKey);

 private:
  UInt32 mSerial;
  CFCS mUID;
};
