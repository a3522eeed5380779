#pragma once

#include "FrameQuantiser.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <future>

namespace gifenc {

// Turning a picture into palette indices is the slow step, and each frame's is independent of
// the others, so it runs for several frames at once on other threads. The results are handed on
// in frame order on the calling thread. Only a few frames are in flight at a time, which bounds
// the memory used.
class FramePipeline {
public:
    // `deliver` gets each frame with the time it starts, in hundredths of a second.
    explicit FramePipeline(std::function<void(IndexedFrame, int64_t)> deliver);
    ~FramePipeline();
    FramePipeline(const FramePipeline&) = delete;
    FramePipeline& operator=(const FramePipeline&) = delete;

    // Runs `work` on another thread; its frame is delivered once every earlier one has been.
    void submit(std::function<IndexedFrame()> work, int64_t start);
    // A frame already made, delivered in its turn.
    void submitReady(IndexedFrame frame, int64_t start);
    // Waits for every frame still in flight and delivers it.
    void drain();

private:
    struct InFlight {
        std::future<IndexedFrame> frame;
        int64_t start;
    };
    void makeRoom();
    void deliverOldest();

    std::function<void(IndexedFrame, int64_t)> m_deliver;
    size_t m_limit;
    std::deque<InFlight> m_inFlight;
};

} // namespace gifenc
