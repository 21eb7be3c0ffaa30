#include "desktop/x11/EwmhProperties.h"

#include <algorithm>

#include <unistd.h>

#include <climits>
#include <cstring>

#include "desktop/ProcFs.h"
#include "desktop/SafeCall.h"

namespace qvdesktop::x11 {

namespace {

constexpr uint32_t kMaxTextLength = 4096;         // in 32-bit units
constexpr uint32_t kMaxIconLength = 4 * 1024 * 1024;  // in 32-bit units

const std::string& HostName() {
  static const std::string sName = [] {
    char buffer[HOST_NAME_MAX + 1] = {};
    ::gethostname(buffer, sizeof buffer - 1);
    return std::string(buffer);
  }();
  return sName;
}

std::string Latin1ToUtf8(const char* inText, size_t inLength) {
  std::string out;
  out.reserve(inLength);
  for (size_t i = 0; i < inLength; ++i) {
    unsigned char c = static_cast<unsigned char>(inText[i]);
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

std::string PropertyText(X11Connection& inConnection, const xcb_get_property_reply_t* inReply) {
  if (!inReply || inReply->format != 8) return {};
  const char* text = static_cast<const char*>(xcb_get_property_value(inReply));
  size_t length = static_cast<size_t>(xcb_get_property_value_length(inReply));
  if (inReply->type == inConnection.Atoms().utf8String) return std::string(text, length);
  return Latin1ToUtf8(text, length);
}

template <class T>
std::vector<T> PropertyValues(const xcb_get_property_reply_t* inReply) {
  if (!inReply || inReply->format != 32) return {};
  const T* values = static_cast<const T*>(xcb_get_property_value(inReply));
  int count = xcb_get_property_value_length(inReply) / 4;
  return std::vector<T>(values, values + count);
}

unsigned int RequestProperty(X11Connection& inConnection, xcb_window_t inWindow, xcb_atom_t inAtom,
                             uint32_t inLength = kMaxTextLength) {
  return xcb_get_property(inConnection.Raw(), 0, inWindow, inAtom, XCB_GET_PROPERTY_TYPE_ANY, 0, inLength).sequence;
}

WindowType TypeFromAtoms(X11Connection& inConnection, const std::vector<xcb_atom_t>& inAtoms, bool inTransient) {
  const xcb_ewmh_connection_t& e = inConnection.Ewmh();
  for (xcb_atom_t atom : inAtoms) {
    if (atom == e._NET_WM_WINDOW_TYPE_NORMAL) return WindowType::Normal;
    if (atom == e._NET_WM_WINDOW_TYPE_DIALOG) return WindowType::Dialog;
    if (atom == e._NET_WM_WINDOW_TYPE_UTILITY) return WindowType::Utility;
    if (atom == e._NET_WM_WINDOW_TYPE_TOOLBAR) return WindowType::Toolbar;
    if (atom == e._NET_WM_WINDOW_TYPE_MENU || atom == e._NET_WM_WINDOW_TYPE_DROPDOWN_MENU ||
        atom == e._NET_WM_WINDOW_TYPE_POPUP_MENU)
      return WindowType::Menu;
    if (atom == e._NET_WM_WINDOW_TYPE_SPLASH) return WindowType::Splash;
    if (atom == e._NET_WM_WINDOW_TYPE_DOCK) return WindowType::Dock;
    if (atom == e._NET_WM_WINDOW_TYPE_DESKTOP) return WindowType::Desktop;
    if (atom == e._NET_WM_WINDOW_TYPE_NOTIFICATION) return WindowType::Notification;
  }
  if (!inAtoms.empty()) return WindowType::Other;
  // Without a type, a transient window counts as a dialog.
  return inTransient ? WindowType::Dialog : WindowType::Normal;
}

WindowState StateFromAtoms(X11Connection& inConnection, const std::vector<xcb_atom_t>& inAtoms) {
  const xcb_ewmh_connection_t& e = inConnection.Ewmh();
  WindowState state;
  for (xcb_atom_t atom : inAtoms) {
    if (atom == e._NET_WM_STATE_HIDDEN) state.minimized = true;
    if (atom == e._NET_WM_STATE_MAXIMIZED_VERT) state.maximizedVertically = true;
    if (atom == e._NET_WM_STATE_MAXIMIZED_HORZ) state.maximizedHorizontally = true;
    if (atom == e._NET_WM_STATE_FULLSCREEN) state.fullscreen = true;
    if (atom == e._NET_WM_STATE_ABOVE) state.above = true;
    if (atom == e._NET_WM_STATE_SKIP_TASKBAR) state.skipTaskbar = true;
    if (atom == e._NET_WM_STATE_MODAL) state.modal = true;
    if (atom == e._NET_WM_STATE_DEMANDS_ATTENTION) state.demandsAttention = true;
  }
  return state;
}

}  // namespace

unsigned WindowFieldsOfProperty(X11Connection& inConnection, xcb_atom_t inAtom) {
  const xcb_ewmh_connection_t& e = inConnection.Ewmh();
  if (inAtom == e._NET_WM_NAME || inAtom == XCB_ATOM_WM_NAME) return kFieldTitle;
  if (inAtom == XCB_ATOM_WM_CLASS) return kFieldClass;
  if (inAtom == e._NET_WM_PID || inAtom == XCB_ATOM_WM_CLIENT_MACHINE) return kFieldProcess;
  if (inAtom == e._NET_WM_WINDOW_TYPE) return kFieldType;
  if (inAtom == e._NET_WM_STATE) return kFieldState;
  if (inAtom == XCB_ATOM_WM_TRANSIENT_FOR) return kFieldTransient | kFieldType;
  return 0;
}

WindowPropertyRequest::WindowPropertyRequest(X11Connection& inConnection, xcb_window_t inWindow, unsigned inFields)
    : mConnection(&inConnection), mWindow(inWindow), mFields(inFields) {
  const xcb_ewmh_connection_t& e = inConnection.Ewmh();
  auto ask = [&](xcb_atom_t atom) { mCookies.emplace_back(atom, RequestProperty(inConnection, inWindow, atom)); };
  if (inFields & kFieldTitle) {
    ask(e._NET_WM_NAME);
    ask(XCB_ATOM_WM_NAME);
  }
  if (inFields & kFieldClass) ask(XCB_ATOM_WM_CLASS);
  if (inFields & kFieldProcess) {
    ask(e._NET_WM_PID);
    ask(XCB_ATOM_WM_CLIENT_MACHINE);
  }
  if (inFields & (kFieldType | kFieldTransient)) {
    ask(e._NET_WM_WINDOW_TYPE);
    ask(XCB_ATOM_WM_TRANSIENT_FOR);
  }
  if (inFields & kFieldState) ask(e._NET_WM_STATE);
}

bool WindowPropertyRequest::Collect(WindowInfo& ioInfo) {
  X11Connection& connection = *mConnection;
  const xcb_ewmh_connection_t& e = connection.Ewmh();
  std::string netName, wmName, machine;
  bool hasNetName = false;
  std::optional<int> pid;
  std::vector<xcb_atom_t> types, states;
  xcb_window_t transient = XCB_NONE;
  bool exists = true;
  for (auto [atom, sequence] : mCookies) {
    uint8_t errorCode = 0;
    auto reply = connection.Wait<xcb_get_property_reply_t>(sequence, "GetProperty", errorCode);
    if (!reply) {
      // A window that went while we asked is no news; anything else is.
      if (errorCode != XCB_WINDOW && errorCode != 0) qCWarning(lcDesktop, "X error %u reading a window property", errorCode);
      exists = false;
      continue;
    }
    if (atom == e._NET_WM_NAME) {
      hasNetName = reply->type != XCB_NONE && xcb_get_property_value_length(reply.get()) > 0;
      netName = PropertyText(connection, reply.get());
    } else if (atom == XCB_ATOM_WM_NAME) {
      wmName = PropertyText(connection, reply.get());
    } else if (atom == XCB_ATOM_WM_CLASS) {
      if (reply->format == 8) {
        const char* text = static_cast<const char*>(xcb_get_property_value(reply.get()));
        size_t length = static_cast<size_t>(xcb_get_property_value_length(reply.get()));
        std::string both(text, length);
        size_t nul = both.find('\0');
        ioInfo.instanceName = both.substr(0, nul);
        ioInfo.className = nul == std::string::npos ? std::string() : std::string(both.c_str() + nul + 1);
      } else {
        ioInfo.instanceName.clear();
        ioInfo.className.clear();
      }
    } else if (atom == e._NET_WM_PID) {
      auto values = PropertyValues<uint32_t>(reply.get());
      if (!values.empty()) pid = static_cast<int>(values.front());
    } else if (atom == XCB_ATOM_WM_CLIENT_MACHINE) {
      machine = PropertyText(connection, reply.get());
    } else if (atom == e._NET_WM_WINDOW_TYPE) {
      types = PropertyValues<xcb_atom_t>(reply.get());
    } else if (atom == XCB_ATOM_WM_TRANSIENT_FOR) {
      auto values = PropertyValues<xcb_window_t>(reply.get());
      if (!values.empty()) transient = values.front();
    } else if (atom == e._NET_WM_STATE) {
      states = PropertyValues<xcb_atom_t>(reply.get());
    }
  }
  if (!exists) return false;
  if (mFields & kFieldTitle) ioInfo.title = hasNetName ? netName : wmName;
  if (mFields & kFieldProcess) {
    // A pid means something only on the machine that runs the client.
    ioInfo.process = {};
    if (pid && (machine.empty() || machine == HostName()))
      ioInfo.process = ReadProcessIdentity(*pid).value_or(ProcessIdentity{});
  }
  if (mFields & (kFieldType | kFieldTransient)) {
    ioInfo.transientFor = transient;
    ioInfo.type = TypeFromAtoms(connection, types, transient != XCB_NONE);
  }
  if (mFields & kFieldState) ioInfo.state = StateFromAtoms(connection, states);
  return true;
}

std::optional<std::vector<xcb_window_t>> ReadWindowList(X11Connection& inConnection, xcb_atom_t inProperty) {
  auto sequence = RequestProperty(inConnection, inConnection.Root(), inProperty, 65536);
  auto reply = inConnection.Wait<xcb_get_property_reply_t>(sequence, "window list");
  if (!reply) return std::nullopt;
  return PropertyValues<xcb_window_t>(reply.get());
}

xcb_window_t ReadActiveWindow(X11Connection& inConnection) {
  auto windows = ReadWindowList(inConnection, inConnection.Ewmh()._NET_ACTIVE_WINDOW);
  return windows && !windows->empty() ? windows->front() : XCB_NONE;
}

std::array<uint32_t, 4> QueryFrameExtents(X11Connection& inConnection, xcb_window_t inWindow) {
  auto sequence = RequestProperty(inConnection, inWindow, inConnection.Ewmh()._NET_FRAME_EXTENTS, 4);
  auto reply = inConnection.Wait<xcb_get_property_reply_t>(sequence, "_NET_FRAME_EXTENTS");
  std::array<uint32_t, 4> extents{};
  auto values = PropertyValues<uint32_t>(reply.get());
  for (size_t i = 0; i < 4 && i < values.size(); ++i) extents[i] = values[i];
  return extents;
}

std::optional<Rect> QueryFrame(X11Connection& inConnection, xcb_window_t inWindow) {
  xcb_connection_t* c = inConnection.Raw();
  auto geometryCookie = xcb_get_geometry(c, inWindow);
  auto translateCookie = xcb_translate_coordinates(c, inWindow, inConnection.Root(), 0, 0);
  auto extentsCookie = RequestProperty(inConnection, inWindow, inConnection.Ewmh()._NET_FRAME_EXTENTS, 4);
  auto geometry = inConnection.Wait<xcb_get_geometry_reply_t>(geometryCookie.sequence, "GetGeometry");
  auto origin = inConnection.Wait<xcb_translate_coordinates_reply_t>(translateCookie.sequence, "TranslateCoordinates");
  auto extentsReply = inConnection.Wait<xcb_get_property_reply_t>(extentsCookie, "_NET_FRAME_EXTENTS");
  if (!geometry || !origin) return std::nullopt;
  auto extents = PropertyValues<uint32_t>(extentsReply.get());
  extents.resize(4, 0);
  int left = static_cast<int>(extents[0]), right = static_cast<int>(extents[1]);
  int top = static_cast<int>(extents[2]), bottom = static_cast<int>(extents[3]);
  return Rect{origin->dst_x - left, origin->dst_y - top, geometry->width + left + right,
              geometry->height + top + bottom};
}

std::vector<WindowIcon> QueryIcons(X11Connection& inConnection, xcb_window_t inWindow) {
  auto sequence = RequestProperty(inConnection, inWindow, inConnection.Ewmh()._NET_WM_ICON, kMaxIconLength);
  auto reply = inConnection.Wait<xcb_get_property_reply_t>(sequence, "_NET_WM_ICON");
  std::vector<uint32_t> values = PropertyValues<uint32_t>(reply.get());
  std::vector<WindowIcon> icons;
  size_t i = 0;
  while (i + 2 <= values.size()) {
    uint64_t width = values[i], height = values[i + 1];
    uint64_t count = width * height;
    if (width == 0 || height == 0 || count > values.size() - i - 2) break;  // a truncated or bogus entry
    WindowIcon icon;
    icon.width = static_cast<int>(width);
    icon.height = static_cast<int>(height);
    icon.argb.assign(values.begin() + static_cast<long>(i + 2), values.begin() + static_cast<long>(i + 2 + count));
    icons.push_back(std::move(icon));
    i += 2 + count;
  }
  return icons;
}

std::vector<std::array<uint32_t, 12>> QueryStruts(X11Connection& inConnection, const std::vector<xcb_window_t>& inWindows) {
  const xcb_ewmh_connection_t& e = inConnection.Ewmh();
  std::vector<std::pair<unsigned int, unsigned int>> cookies;  // partial, plain
  for (xcb_window_t window : inWindows)
    cookies.emplace_back(RequestProperty(inConnection, window, e._NET_WM_STRUT_PARTIAL, 12),
                         RequestProperty(inConnection, window, e._NET_WM_STRUT, 4));
  const uint32_t width = inConnection.Screen()->width_in_pixels, height = inConnection.Screen()->height_in_pixels;
  std::vector<std::array<uint32_t, 12>> struts;
  for (auto [partialCookie, plainCookie] : cookies) {
    uint8_t error = 0;  // a window that went meanwhile has no strut
    auto partial = PropertyValues<uint32_t>(inConnection.Wait<xcb_get_property_reply_t>(partialCookie, "strut", error).get());
    auto plain = PropertyValues<uint32_t>(inConnection.Wait<xcb_get_property_reply_t>(plainCookie, "strut", error).get());
    std::array<uint32_t, 12> strut{};
    if (partial.size() >= 12) {
      std::copy_n(partial.begin(), 12, strut.begin());
    } else if (plain.size() >= 4) {
      // A plain strut spans its whole edge.
      std::copy_n(plain.begin(), 4, strut.begin());
      strut[4] = 0, strut[5] = height - 1, strut[6] = 0, strut[7] = height - 1;
      strut[8] = 0, strut[9] = width - 1, strut[10] = 0, strut[11] = width - 1;
    } else {
      continue;
    }
    struts.push_back(strut);
  }
  return struts;
}

std::string ReadWindowManagerName(X11Connection& inConnection) {
  auto readCheck = [&](xcb_window_t inWindow) -> xcb_window_t {
    auto cookie = xcb_get_property(inConnection.Raw(), 0, inWindow, inConnection.Ewmh()._NET_SUPPORTING_WM_CHECK,
                                   XCB_ATOM_WINDOW, 0, 1);
    uint8_t errorCode = 0;
    auto reply = inConnection.Wait<xcb_get_property_reply_t>(cookie.sequence, "_NET_SUPPORTING_WM_CHECK", errorCode);
    auto values = PropertyValues<xcb_window_t>(reply.get());
    return values.empty() ? XCB_NONE : values.front();
  };
  const xcb_window_t check = readCheck(inConnection.Root());
  // A window manager that has gone may leave the root's property behind; its window then no
  // longer names itself.
  if (check == XCB_NONE || readCheck(check) != check) return {};
  auto cookie = xcb_get_property(inConnection.Raw(), 0, check, inConnection.Ewmh()._NET_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY,
                                 0, 256);
  uint8_t errorCode = 0;
  auto reply = inConnection.Wait<xcb_get_property_reply_t>(cookie.sequence, "_NET_WM_NAME", errorCode);
  return PropertyText(inConnection, reply.get());
}

bool ReadManagesClientWindows(X11Connection& inConnection) {
  auto check = ReadWindowList(inConnection, inConnection.Ewmh()._NET_SUPPORTING_WM_CHECK);
  if (!check || check->empty() || check->front() == XCB_NONE) return false;
  // A window manager that has gone may leave the root's property behind.
  auto sequence = RequestProperty(inConnection, check->front(), inConnection.Ewmh()._NET_SUPPORTING_WM_CHECK, 1);
  auto own = inConnection.Wait<xcb_get_property_reply_t>(sequence, "_NET_SUPPORTING_WM_CHECK");
  auto ownValues = PropertyValues<xcb_window_t>(own.get());
  if (ownValues.empty() || ownValues.front() != check->front()) return false;
  auto supported = ReadWindowList(inConnection, inConnection.Ewmh()._NET_SUPPORTED);
  if (!supported) return false;
  auto has = [&](xcb_atom_t inAtom) { return std::find(supported->begin(), supported->end(), inAtom) != supported->end(); };
  return has(inConnection.Ewmh()._NET_CLIENT_LIST_STACKING) && has(inConnection.Ewmh()._NET_CLOSE_WINDOW);
}

void SendRootMessage(X11Connection& inConnection, xcb_window_t inWindow, xcb_atom_t inType,
                     std::array<uint32_t, 5> inData) {
  xcb_client_message_event_t message{};
  message.response_type = XCB_CLIENT_MESSAGE;
  message.format = 32;
  message.window = inWindow;
  message.type = inType;
  std::memcpy(message.data.data32, inData.data(), sizeof message.data.data32);
  xcb_send_event(inConnection.Raw(), 0, inConnection.Root(),
                 XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                 reinterpret_cast<const char*>(&message));
  inConnection.Flush();
}

}  // namespace qvdesktop::x11
