#include "Actions/APlayerControlActions.h"

#include <algorithm>
#include <string>

#include "Carbon/OSTypes.h"
#include "CFMethods/CFFunctions.h"
#include "CFMethods/XAssert.h"
#include "CoreFoundation/CFQt.h"
#include "Defines/ZXPreferenceKeys.h"
#include "SystemServices/MediaPlayers.h"
#include "XCAF/XErrorHandler.h"
#include "XCAF/XException.h"
#include "XCAF/ZXPreferences.h"

// What a command asks of the player.
enum class HPlayerOperation {
  Method,          // the player method named
  SeekSeconds,     // by the fixed seconds (negative: back)
  SeekFrames,      // by the argument's frames, forwards (seconds < 0: back)
  OpenTrack,       // the argument as a URI
  RandomTrack,     // shuffle on, then the next track
  Playlist,        // the playlist the argument names
  RandomPlaylist,  // shuffle on, then that playlist
  VolumeStep,      // by the fixed step, within 0 to 1
  SetVolume,       // the argument as a percentage
  Unsupported,     // no MPRIS counterpart (ratings)
};

struct HPlayerCommand {
  CFStringRef name;
  CFStringRef titleKey;
  CFStringRef shortTitleKey;
  const char icon[5];
  HPlayerOperation operation;
  const char* method = nullptr;
  double amount = 0;
};

namespace {

using Op = HPlayerOperation;

const HPlayerCommand kMusicCommands[] = {
    {CFSTR("PlayPause"), CFSTR("iTunesCmd_PlayPause_Title"), CFSTR("iTunesCmd_PlayPause_Title"), "iTpl", Op::Method, "PlayPause"},
    {CFSTR("Stop"), CFSTR("iTunesCmd_Stop_Title"), CFSTR("iTunesCmd_Stop_Title"), "iTst", Op::Method, "Stop"},
    {CFSTR("Rewind"), CFSTR("iTunesCmd_Rewind_Title"), CFSTR("iTunesCmd_Rewind_Title"), "iTrw", Op::SeekSeconds, nullptr, -10},
    {CFSTR("FastForward"), CFSTR("iTunesCmd_FastForward_Title"), CFSTR("iTunesCmd_FastForward_Title"), "iTff", Op::SeekSeconds,
     nullptr, 10},
    {CFSTR("Pause"), CFSTR("iTunesCmd_Pause_Title"), CFSTR("iTunesCmd_Pause_Title"), "iTpa", Op::Method, "Pause"},
    {CFSTR("NextTrack"), CFSTR("iTunesCmd_NextTrack_Title"), CFSTR("iTunesCmd_NextTrack_Title"), "iTnx", Op::Method, "Next"},
    {CFSTR("BackTrack"), CFSTR("iTunesCmd_BackTrack_Title"), CFSTR("iTunesCmd_BackTrack_Title"), "iTpv", Op::Method, "Previous"},
    {CFSTR("PlayRandomTrack"), CFSTR("iTunesCmd_PlayRandomTrack_Title"), CFSTR("iTunesCmd_PlayRandomTrack_Title"), "iTpl",
     Op::RandomTrack},
    {CFSTR("PlayNamedTrack"), CFSTR("iTunesCmd_PlayNamedTrack_TitleFormat"), CFSTR("iTunesCmd_PlayNamedTrack_Title"), "iTpl",
     Op::OpenTrack},
    {CFSTR("PlayNamedPlaylist"), CFSTR("iTunesCmd_PlayNamedPlaylist_TitleFormat"), CFSTR("iTunesCmd_PlayNamedPlaylist_Title"),
     "iTpl", Op::Playlist},
    {CFSTR("PlayRandomPlaylistTrack"), CFSTR("iTunesCmd_PlayRandomPlaylistTrack_TitleFormat"),
     CFSTR("iTunesCmd_PlayRandomPlaylistTrack_Title"), "iTpl", Op::RandomPlaylist},
    {CFSTR("IncreaseVolume"), CFSTR("iTunesCmd_IncreaseVolume_Title"), CFSTR("iTunesCmd_IncreaseVolume_ShortTitle"), "SnOn",
     Op::VolumeStep, nullptr, 0.1},
    {CFSTR("DecreaseVolume"), CFSTR("iTunesCmd_DecreaseVolume_Title"), CFSTR("iTunesCmd_DecreaseVolume_ShortTitle"), "SnOn",
     Op::VolumeStep, nullptr, -0.1},
    {CFSTR("SetVolume"), CFSTR("iTunesCmd_SetVolume_TitleFormat"), CFSTR("iTunesCmd_SetVolume_Title"), "SnOn", Op::SetVolume},
    {CFSTR("IncreaseRating"), CFSTR("iTunesCmd_IncreaseRating_Title"), CFSTR("iTunesCmd_IncreaseRating_Title"), "Star",
     Op::Unsupported},
    {CFSTR("DecreaseRating"), CFSTR("iTunesCmd_DecreaseRating_Title"), CFSTR("iTunesCmd_DecreaseRating_Title"), "Star",
     Op::Unsupported},
    {CFSTR("SetRating"), CFSTR("iTunesCmd_SetRating_TitleFormat"), CFSTR("iTunesCmd_SetRating_Title"), "Star", Op::Unsupported},
};

// A frame at 30 frames a second.
constexpr double kFrameSeconds = 1.0 / 30.0;

const HPlayerCommand kMovieCommands[] = {
    {CFSTR("Play"), CFSTR("QuickTimePlayerCmd_Play_Title"), CFSTR("QuickTimePlayerCmd_Play_Title"), "iTpl", Op::Method, "Play"},
    {CFSTR("PlayPause"), CFSTR("QuickTimePlayerCmd_PlayPause_Title"), CFSTR("QuickTimePlayerCmd_PlayPause_Title"), "iTpl",
     Op::Method, "PlayPause"},
    {CFSTR("Pause"), CFSTR("QuickTimePlayerCmd_Pause_Title"), CFSTR("QuickTimePlayerCmd_Pause_Title"), "iTpa", Op::Method,
     "Pause"},
    {CFSTR("StepForward"), CFSTR("QuickTimePlayerCmd_StepForward_Title"), CFSTR("QuickTimePlayerCmd_StepForward_Title"),
     "iTnx", Op::SeekFrames, nullptr, kFrameSeconds},
    {CFSTR("StepBackward"), CFSTR("QuickTimePlayerCmd_StepBackward_Title"), CFSTR("QuickTimePlayerCmd_StepBackward_Title"),
     "iTpv", Op::SeekFrames, nullptr, -kFrameSeconds},
    {CFSTR("IncreaseVolume"), CFSTR("QuickTimePlayerCmd_IncreaseVolume_Title"),
     CFSTR("QuickTimePlayerCmd_IncreaseVolume_ShortTitle"), "SnOn", Op::VolumeStep, nullptr, 0.1},
    {CFSTR("DecreaseVolume"), CFSTR("QuickTimePlayerCmd_DecreaseVolume_Title"),
     CFSTR("QuickTimePlayerCmd_DecreaseVolume_ShortTitle"), "SnOn", Op::VolumeStep, nullptr, -0.1},
    {CFSTR("SetVolume"), CFSTR("QuickTimePlayerCmd_SetVolume_TitleFormat"), CFSTR("QuickTimePlayerCmd_SetVolume_Title"),
     "SnOn", Op::SetVolume},
};

template <size_t N>
constexpr SInt32 CountOf(const HPlayerCommand (&)[N]) {
  return static_cast<SInt32>(N);
}

// Within 0 and 1 whatever the step started from: a player's own volume above 1 amplifies.
double Stepped(double inVolume, double inStep) { return std::clamp(inVolume + inStep, 0.0, 1.0); }

}  // namespace

