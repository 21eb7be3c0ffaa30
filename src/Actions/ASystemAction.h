// One of twelve machine-wide commands: suspend, reboot, power off, log out, start the screen
// saver, eject an optical disc (or open empty trays), mute, raise or lower the volume, raise or
// lower the brightness, and the bell.
#pragma once

#include "Actions/HBaseAction.h"

class ASystemAction : public HBaseAction {
 public:
  enum : SInt32 {
    kSleep = 0,
    kRestart = 1,
    kShutdown = 2,
    kLogOut = 3,
    kActivateScreenSaver = 4,
    kOpenCloseCDROM = 5,
    kMuteVolume = 6,
    kIncreaseVolume = 7,
    kDecreaseVolume = 8,
    kIncreaseBrightness = 9,
    kDecreaseBrightness = 10,
    kSystemBeep = 11,
  };

  void SaveToDictionary(CFMutableDictionaryRef outDictionary) const override;
  // "SystemAction" by exact name; anything else is the bell.
  void LoadFromDictionary(CFDictionaryRef inDictionary) override;
  HBaseAction* Clone() const override { return new ASystemAction(*this); }
  HBaseAction* CreateNew() const override { return new ASystemAction; }
  SInt32 GetActionType() const override { return hkaSystemAction; }
  CFStringRef GetTitle() const override;
  CFStringRef GetSubtypeTitleNS() const override;
  XIcon GetDisplayIcon() const override;
  // Power, session, screen saver and eject through their bus services, volume and mute through
  // the sound server, brightness through logind. A command whose service does not answer is
  // logged with the reason and saves nothing.
  float DoAction() override;

  SInt32 GetSystemAction() const { return mSystemAction; }
  void SetSystemAction(SInt32 inAction) { mSystemAction = inAction; }

 private:
  SInt32 mSystemAction = kSystemBeep;
};
