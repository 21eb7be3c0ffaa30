// The floor of the desktop benchmarks: the X server's own round trip, measured on a connection
// of the benchmark's own in the same run, and the counters every figure is reported with
// (its median, the round trip's, and how many round trips it takes).
#pragma once

#include <benchmark/benchmark.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

namespace qvbench {

using Clock = std::chrono::steady_clock;

inline double Median(std::vector<double> inSamples) {
  if (inSamples.empty()) return 0;
  std::nth_element(inSamples.begin(), inSamples.begin() + inSamples.size() / 2, inSamples.end());
  return inSamples[inSamples.size() / 2];
}

class XServerClient {
 public:
  XServerClient() : mConnection(xcb_connect(nullptr, nullptr)) {}
  ~XServerClient() { xcb_disconnect(mConnection); }
  XServerClient(const XServerClient&) = delete;
  XServerClient& operator=(const XServerClient&) = delete;

  double RoundTripSeconds() {
    const Clock::time_point start = Clock::now();
    free(xcb_get_input_focus_reply(mConnection, xcb_get_input_focus(mConnection), nullptr));
    return std::chrono::duration<double>(Clock::now() - start).count();
  }
  double MedianRoundTrip(int inCount = 200) {
    std::vector<double> samples;
    for (int i = 0; i < inCount; ++i) samples.push_back(RoundTripSeconds());
    return Median(samples);
  }

 protected:
  xcb_connection_t* mConnection;
};

inline void ReportAgainstFloor(benchmark::State& ioState, const std::vector<double>& inSamples, double inFloor) {
  const double median = Median(inSamples);
  ioState.counters["median_us"] = median * 1e6;
  ioState.counters["round_trip_us"] = inFloor * 1e6;
  ioState.counters["round_trips"] = inFloor > 0 ? median / inFloor : 0;
}

// The floor itself, as a benchmark of its own.
inline void ServerRoundTrip(benchmark::State& ioState) {
  XServerClient client;
  std::vector<double> samples;
  for (auto _ : ioState) {
    const double seconds = client.RoundTripSeconds();
    samples.push_back(seconds);
    ioState.SetIterationTime(seconds);
  }
  ReportAgainstFloor(ioState, samples, Median(samples));
}

}  // namespace qvbench
