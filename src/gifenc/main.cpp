// ovalith-gifski: turns a video or an animated GIF into a looping animated GIF. It speaks the
// command line Ovalith uses for gifski, prints a "#"/"." progress bar on standard output, and
// on any failure prints one line on standard error, exits non-zero and leaves no output file.
#include "Arguments.h"
#include "ChangeTracker.h"
#include "EncodeError.h"
#include "FrameQuantiser.h"
#include "FrameScaler.h"
#include "FrameTimeline.h"
#include "GifWriter.h"
#include "Interruption.h"
#include "ProgressBar.h"
#include "QuantisePipeline.h"
#include "ThreadWaiting.h"
#include "VideoDecoder.h"

extern "C" {
#include <libavutil/frame.h>
}

#include <algorithm>
#include <cstdio>
#include <new>
#include <optional>
#include <string>
#include <vector>

namespace gifenc {
namespace {

void encode(const Arguments& arguments) {
    VideoDecoder decoder(arguments.input);
    const OutputSize size =
        outputSizeFor(decoder.width(), decoder.height(), arguments.width.value_or(0));
    FrameScaler scaler(size);
    ChangeTracker tracker(size.width, size.height, arguments.quality);
    const FrameQuantiser quantiser(arguments.quality);
    const FrameTimeline timeline(arguments.fps);
    GifWriter writer(arguments.output, size.width, size.height);
    const auto announced = decoder.announcedDuration();
    ProgressBar bar(stdout, announced ? timeline.frameCountFor(*announced) : 0);
    QuantisePipeline pipeline(quantiser, writer, [&bar](int64_t done) { bar.update(done); });

    // The source picture on screen now, and the output frames made so far.
    std::optional<DecodedFrame> shown;
    std::vector<uint8_t> shownRgba;
    double origin = 0;
    double end = 0;
    int64_t written = 0;

    auto writeUpTo = [&](int64_t count) {
        for (; written < count; ++written) {
            if (shownRgba.empty()) // scaled once however often it repeats
                shownRgba = scaler.toRgba(*shown->picture);
            pipeline.submit(tracker.changesIn(shownRgba), timeline.startCentiseconds(written));
        }
    };

    while (auto frame = decoder.next()) {
        if (!shown)
            origin = frame->time;
        const double time = frame->time - origin;
        if (shown)
            writeUpTo(timeline.framesStartingBefore(time));
        const double lasts = frame->duration > 0 ? frame->duration : decoder.nominalFrameDuration();
        end = std::max(end, time + lasts);
        shown = std::move(frame);
        shownRgba.clear();
    }
    if (!shown)
        throw EncodeError("no picture could be decoded from \"" + arguments.input + "\"");
    writeUpTo(std::max(written, timeline.frameCountFor(end)));
    pipeline.drain();
    writer.finish(std::max(FrameTimeline::centiseconds(end), timeline.startCentiseconds(written)));
    bar.finish();
}

} // namespace
} // namespace gifenc

int main(int argc, char** argv) {
    using namespace gifenc;
    ThreadWaiting::sleepWhileIdle(argv);
    try {
        const Arguments arguments = parseArguments(std::vector<std::string>(argv + 1, argv + argc));
        if (arguments.help) {
            std::fputs(usageText(), stdout);
            return 0;
        }
        if (arguments.version) {
            std::puts("ovalith-gifski " OVALITH_VERSION);
            return 0;
        }
        Interruption::install();
        encode(arguments);
        return 0;
    } catch (const EncodeError& error) {
        std::fprintf(stderr, "ovalith-gifski: %s\n", error.what());
    } catch (const std::bad_alloc&) {
        std::fputs("ovalith-gifski: out of memory\n", stderr);
    }
    return 1;
}
