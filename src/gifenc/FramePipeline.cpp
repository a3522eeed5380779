/*
 * Queues each frame as a future and delivers from the front, so frames leave in the order they
 * were submitted. Both submit methods may block and call `deliver` to make room. The owner has to
 * call drain at the end, because the destructor waits without delivering.
 */
#include "FramePipeline.h"

#include <algorithm>
#include <thread>

namespace gifenc {

// hardware_concurrency may return 0; a limit of 0 would make makeRoom pop from an empty queue.
FramePipeline::FramePipeline(std::function<void(IndexedFrame, int64_t)> deliver)
    : m_deliver(std::move(deliver)),
      m_limit(std::clamp(std::thread::hardware_concurrency(), 1u, 8u)) {}

FramePipeline::~FramePipeline() {
    // After a failure the frames still in flight are finished and thrown away.
    for (InFlight& pending : m_inFlight)
        if (pending.frame.valid())
            pending.frame.wait();
}

void FramePipeline::makeRoom() {
    while (m_inFlight.size() >= m_limit)
        deliverOldest();
}

void FramePipeline::submit(std::function<IndexedFrame()> work, int64_t start) {
    makeRoom();
    m_inFlight.push_back({std::async(std::launch::async, std::move(work)), start});
}

void FramePipeline::submitReady(IndexedFrame frame, int64_t start) {
    makeRoom();
    std::promise<IndexedFrame> ready;
    ready.set_value(std::move(frame));
    m_inFlight.push_back({ready.get_future(), start});
}

void FramePipeline::drain() {
    while (!m_inFlight.empty())
        deliverOldest();
}

void FramePipeline::deliverOldest() {
    InFlight oldest = std::move(m_inFlight.front());
    m_inFlight.pop_front();
    // get() waits for the frame and rethrows whatever its work threw.
    m_deliver(oldest.frame.get(), oldest.start);
}

} // namespace gifenc
