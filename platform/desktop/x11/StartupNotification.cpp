#include "desktop/x11/StartupNotification.h"

#include <unistd.h>

#include <cstring>

#include "desktop/x11/X11Connection.h"

namespace qvdesktop::x11 {

namespace {

constexpr size_t kPieceSize = 20;

std::string Quoted(const std::string& inValue) {
  if (inValue.find_first_of(" \"\\") == std::string::npos) return inValue;
  std::string quoted = "\"";
  for (char c : inValue) {
    if (c == '"' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return quoted + "\"";
}

xcb_atom_t Intern(X11Connection& inConnection, const char* inName) {
  auto cookie = xcb_intern_atom(inConnection.Raw(), 0, uint16_t(std::strlen(inName)), inName);
  auto reply = inConnection.Wait<xcb_intern_atom_reply_t>(cookie.sequence, "InternAtom");
  return reply ? reply->atom : XCB_NONE;
}

}  // namespace

std::string FormatStartupMessage(const std::string& inKind, const StartupFields& inFields) {
  std::string message = inKind + ":";
  for (const auto& [key, value] : inFields)
    if (!value.empty()) message += " " + key + "=" + Quoted(value);
  return message;
}

std::vector<std::string> StartupMessagePieces(const std::string& inMessage) {
  std::string bytes = inMessage;
  bytes.push_back('\0');
  bytes.resize((bytes.size() + kPieceSize - 1) / kPieceSize * kPieceSize, '\0');
  std::vector<std::string> pieces;
  for (size_t at = 0; at < bytes.size(); at += kPieceSize) pieces.push_back(bytes.substr(at, kPieceSize));
  return pieces;
}

StartupNotifier::StartupNotifier(X11Connection& inConnection) : mConnection(inConnection) {}

std::string StartupNotifier::NewStartupId() {
  const xcb_timestamp_t time = mConnection.UserEventTime();
  return "quorvane-" + std::to_string(getpid()) + "-" + std::to_string(++mSequence) + "_TIME" + std::to_string(time);
}

void StartupNotifier::AnnounceLaunch(const std::string& inId, const DesktopEntry& inEntry, const std::string& inBinary) {
  const std::string time = inId.substr(inId.rfind("_TIME") + 5);
  const std::string name = inEntry.name.empty() ? inBinary : inEntry.name;
  Broadcast(FormatStartupMessage("new", {{"ID", inId},
                                         {"NAME", name},
                                         {"SCREEN", std::to_string(mConnection.ScreenNumber())},
                                         {"BIN", inBinary},
                                         {"ICON", inEntry.icon},
                                         {"DESCRIPTION", "Launching " + name},
                                         {"WMCLASS", inEntry.startupWMClass},
                                         {"APPLICATION_ID", inEntry.path},
                                         {"TIMESTAMP", time}}));
}

void StartupNotifier::CancelLaunch(const std::string& inId) { Broadcast(FormatStartupMessage("remove", {{"ID", inId}})); }

void StartupNotifier::Broadcast(const std::string& inMessage) {
  if (!mConnection.IsUsable()) return;
  if (mBegin == XCB_NONE) mBegin = Intern(mConnection, "_NET_STARTUP_INFO_BEGIN");
  if (mMore == XCB_NONE) mMore = Intern(mConnection, "_NET_STARTUP_INFO");
  if (mBegin == XCB_NONE || mMore == XCB_NONE) return;
  bool first = true;
  for (const std::string& piece : StartupMessagePieces(inMessage)) {
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 8;
    event.window = mConnection.HelperWindow();
    event.type = first ? mBegin : mMore;
    std::memcpy(event.data.data8, piece.data(), kPieceSize);
    xcb_send_event(mConnection.Raw(), 0, mConnection.Root(), XCB_EVENT_MASK_PROPERTY_CHANGE,
                   reinterpret_cast<const char*>(&event));
    first = false;
  }
  mConnection.Flush();
}

}  // namespace qvdesktop::x11
