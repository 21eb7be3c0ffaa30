// The keyboard's auto-repeat timing in the low-memory call shapes: ticks of 1/60 s. The values
// come from the X keyboard controls; they are fractional so that nothing is lost to rounding.
#pragma once

// The delay from a key press to its first repeat.
double LMGetKeyThresh();
// The time between two repeats.
double LMGetKeyRepThresh();
