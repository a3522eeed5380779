/*
 * Runs quantising tasks in parallel and passes their results to the writer in submission order.
 * submit queues a future for each frame and writeOldest takes them from the front, so the writer
 * is used only on the calling thread. drain must be called after the last submit, since the
 * destructor only waits.
 */
#include "QuantisePipeline.h"

#include "GifWriter.h"

#include <algorithm>
#include <thread>

namespace gifenc {

// hardware_concurrency may return 0 when the count is unknown; the clamp then gives a limit of 1.
QuantisePipeline::QuantisePipeline(const FrameQuantiser& quantiser, GifWriter& writer,
                                   std::function<void(int64_t)> onWritten)
    : m_quantiser(quantiser), m_writer(writer), m_onWritten(std::move(onWritten)),
      m_limit(std::clamp(std::thread::hardware_concurrency(), 1u, 8u)) {}

QuantisePipeline::~QuantisePipeline() {
    // After a failure the frames still in flight are finished and thrown away.
    for (InFlight& pending : m_inFlight)
        if (pending.frame.valid())
            pending.frame.wait();
}

void QuantisePipeline::submit(FrameChanges changes, int64_t start) {
    while (m_inFlight.size() >= m_limit)
        writeOldest();
    if (changes.paintedCount == 0) { // nothing to quantise: no thread for it
        // An already fulfilled future keeps the frame's place in the queue.
        std::promise<IndexedFrame> ready;
        ready.set_value(m_quantiser.quantise(changes));
        m_inFlight.push_back({ready.get_future(), start});
        return;
    }
    m_inFlight.push_back(
        {std::async(std::launch::async,
                    [this, changes = std::move(changes)] { return m_quantiser.quantise(changes); }),
         start});
}

void QuantisePipeline::drain() {
    while (!m_inFlight.empty())
        writeOldest();
}

void QuantisePipeline::writeOldest() {
    InFlight oldest = std::move(m_inFlight.front());
    m_inFlight.pop_front();
    // get waits for the task and rethrows whatever it threw.
    m_writer.add(oldest.frame.get(), oldest.start);
    if (m_onWritten)
        m_onWritten(++m_written);
}

} // namespace gifenc
