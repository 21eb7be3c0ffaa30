// The running totals of the seconds that executed actions saved the user, kept in the engine's
// preferences: saved within ten seconds of a change, at most every ten seconds, and announced
// to the editor with ZX_TimeSavedUpdated.
#pragma once

#include "XCAF/XEventLoopTimer.h"

// Adds to both totals; the holder comes into being on the first call.
void AddTimeSaved(float inSeconds);

class TimeSavedHolder : public XEventLoopTimer {
 public:
  // Saves and announces at once when the holder exists (the engine's termination).
  static void SaveNow();
  // Saves and deletes the holder, so that the next AddTimeSaved reads the totals afresh.
  static void DeleteForTesting();

  void Fire() override { HandleTimerEvent(); }
  virtual void HandleTimerEvent();
  ~TimeSavedHolder() override;

 private:
  friend void AddTimeSaved(float inSeconds);
  TimeSavedHolder();
  void Add(float inSeconds);
  void Save();

  float mTimeSaved;
  float mTimeSavedV4;
  bool mDirty;
  bool mArmed;  // the timer will fire
};
