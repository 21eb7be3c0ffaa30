// The output volume of the sound server's default sink. The calls wait for the server, at most
// kServerTimeout seconds in all, so that a hung server never stalls the caller for longer.
#pragma once

#include <string>

namespace qvsound {

inline constexpr double kServerTimeout = 1.0;

// inFraction of the sink's normal (100 %) volume on every channel, within 0 and 1. False with
// the reason when no server answers or it refuses.
bool SetOutputVolume(double inFraction, std::string& outError);
// Raises or lowers the volume by inStep of the normal volume, within 0 and 1, the channels
// keeping their balance.
bool StepOutputVolume(double inStep, std::string& outError);
// Mutes the default output, or unmutes it when it is muted.
bool ToggleOutputMute(std::string& outError);

}  // namespace qvsound
