// Commands to the music player and to the movie player, each a desktop media player driven over
// MPRIS: the player the preferences name for that role, else the first that runs. A command
// names its entry in the class's table; its argument is a text (a track, a playlist) or a
// number (a volume, a rating, steps).
#pragma once

#include "Actions/HBaseAction.h"
#include "CFMethods/CFContainer.h"

struct HPlayerCommand;

class HPlayerControlAction : public HBaseAction {
 public:
  HPlayerControlAction(const HPlayerCommand* inTable, SInt32 inCount, SInt32 inCommand);
  HPlayerControlAction(const HPlayerControlAction& inOther);

  void SaveToDictionary(CFMutableDictionaryRef outDictionary) const override;
  // "Command" must name an entry of the table: XException "value >= 0" (-123) otherwise.
  void LoadFromDictionary(CFDictionaryRef inDictionary) override;
  XIcon GetIcon() const override;
  CFStringRef GetTitle() const override;
  CFStringRef GetSubtypeTitleNS() const override;
  // Sent to the player without waiting; a missing player is logged. 10 seconds either way.
  float DoAction() override;

  SInt32 GetCommand() const { return mCommand; }
  void SetCommand(SInt32 inCommand) { mCommand = inCommand; }
  CFStringRef GetArgument() const { return mArgument.Get(); }
  void SetArgument(CFStringRef inArgument);

  // The rating as stars: a black star for each two tenths, a half for an odd tenth, filled up
  // with white stars to five when asked; "0" for no star unless filled.
  static CFStringRef CreateRatingStars(SInt32 inRating, bool inFill);

 protected:
  // Which player role the preferences name the player of.
  virtual bool IsMoviePlayer() const = 0;

 private:
  const HPlayerCommand& Entry() const;

  const HPlayerCommand* mTable;
  SInt32 mCount;
  SInt32 mCommand;
  CFCS mArgument;
};

class AiTunesControl : public HPlayerControlAction {
 public:
  enum : SInt32 { kPlayPause = 0, kSetVolume = 13, kSetRating = 16 };
  AiTunesControl();
  HBaseAction* Clone() const override { return new AiTunesControl(*this); }
  HBaseAction* CreateNew() const override { return new AiTunesControl; }
  SInt32 GetActionType() const override { return hkaiTunesControl; }

 protected:
  bool IsMoviePlayer() const override { return false; }
};

class AQuickTimePlayerControl : public HPlayerControlAction {
 public:
  enum : SInt32 { kPlay = 0, kPlayPause = 1, kSetVolume = 7 };
  AQuickTimePlayerControl();
  HBaseAction* Clone() const override { return new AQuickTimePlayerControl(*this); }
  HBaseAction* CreateNew() const override { return new AQuickTimePlayerControl; }
  SInt32 GetActionType() const override { return hkaQuickTimePlayerControl; }

 protected:
  bool IsMoviePlayer() const override { return true; }
};
