#pragma once

#include "ChangeTracker.h"
#include "FrameQuantiser.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <future>

namespace gifenc {

class GifWriter;

// Quantising is the slow step and each frame's is independent once its changes are known, so
// frames are quantised on several threads at once and handed to the writer in their order.
// Only a few frames are in flight at a time, which bounds the memory used.
class QuantisePipeline {
public:
    // `onWritten` is told how many frames have reached the writer.
    QuantisePipeline(const FrameQuantiser& quantiser, GifWriter& writer,
                     std::function<void(int64_t)> onWritten);
    ~QuantisePipeline();
    QuantisePipeline(const QuantisePipeline&) = delete;
    QuantisePipeline& operator=(const QuantisePipeline&) = delete;

    // `start` is when the frame appears, in hundredths of a second.
    void submit(FrameChanges changes, int64_t start);
    // Waits for every frame still in flight and writes it.
    void drain();

private:
    struct InFlight {
        std::future<IndexedFrame> frame;
        int64_t start;
    };
    void writeOldest();

    const FrameQuantiser& m_quantiser;
    GifWriter& m_writer;
    std::function<void(int64_t)> m_onWritten;
    size_t m_limit;
    std::deque<InFlight> m_inFlight;
    int64_t m_written = 0;
};

} // namespace gifenc
