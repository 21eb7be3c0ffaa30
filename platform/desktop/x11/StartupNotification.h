// Startup notification for the programs we start: each launch gets an id that the program finds
// in DESKTOP_STARTUP_ID, announced on the root window with a "new:" message before it starts, so
// that the window manager gives its first window the focus the user asked for (the id carries
// the time of the key that asked); a launch that fails is taken back with "remove:".
#pragma once

#include <xcb/xcb.h>

#include <string>
#include <utility>
#include <vector>

#include "desktop/DesktopTypes.h"

namespace qvdesktop::x11 {

class X11Connection;

using StartupFields = std::vector<std::pair<std::string, std::string>>;

// "new: ID=... NAME=..." with each value quoted when it holds a space, a quote or a backslash
// (those two then escaped); empty values are left out.
std::string FormatStartupMessage(const std::string& inKind, const StartupFields& inFields);

// The message's bytes with their terminating NUL, in the 20-byte pieces of the client messages
// that carry them, the last one padded with NULs.
std::vector<std::string> StartupMessagePieces(const std::string& inMessage);

class StartupNotifier {
 public:
  explicit StartupNotifier(X11Connection& inConnection);

  // A new id, ending in "_TIME" and the server time of the last key the user pressed (now when
  // none has been seen).
  std::string NewStartupId();
  // Announces the launch of the entry as the program inBinary under that id.
  void AnnounceLaunch(const std::string& inId, const DesktopEntry& inEntry, const std::string& inBinary);
  // Takes an announced launch back.
  void CancelLaunch(const std::string& inId);

 private:
  void Broadcast(const std::string& inMessage);

  X11Connection& mConnection;
  xcb_atom_t mBegin = XCB_NONE;
  xcb_atom_t mMore = XCB_NONE;
  unsigned mSequence = 0;
};

}  // namespace qvdesktop::x11
