// Starting or activating an application that its desktop entry says is D-Bus activatable:
// org.freedesktop.Application.Activate on the bus name the desktop-file id gives.
#pragma once

#include <string>

namespace qvservices {

// "org.example.Editor.desktop" gives the bus name "org.example.Editor" and the object path
// "/org/example/Editor"; an id that is no valid bus name gives "".
std::string BusNameOfDesktopId(const std::string& inDesktopId);
// Sent without waiting for the answer (the bus starts the service when needed); false when it
// could not be sent: no session bus, or an id that names no bus name.
bool ActivateApplicationOverBus(const std::string& inDesktopId);

}  // namespace qvservices
