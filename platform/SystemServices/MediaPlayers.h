// Media players over MPRIS (org.mpris.MediaPlayer2.* on the session bus). Every request is
// sent without waiting; a player that refuses is logged under the Qt category
// "qv.mediaplayers". Volumes are MPRIS volumes: 1.0 is the player's full volume.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace qvservices {

// inPreferred (a full bus name, or the part after "org.mpris.MediaPlayer2.") when it runs,
// else the first running player by bus name; "" when none runs.
std::string FindMediaPlayer(const std::string& inPreferred);

// Play, Pause, PlayPause, Stop, Next or Previous of org.mpris.MediaPlayer2.Player.
bool SendPlayerCommand(const std::string& inPlayer, const char* inMethod);
bool SeekPlayer(const std::string& inPlayer, int64_t inMicroseconds);
bool OpenUriInPlayer(const std::string& inPlayer, const std::string& inUri);
bool SetPlayerShuffle(const std::string& inPlayer, bool inShuffle);
bool SetPlayerVolume(const std::string& inPlayer, double inVolume);
// Reads the volume and sets what inChange makes of it.
bool ChangePlayerVolume(const std::string& inPlayer, std::function<double(double)> inChange);
// Activates the player's first playlist of that name (org.mpris.MediaPlayer2.Playlists).
bool ActivatePlayerPlaylist(const std::string& inPlayer, const std::string& inName);

}  // namespace qvservices