HPlayerControlAction::HPlayerControlAction(const HPlayerCommand* inTable, SInt32 inCount, SInt32 inCommand)
    : mTable(inTable), mCount(inCount), mCommand(inCommand), mArgument(CFStringCreateCopy(kCFAllocatorDefault, CFSTR(""))) {}

HPlayerControlAction::HPlayerControlAction(const HPlayerControlAction& inOther)
    : HBaseAction(inOther), mTable(inOther.mTable), mCount(inOther.mCount), mCommand(inOther.mCommand), mArgument(inOther.mArgument) {}

const HPlayerCommand& HPlayerControlAction::Entry() const { return mTable[mCommand >= 0 && mCommand < mCount ? mCommand : 0]; }

void HPlayerControlAction::SetArgument(CFStringRef inArgument) {
  mArgument.Adopt(CFStringCreateCopy(kCFAllocatorDefault, inArgument ? inArgument : CFSTR("")));
}

void HPlayerControlAction::SaveToDictionary(CFMutableDictionaryRef outDictionary) const {
  outDictionary->SetValue(CFSTR("Command"), Entry().name);
  outDictionary->SetValue(CFSTR("Argument"), mArgument.Get());
}

void HPlayerControlAction::LoadFromDictionary(CFDictionaryRef inDictionary) {
  SInt32 value = -1;
  CFStringRef name;
  if (inDictionary->Get(CFSTR("Command"), name))
    for (SInt32 i = 0; i < mCount; ++i)
      if (CFStringCompare(name, mTable[i].name, 0) == kCFCompareEqualTo) value = i;
  XThrowIfNot(value >= 0);
  mCommand = value;
  CFStringRef argument;
  SetArgument(inDictionary->Get(CFSTR("Argument"), argument) ? argument : CFSTR(""));
}

