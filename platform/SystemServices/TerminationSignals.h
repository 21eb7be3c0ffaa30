// SIGTERM and SIGINT as calls on the main loop: the signal handler only writes the signal's
// number into a pipe, and a socket notifier on the loop reads it and calls the receiver.
#pragma once

#include <functional>

namespace qvservices {

// Once per process; the receiver is called on the main loop for every signal that arrives.
void WatchTerminationSignals(std::function<void(int inSignal)> inReceiver);

}  // namespace qvservices
