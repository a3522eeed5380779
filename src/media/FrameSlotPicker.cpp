#include "media/FrameSlotPicker.h"

#include <algorithm>

FrameSlotPicker::Decision FrameSlotPicker::offer(int64_t ticks) {
    if (!m_heldTicks) {
        m_heldTicks = ticks;
        m_heldSlot = m_slots.slotOf(ticks);
        return {std::nullopt, true};
    }
    // A frame stamped before the held one (a damaged or reordered stream) competes for the
    // held one's slot rather than going back in time.
    const int64_t slot = std::max(m_slots.slotOf(ticks), m_heldSlot);
    if (slot == m_heldSlot) {
        if (!m_slots.isNearer(slot, ticks, *m_heldTicks))
            return {std::nullopt, false};
        m_heldTicks = ticks;
        return {std::nullopt, true};
    }
    const SlotRun filled{m_heldSlot, slot};
    m_heldTicks = ticks;
    m_heldSlot = slot;
    return {filled, true};
}

std::optional<SlotRun> FrameSlotPicker::finish(int64_t lengthTicks) {
    if (!m_heldTicks)
        return std::nullopt;
    // A clip has at least one slot, so the first frame is always shown; a later one that
    // snapped past the clip's last slot (the last 60 fps frame, at 25 fps) is not.
    const SlotRun filled{m_heldSlot, std::max(m_heldSlot, m_slots.slotCountFor(lengthTicks))};
    m_heldTicks.reset();
    return filled;
}
