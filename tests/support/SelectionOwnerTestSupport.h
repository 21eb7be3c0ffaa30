// What the tests' own selection owners and requestors, each on an X connection of its own, say
// to the server: atoms by name, and the answer to a selection request.
#pragma once

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace qvdesktop::test {

inline xcb_atom_t InternAtom(xcb_connection_t* inConnection, const char* inName) {
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
      inConnection, xcb_intern_atom(inConnection, 0, uint16_t(strlen(inName)), inName), nullptr);
  const xcb_atom_t atom = reply ? reply->atom : XCB_NONE;
  free(reply);
  return atom;
}

// Tells the requestor its conversion is in inProperty (XCB_NONE: refused) and flushes.
inline void NotifyRequestor(xcb_connection_t* inConnection, const xcb_selection_request_event_t& inRequest,
                            xcb_atom_t inProperty) {
  xcb_selection_notify_event_t notify{};
  notify.response_type = XCB_SELECTION_NOTIFY;
  notify.time = inRequest.time;
  notify.requestor = inRequest.requestor;
  notify.selection = inRequest.selection;
  notify.target = inRequest.target;
  notify.property = inProperty;
  xcb_send_event(inConnection, 0, inRequest.requestor, 0, reinterpret_cast<const char*>(&notify));
  xcb_flush(inConnection);
}

}  // namespace qvdesktop::test
