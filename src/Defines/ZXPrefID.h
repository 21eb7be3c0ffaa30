// Names of settings: a PrefID is a preference domain and a key. The constant ones are shared by
// every reader and writer of a setting; the dynamic ones build their key at run time and own it.
#pragma once

#include "CoreFoundation/CFBase.h"
#include "CoreFoundation/CFString.h"

// The engine's settings, including everything the editor writes for the engine.
inline const CFStringRef kEnginePreferencesDomain = CFSTR("com.velmont.quorvane.engine");
// The editor's settings and the web-server settings.
inline const CFStringRef kEditorPreferencesDomain = CFSTR("com.velmont.quorvane.editor");

struct PrefID {
  CFStringRef app;
  CFStringRef key;
};

// A PrefID that holds its own copy of a key made at run time (the switchers' window-key sets),
// released when it goes.
class DynamicPrefID : public PrefID {
 public:
  DynamicPrefID(CFStringRef inApp, CFStringRef inKey);
  virtual ~DynamicPrefID();
  DynamicPrefID(const DynamicPrefID&) = delete;
  DynamicPrefID& operator=(const DynamicPrefID&) = delete;

 protected:
  // Takes over a key the subclass created.
  struct AdoptKey {};
  DynamicPrefID(CFStringRef inApp, CFStringRef inCreatedKey, AdoptKey);
};

// Where a macro group's palette was: "WindowPosition-<name>" in the engine domain, the name
// being the group's unique identifier.
class WindowPositionPrefID : public DynamicPrefID {
 public:
  explicit WindowPositionPrefID(CFStringRef inName);
};