XIcon HPlayerControlAction::GetIcon() const { return XIcon(MakeOSType("zQVE"), MakeOSType(Entry().icon)); }

CFStringRef HPlayerControlAction::CreateRatingStars(SInt32 rating, bool inFill) {
  if (!(0 <= rating && rating <= 100)) {
    XAssert( 0 <= rating && rating <= 100 );
    rating = std::clamp<SInt32>(rating, 0, 100);
  }
  const SInt32 halves = rating / 10;
  if (halves == 0 && !inFill) return CFStringCreateCopy(kCFAllocatorDefault, CFSTR("0"));
  QString stars(halves / 2, QChar(0x2605));
  if (halves % 2) stars += QChar(0x00BD);
  if (inFill)
    while (stars.size() < 5) stars += QChar(0x2606);
  return CFStringCreateWithQString(stars);
}

CFStringRef HPlayerControlAction::GetTitle() const {
  CFCS text(CopyLocalizedString(Entry().titleKey));
  CFCS argument(CFStringCreateCopy(kCFAllocatorDefault, mArgument.Get()));
  if (!IsMoviePlayer() && mCommand == AiTunesControl::kSetRating)
    argument = CFCS(CreateRatingStars(CFStringGetIntValue(mArgument.Get()), false));
  const QString format = QStringFromCFString(text.Get());
  if (format.contains(QLatin1String("%@"))) return CreateStringWithFormat(text.Get(), argument.Get());
  if (format.contains(QLatin1String("%d"))) return CreateStringWithFormat(text.Get(), static_cast<int>(CFStringGetIntValue(mArgument.Get())));
  return text.CopyRef();
}

CFStringRef HPlayerControlAction::GetSubtypeTitleNS() const {
  return static_cast<CFStringRef>(AutoreleaseCFObject(CopyLocalizedString(Entry().shortTitleKey)));
}

float HPlayerControlAction::DoAction() {
  const HPlayerCommand& command = Entry();
  CFCS preferred;
  ZXPreferences::GetString(IsMoviePlayer() ? kPref_MoviePlayerBusName : kPref_MusicPlayerBusName, preferred, CFSTR(""));
  const std::string player = qvservices::FindMediaPlayer(QStringFromCFString(preferred.Get()).toStdString());
  if (player.empty()) {
    XLog("always", CFSTR("Player command %@ not sent: no media player answers on the bus"), command.name);
    return 10.0f;
  }
  const std::string argument = QStringFromCFString(mArgument.Get()).toStdString();
  const int number = static_cast<int>(CFStringGetIntValue(mArgument.Get()));
  switch (command.operation) {
    case Op::Method:
      qvservices::SendPlayerCommand(player, command.method);
      break;
    case Op::SeekSeconds:
      qvservices::SeekPlayer(player, static_cast<int64_t>(command.amount * 1e6));
      break;
    case Op::SeekFrames:
      qvservices::SeekPlayer(player, static_cast<int64_t>(command.amount * number * 1e6));
      break;
    case Op::OpenTrack:
      // MPRIS plays a track only by its URI; a bare title would be refused by the player.
      if (argument.find(':') == std::string::npos) {
        XLog("always", CFSTR("Player command %@ not sent: media players play a track only by its URI"), command.name);
        break;
      }
      qvservices::OpenUriInPlayer(player, argument);
      break;
    case Op::RandomTrack:
      qvservices::SetPlayerShuffle(player, true);
      qvservices::SendPlayerCommand(player, "Next");
      break;
    case Op::Playlist:
      qvservices::ActivatePlayerPlaylist(player, argument);
      break;
    case Op::RandomPlaylist:
      qvservices::SetPlayerShuffle(player, true);
      qvservices::ActivatePlayerPlaylist(player, argument);
      break;
    case Op::VolumeStep: {
      const double step = command.amount;
      qvservices::ChangePlayerVolume(player, [step](double inVolume) { return Stepped(inVolume, step); });
      break;
    }
    case Op::SetVolume:
      // A percentage above 100 would amplify past the player's full volume.
      qvservices::SetPlayerVolume(player, std::clamp(number, 0, 100) / 100.0);
      break;
    case Op::Unsupported:
      XLog("always", CFSTR("Player command %@ not sent: media players offer no such command"), command.name);
      break;
  }
  return 10.0f;
}

AiTunesControl::AiTunesControl() : HPlayerControlAction(kMusicCommands, CountOf(kMusicCommands), kPlayPause) {}

AQuickTimePlayerControl::AQuickTimePlayerControl()
    : HPlayerControlAction(kMovieCommands, CountOf(kMovieCommands), kPlayPause) {}
