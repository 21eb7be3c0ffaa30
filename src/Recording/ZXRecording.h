// The engine's recording: the two process-wide observers and the quick-macro recorders. The
// observers exist from start-up to shutdown; what they record is not built yet.
#pragma once

// Each asserts that its observer does not exist yet.
void CreateRecordingObserver();
void CreateStopRecordingObserver();
void DeleteRecordingObserver();
// Deletes every quick-macro recorder, then the stop-recording observer.
void StopRecorderDomain();
// Deletes every quick-macro recorder; each stores its recording.
void DeleteAllRecorders();
