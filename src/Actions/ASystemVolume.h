// Sets the output volume of the sound server's default output to a percentage.
#pragma once

#include "Actions/HBaseAction.h"

class ASystemVolume : public HBaseAction {
 public:
  static constexpr UInt32 kDefaultVolume = 50;

  void SaveToDictionary(CFMutableDictionaryRef outDictionary) const override;
  // "Volume" from 0 to 4294967295; missing or outside: 50.
  void LoadFromDictionary(CFDictionaryRef inDictionary) override;
  HBaseAction* Clone() const override { return new ASystemVolume(*this); }
  HBaseAction* CreateNew() const override { return new ASystemVolume; }
  SInt32 GetActionType() const override { return hkaSystemVolume; }
  CFStringRef GetTitle() const override;
  // A volume above 100 % is full volume. 10 seconds once set; none, with the reason logged,
  // when the sound server does not answer or refuses.
  float DoAction() override;

  UInt32 GetVolume() const { return mVolume; }
  void SetVolume(UInt32 inVolume) { mVolume = inVolume; }

 private:
  UInt32 mVolume = kDefaultVolume;
};
