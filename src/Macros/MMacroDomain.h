// The one object that holds every macro group of the running engine. It follows the front
// application so that exactly the groups that target it are registered, finds groups and macros
// by name, UID or serial number, and produces the macro lists of the scripting commands and the
// web interface. It also holds the named clipboards, which live as long as it does.
#pragma once

#include <vector>

#include "CFMethods/CFContainer.h"
#include "XCAF/CSClipboardDomain.h"
#include "XCAF/XRunningApplicationsList.h"
#include "XCAF/XSerialMap.h"

class MMacro;
class MMacroGroup;
class XApplicationIdentifier;

class MMacroDomain : public HandleFrontAppChangedReceiver {
 public:
  // One per process: a second throws XException "gMacroDomain == NULL" (code -123) and leaves
  // the first as it is. Registers the groups for the current front application.
  MMacroDomain();
  // Deletes every group and its macros.
  ~MMacroDomain() override;

  void HandleFrontAppChanged(const ProcessSerialNumber& inNewFront, const ProcessSerialNumber& inPreviousFront) override;

  MMacroGroup* GetGroupBySerial(UInt32 inSerial) const;
  // The domain takes the group over.
  void AddGroup(MMacroGroup* inGroup);
  // In ascending serial order, which is the order the groups were made in.
  void ForEachGroup(void (*inCallback)(const UInt32& inSerial, MMacroGroup* const& inGroup, void* inContext),
                    void* inContext) const;
  void DeleteAllGroups();

  // The first group whose name is exactly the name (letter case counts).
  bool FindGroupNamed(CFStringRef inName, MMacroGroup*& outGroup) const;
  // That group, or a new one of that name for all applications.
  MMacroGroup* GetOrCreateGroupNamed(CFStringRef inName);
  MMacroGroup* GetSwitcherGroup();
  MMacroGroup* GetDefaultGroup();

  // Over every macro, registered or not; the first group that has it.
  MMacro* FindMacroByUID(CFStringRef inUID) const;
  // The registered macros whose name or UID is the text (ignoring case): how many, and the first
  // (in the group made first).
  void FindMacros(CFStringRef inText, UInt32& outCount, MMacro*& outFirst) const;
  // Runs every such macro; the number run.
  UInt32 ExecuteMacrosByName(CFStringRef inText) const;

  // Unregisters every group whose target does not match, then registers every group whose
  // target does, and announces ZX_AdjustedMacrosForApp: a hot key that moves from one group to
  // another is free again before the second claims it.
  void AdjustMacrosForApp(const XApplicationIdentifier& inApplication);
  void ResyncAllGroups();

  // A new array the caller releases: one dictionary per group that has entries of the kind
  // ("sort", "name", "macros"), sorted by name.
  CFMutableArrayRef CopyMacroList(UInt32 inKind) const;

 private:
  std::vector<MMacroGroup*> Groups() const;

  XSerialMap<UInt32, MMacroGroup*> mGroups;
  CSClipboardDomain mClipboards;
};

// The domain, or NULL while none exists.
MMacroDomain* GetMacroDomain();

// Makes the engine's macros afresh: deletes every group, reads the switcher definitions again,
// builds the switcher macros and creates the default group. The caller then registers them
// (ResyncAllGroups, AdjustMacrosForApp).
void RebuildMacroDomain();
// The program switcher, the window switcher and the application launcher in the switcher
// group, each with its action, its hot key and a status-menu trigger.
void BuildSwitcherMacros(MMacroDomain& ioDomain);
