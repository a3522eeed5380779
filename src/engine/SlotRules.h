#pragma once

#include <QList>

#include <optional>

class Job;

// What a job asks of the machine, for running jobs side by side.
enum class SlotClass {
    // One core's work: an image, a GIF made smaller, an in-process coder. Such jobs run beside
    // one another, each tool on its share of the cores.
    shared,
    // A job that takes the whole machine and runs with nothing beside it: a tool that already
    // spreads over every core (a video encode, the transparent export, the GIF encoder on a
    // video), whose time pictures beside it would lengthen by a sixth
    // (bench_runner_parallel_ratio),
    // or an image so large that several at once could exhaust the memory.
    wholeMachine,
};

// The rules of a queue that runs several jobs at once. Pure, apart from the header read of
// classOf and the affinity read of usableCores.
namespace SlotRules {

// Images above this many pixels take the machine to themselves (a decoded 50 MP picture with
// its scaled copy is about half a gigabyte).
inline constexpr qint64 largeImagePixels = 50'000'000;

// The cores this process may run on, from its CPU affinity; at least 1.
int usableCores();
// The number of jobs a run takes at once: the setting, or every usable core for 0 (automatic).
int slotCount(int setting, int cores);

// The slot class of a job; an image's size is read from its header.
SlotClass classOf(const Job& job);

// What a waiting job does when its turn in list order comes: it starts, or it waits, and the
// jobs after it with it (every slot taken; a whole-machine job running, or next in line while
// others run), so the list's order holds and a whole-machine job is never kept waiting by the
// pictures behind it.
enum class Turn { start, waitHere };
Turn turnOf(SlotClass waiting, const QList<SlotClass>& running, int slotCount);

// The thread count for a shared job's tool when `sharing` jobs use the machine together
// (itself included), or nothing where the tool keeps its own default of every core.
std::optional<int> toolThreads(SlotClass slotClass, int sharing, int cores);

} // namespace SlotRules
