#pragma once

// Records every job the runners tell of (JobOutcomes) into the history. Each program that runs
// jobs calls this once at its start, on the main thread; later calls change nothing.
namespace HistoryRecording {
void follow();
}
