#include "desktop/x11/DeviceKeyState.h"

#include <xcb/xinput.h>

#include <string_view>
#include <vector>

namespace qvdesktop::x11 {

std::optional<std::bitset<256>> QueryKeysHeldOnKeyboards(X11Connection& inConnection, uint16_t inMaster) {
  if (!inConnection.IsUsable()) return std::nullopt;
  const xcb_query_extension_reply_t* extension = xcb_get_extension_data(inConnection.Raw(), &xcb_input_id);
  if (!extension || !extension->present) return std::nullopt;
  // The server answers XInput 2 requests only once the client has said which version it speaks;
  // both go in one round trip.
  auto version = xcb_input_xi_query_version(inConnection.Raw(), 2, 2);
  auto devices = xcb_input_xi_query_device(inConnection.Raw(), XCB_INPUT_DEVICE_ALL);
  auto versionReply = inConnection.Wait<xcb_input_xi_query_version_reply_t>(version.sequence, "XIQueryVersion");
  auto devicesReply = inConnection.Wait<xcb_input_xi_query_device_reply_t>(devices.sequence, "XIQueryDevice");
  if (!versionReply || versionReply->major_version < 2 || !devicesReply) return std::nullopt;
  std::vector<unsigned int> states;
  for (auto it = xcb_input_xi_query_device_infos_iterator(devicesReply.get()); it.rem;
       xcb_input_xi_device_info_next(&it)) {
    const xcb_input_xi_device_info_t* info = it.data;
    if (info->type != XCB_INPUT_DEVICE_TYPE_SLAVE_KEYBOARD || info->attachment != inMaster || !info->enabled) continue;
    const std::string_view name(xcb_input_xi_device_info_name(info), info->name_len);
    // The server names the XTest slaves "<master> XTEST keyboard".
    if (name.find("XTEST") != std::string_view::npos) continue;
    states.push_back(xcb_input_query_device_state(inConnection.Raw(), static_cast<uint8_t>(info->deviceid)).sequence);
  }

  std::bitset<256> held;
  for (unsigned int sequence : states) {
    uint8_t errorCode = 0;
    // A keyboard unplugged meanwhile holds nothing.
    auto reply = inConnection.Wait<xcb_input_query_device_state_reply_t>(sequence, "QueryDeviceState", errorCode);
    if (!reply) continue;
    for (auto it = xcb_input_query_device_state_classes_iterator(reply.get()); it.rem; xcb_input_input_state_next(&it)) {
      if (it.data->class_id != XCB_INPUT_INPUT_CLASS_KEY) continue;
      const auto* keys = reinterpret_cast<const xcb_input_key_state_t*>(it.data);
      for (int keycode = 8; keycode < 256; ++keycode)
        if (keys->keys[keycode / 8] & (1 << (keycode % 8))) held.set(static_cast<size_t>(keycode));
    }
  }
  return held;
}

}  // namespace qvdesktop::x11
