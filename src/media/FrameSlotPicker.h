#pragma once

#include "media/FrameSlots.h"

#include <cstdint>
#include <optional>

// The slots [first, end) one source frame fills.
struct SlotRun {
    int64_t first = 0;
    int64_t end = 0;
    friend bool operator==(const SlotRun&, const SlotRun&) = default;
};

// Applies FrameSlots to a stream read once, in presentation order, holding one frame back: a
// frame's slots are only known once the next frame (or the end) has been seen.
class FrameSlotPicker {
public:
    explicit FrameSlotPicker(FrameSlots slots) : m_slots(slots) {}

    struct Decision {
        // The frame held so far is final and fills these slots.
        std::optional<SlotRun> heldFills;
        // The offered frame is held from now on; the one held before, unless it fills slots
        // above, is never shown. When false the offered frame is never shown.
        bool holdOffered = false;
    };
    // The next frame, `ticks` after the first one.
    Decision offer(int64_t ticks);
    // The end of the clip, `lengthTicks` long: the slots the held frame fills, through the last
    // slot of the clip; an empty run when it falls after that slot. Nothing when no frame was
    // offered.
    std::optional<SlotRun> finish(int64_t lengthTicks);

    const FrameSlots& slots() const { return m_slots; }

private:
    FrameSlots m_slots;
    std::optional<int64_t> m_heldTicks;
    int64_t m_heldSlot = 0;
};
