#pragma once

#include <cstdint>
#include <optional>

// A rate or a time base as an exact fraction, num / den, as FFmpeg keeps them.
struct Ratio {
    int64_t num = 0;
    int64_t den = 1;
};

// Samples a video at a constant rate. Slot k lies k / rate seconds after the first source
// frame. Each source frame snaps to the slot nearest its timestamp (one exactly midway goes to
// the later slot); a slot shows, of the frames that snapped to it, the one nearest to it (on a
// tie the earlier), and a slot no frame snapped to keeps showing the picture before it.
//
// Timestamps stay in the stream's own ticks and every comparison is exact, so container
// rounding cannot push a frame out of its slot: a frame stored at 33 ms is the one for the slot
// at 33.33 ms, and one at 67 ms the one for 66.67 ms. So at the source's own rate every frame
// gets a slot, below it frames are dropped evenly (the nearest one to each slot stays), and a
// variable-rate source keeps its own timing to within half a slot.
//
// GIF delays count whole centiseconds: slot k starts at floor(100 k / rate) cs, so the rounding
// is spread (30 fps gives 3, 3, 4 cs in turn) and never drifts.
//
// Plain C++, shared by the GIF encoder and the app's frame readers.
class FrameSlots {
public:
    // `rate` in slots a second, `timeBase` in seconds a tick; both must be positive.
    FrameSlots(Ratio rate, Ratio timeBase);

    // The rate to sample at: the one asked for, but never above the source's own. Faster
    // slots could only repeat pictures, and the repeats would come unevenly.
    static Ratio slotRate(Ratio requested, std::optional<Ratio> sourceRate);

    Ratio rate() const { return m_rate; }

    // The slot a frame `ticks` after the first one snaps to.
    int64_t slotOf(int64_t ticks) const;
    // Whether a frame at `candidate` ticks is the better one for `slot` than one at `current`.
    bool isNearer(int64_t slot, int64_t candidate, int64_t current) const;
    // How many slots a clip of `lengthTicks` gets: its length times the rate, rounded to the
    // nearest whole slot (half up), and at least one.
    int64_t slotCountFor(int64_t lengthTicks) const;

    // When slot k starts, in hundredths of a second from the first frame.
    int64_t startCentiseconds(int64_t slot) const;
    // When the last of `slots` ends: the clip's own length to the nearest centisecond, or, when
    // the clip ends within its own precision of the slots' end (half a centisecond, or one tick
    // of a coarser time base such as a GIF's), that end, so the last delay follows the same
    // pattern as the others. Always after the last slot's start.
    int64_t endCentiseconds(int64_t slots, int64_t lengthTicks) const;

    // The single-target form, for one picture at a time (a thumbnail, a preview frame): whether
    // a frame at `candidate` is the better one for `target` than one at `current`, all in ticks.
    static bool isNearerTo(int64_t target, int64_t candidate, int64_t current);

private:
    Ratio m_rate;
    Ratio m_timeBase;
    // Slot k lies at k * m_ticksNum / m_ticksDen ticks.
    __int128 m_ticksNum;
    __int128 m_ticksDen;
};
