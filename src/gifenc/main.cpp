// ovalith-gifski: turns a video or an animated GIF into a looping animated GIF. It speaks the
// command line Ovalith uses for gifski, prints a "#"/"." progress bar on standard output, and
// on any failure prints one line on standard error, exits non-zero and leaves no output file.
#include "Arguments.h"
#include "ChangeTracker.h"
#include "ClipPalette.h"
#include "EncodeError.h"
#include "FramePipeline.h"
#include "FrameQuantiser.h"
#include "FrameScaler.h"
#include "GifWriter.h"
#include "Interruption.h"
#include "LossyLzw.h"
#include "PaletteChangeTracker.h"
#include "ProgressBar.h"
#include "ThreadWaiting.h"
#include "VideoDecoder.h"
#include "media/FrameSlotPicker.h"

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/rational.h>
}

#include <algorithm>
#include <cstdio>
#include <functional>
#include <new>
#include <optional>
#include <string>
#include <vector>

namespace gifenc {
namespace {

// Every clip is read once first for one palette that could serve all its frames, and where that
// palette comes close enough to the pictures it does: every frame then uses it undithered and
// leaves alone each pixel whose colour index stays the same (PaletteChangeTracker), so noise and
// slow drift within one colour's reach cost nothing, nothing trails, and a colour keeps its index
// from frame to frame, which keeps the compressed strings long. On screen recordings, pans over
// photos, fractal zooms and grainy video that beat a palette for each frame at every quality. A
// clip whose colours change too much for one palette (cuts between scenes, or a zoom from a
// wide view deep into detail) gives each frame its own from quality 50 up: the clip's best
// palette of 255 colours must reach this (libimagequant's scale; those four kinds of clip reach
// 79 to 100 over a few seconds). Below 50 the few colours serve no clip well either way, and the
// shared palette's stable indices made the smaller files for the same likeness.
constexpr int sharedPaletteFloor = 70;
constexpr int alwaysSharedBelow = 50;

struct ClipEnd {
    int64_t lengthTicks = 0; // from the first frame's start to the last one's end
    int64_t slots = 0;       // output frames shown
};

// Lays the clip's pictures over the output slots (FrameSlots): `show` gets each picture that at
// least one slot shows, scaled, with the slots [first, end) that show it.
ClipEnd walkClip(VideoDecoder& decoder, FrameScaler& scaler, const FrameSlots& slots,
                 const std::string& input,
                 const std::function<void(const std::vector<uint8_t>&, int64_t, int64_t)>& show) {
    FrameSlotPicker picker(slots);
    std::optional<DecodedFrame> held; // the picture whose slots are not known yet
    std::optional<int64_t> origin;
    ClipEnd end;
    auto showHeld = [&](SlotRun run) {
        show(scaler.toRgba(*held->picture), run.first, run.end);
        end.slots = run.end;
    };
    while (auto frame = decoder.next()) {
        if (!origin)
            origin = frame->ticks;
        const int64_t ticks = frame->ticks - *origin;
        const int64_t lasts =
            frame->durationTicks > 0 ? frame->durationTicks : decoder.nominalFrameTicks();
        end.lengthTicks = std::max(end.lengthTicks, ticks + lasts);
        const FrameSlotPicker::Decision decision = picker.offer(ticks);
        if (decision.heldFills)
            showHeld(*decision.heldFills);
        if (decision.holdOffered)
            held = std::move(frame);
    }
    const std::optional<SlotRun> last = picker.finish(end.lengthTicks);
    if (!last)
        throw EncodeError("no picture could be decoded from \"" + input + "\"");
    if (last->end > last->first)
        showHeld(*last);
    return end;
}

// --fps as an exact fraction: whole rates stay whole, 29.97 becomes 2997/100.
Ratio requestedRate(double fps) {
    const AVRational rate = av_d2q(fps, 1000000);
    return {rate.num, rate.den};
}

void encode(const Arguments& arguments) {
    VideoDecoder decoder(arguments.input);
    const OutputSize size =
        outputSizeFor(decoder.width(), decoder.height(), arguments.width.value_or(0));
    FrameScaler scaler(size);
    const FrameSlots slots(
        FrameSlots::slotRate(requestedRate(arguments.fps), decoder.nominalRate()),
        decoder.timeBase());
    GifWriter writer(arguments.output, size.width, size.height,
                     LossyLzw::toleranceFor(arguments.quality));
    const auto announced = decoder.announcedTicks();
    const int64_t expected = announced ? slots.slotCountFor(*announced) : 0;
    // Reading the clip for its palette counts as half the work.
    ProgressBar bar(stdout, 2 * expected);

    std::optional<SharedPalette> palette;
    std::optional<PaletteChangeTracker> sharedTracker;
    {
        VideoDecoder firstPass(arguments.input);
        ClipPalette clip(arguments.quality, expected * size.width * size.height);
        walkClip(firstPass, scaler, slots, arguments.input,
                 [&](const std::vector<uint8_t>& rgba, int64_t, int64_t end) {
                     clip.add(rgba, size.width, size.height);
                     bar.update(std::min(end, expected));
                 });
        SharedPalette candidate = clip.palette();
        if (arguments.quality < alwaysSharedBelow ||
            clip.fullPaletteQuality() >= sharedPaletteFloor) {
            palette = std::move(candidate);
            writer.setSharedPalette(*palette);
            sharedTracker.emplace(size.width, size.height, palette->transparentIndex());
        }
    }
    const bool sharesPalette = palette.has_value();
    int64_t progress = expected;

    // Only frames with a palette of their own need the tracker's copy of the screen.
    std::optional<ChangeTracker> tracker;
    if (!sharesPalette)
        tracker.emplace(size.width, size.height, arguments.quality);
    const FrameQuantiser quantiser(arguments.quality);
    FramePipeline pipeline([&](IndexedFrame frame, int64_t start) {
        // With a shared palette the frame comes as the whole picture's indices; a repeated
        // picture comes empty and changes nothing.
        if (sharedTracker && !frame.indices.empty())
            frame = sharedTracker->changesIn(std::move(frame.indices));
        writer.add(std::move(frame), start);
        bar.update(++progress);
    });
    const ClipEnd end = walkClip(
        decoder, scaler, slots, arguments.input,
        [&](const std::vector<uint8_t>& rgba, int64_t first, int64_t end) {
            for (int64_t k = first; k < end; ++k) {
                const int64_t start = slots.startCentiseconds(k);
                if (palette && k > first) {
                    pipeline.submitReady({}, start);
                } else if (palette) {
                    pipeline.submit(
                        [&palette, rgba] {
                            IndexedFrame frame;
                            frame.indices = palette->indicesOf(rgba);
                            return frame;
                        },
                        start);
                } else if (FrameChanges changes = tracker->changesIn(rgba);
                           changes.paintedCount == 0) { // nothing to quantise: no thread for it
                    pipeline.submitReady(quantiser.quantise(changes), start);
                } else {
                    pipeline.submit(
                        [&quantiser, changes = std::move(changes)] {
                            return quantiser.quantise(changes);
                        },
                        start);
                }
            }
        });
    pipeline.drain();
    writer.finish(slots.endCentiseconds(end.slots, end.lengthTicks));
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
