#include "Sound/OutputVolume.h"

#include <pulse/pulseaudio.h>
#include <time.h>

#include <algorithm>
#include <cmath>

namespace qvsound {

namespace {

double Now() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec + ts.tv_nsec / 1e9;
}

// One connection for one request, driven here until done or out of time.
class Connection {
 public:
  Connection() : mLoop(pa_mainloop_new()) {
    if (mLoop) mContext = pa_context_new(pa_mainloop_get_api(mLoop), "Quorvane Engine");
  }
  ~Connection() {
    if (mContext) {
      pa_context_disconnect(mContext);
      pa_context_unref(mContext);
    }
    if (mLoop) pa_mainloop_free(mLoop);
  }

  bool Connect(std::string& outError) {
    if (!mContext) return Fail("the sound library could not start", outError);
    // Never spawn a server: a missing one is reported, not started.
    if (pa_context_connect(mContext, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
      return Fail(pa_strerror(pa_context_errno(mContext)), outError);
    const bool ready = RunUntil([&] {
      const pa_context_state_t state = pa_context_get_state(mContext);
      return state == PA_CONTEXT_READY || !PA_CONTEXT_IS_GOOD(state);
    });
    if (!ready) return Fail("no sound server answered in time", outError);
    if (pa_context_get_state(mContext) != PA_CONTEXT_READY) return Fail(pa_strerror(pa_context_errno(mContext)), outError);
    return true;
  }

  // Runs the loop until the operation is done; false on time-out.
  bool Wait(pa_operation* inOperation) {
    if (!inOperation) return false;
    const bool done = RunUntil([&] { return pa_operation_get_state(inOperation) != PA_OPERATION_RUNNING; });
    if (!done) pa_operation_cancel(inOperation);
    pa_operation_unref(inOperation);
    return done;
  }

  pa_context* Context() { return mContext; }

 private:
  template <class Done>
  bool RunUntil(Done inDone) {
    while (!inDone()) {
      if (Now() > mDeadline) return false;
      // Blocks at most 10 ms at a time, so that the deadline is kept.
      pa_mainloop_prepare(mLoop, 10000);
      pa_mainloop_poll(mLoop);
      pa_mainloop_dispatch(mLoop);
    }
    return true;
  }
  static bool Fail(const char* inReason, std::string& outError) {
    outError = inReason;
    return false;
  }

  pa_mainloop* mLoop = nullptr;
  pa_context* mContext = nullptr;
  double mDeadline = Now() + kServerTimeout;
};

struct SinkQuery {
  std::string name;
  int channels = 0;
  pa_cvolume volume{};
  bool muted = false;
};

// The default sink with its channels, volume and mute.
bool QuerySink(Connection& ioConnection, SinkQuery& outSink, std::string& outError) {
  SinkQuery& sink = outSink;
  auto onServer = [](pa_context*, const pa_server_info* inInfo, void* inData) {
    auto* query = static_cast<SinkQuery*>(inData);
    if (inInfo && inInfo->default_sink_name) query->name = inInfo->default_sink_name;
  };
  if (!ioConnection.Wait(pa_context_get_server_info(ioConnection.Context(), onServer, &sink)) || sink.name.empty()) {
    outError = "the sound server names no default output";
    return false;
  }
  auto onSink = [](pa_context*, const pa_sink_info* inInfo, int inEnd, void* inData) {
    auto* query = static_cast<SinkQuery*>(inData);
    if (inEnd || !inInfo) return;
    query->channels = inInfo->channel_map.channels;
    query->volume = inInfo->volume;
    query->muted = inInfo->mute != 0;
  };
  if (!ioConnection.Wait(pa_context_get_sink_info_by_name(ioConnection.Context(), sink.name.c_str(), onSink, &sink)) ||
      sink.channels <= 0) {
    outError = "the default output could not be read";
    return false;
  }
  return true;
}

bool Confirm(Connection& ioConnection, pa_operation* inOperation, int& inSuccess, std::string& outError) {
  if (!ioConnection.Wait(inOperation) || !inSuccess) {
    outError = "the sound server refused the change";
    return false;
  }
  return true;
}

void OnSuccess(pa_context*, int inSuccess, void* inData) { *static_cast<int*>(inData) = inSuccess; }

}  // namespace

bool SetOutputVolume(double inFraction, std::string& outError) {
  Connection connection;
  if (!connection.Connect(outError)) return false;
  SinkQuery sink;
  if (!QuerySink(connection, sink, outError)) return false;
  pa_cvolume volume;
  const double fraction = std::clamp(inFraction, 0.0, 1.0);
  pa_cvolume_set(&volume, static_cast<unsigned>(sink.channels),
                 static_cast<pa_volume_t>(std::lround(fraction * PA_VOLUME_NORM)));
  int success = 0;
  return Confirm(connection, pa_context_set_sink_volume_by_name(connection.Context(), sink.name.c_str(), &volume, OnSuccess, &success),
                 success, outError);
}

bool StepOutputVolume(double inStep, std::string& outError) {
  Connection connection;
  if (!connection.Connect(outError)) return false;
  SinkQuery sink;
  if (!QuerySink(connection, sink, outError)) return false;
  const double current = static_cast<double>(pa_cvolume_max(&sink.volume)) / PA_VOLUME_NORM;
  const double wanted = std::clamp(current + inStep, 0.0, 1.0);
  pa_cvolume volume = sink.volume;
  pa_cvolume_scale(&volume, static_cast<pa_volume_t>(std::lround(wanted * PA_VOLUME_NORM)));
  int success = 0;
  return Confirm(connection, pa_context_set_sink_volume_by_name(connection.Context(), sink.name.c_str(), &volume, OnSuccess, &success),
                 success, outError);
}

bool ToggleOutputMute(std::string& outError) {
  Connection connection;
  if (!connection.Connect(outError)) return false;
  SinkQuery sink;
  if (!QuerySink(connection, sink, outError)) return false;
  int success = 0;
  return Confirm(connection,
                 pa_context_set_sink_mute_by_name(connection.Context(), sink.name.c_str(), sink.muted ? 0 : 1, OnSuccess, &success),
                 success, outError);
}

}  // namespace qvsound
