// A macro group as far as its macros need it: it owns them, keyed by serial number, and has a
// name. Application targeting, activation modes and the lookups across macros come with the
// group's own work.
#pragma once

#include "Macros/MMacroSerializedObject.h"
#include "XCAF/XSerialMap.h"

class MMacro;

class MMacroGroup : public MMacroSerializedObject {
 public:
  MMacroGroup();
  // Deletes its macros.
  ~MMacroGroup() override;

  CFStringRef GetName() const override;
  void SetName(CFStringRef inName) override;
  // The folder icon.
  XIcon GetIcon() const override;
  bool IsEnabled() const override { return mIsActive; }

  // The group takes the macro over, out of any group it was in.
  virtual void AddMacro(MMacro* inMacro);
  // The group gives the macro up without deleting it.
  virtual void RemoveMacro(MMacro* inMacro);
  MMacro* GetMacroBySerial(UInt32 inSerial) const;
  void DeleteAllMacros();

 private:
  CFCS mName;
  bool mIsActive;
  XSerialMap<UInt32, MMacro*> mMacros;
};
