#pragma once

#include "engine/Job.h"
#include "engine/SlotRules.h"

#include <QList>
#include <QThread>

#include <functional>
#include <memory>
#include <optional>

class ProcessHandle;

// One of the places where a queue runs a job: its own thread, working through the queue's list
// beside the other slots. A run has as many as it takes jobs at once.
struct JobSlot {
    int number = 0; // 0 for the first slot; also names its staging folders
    std::unique_ptr<QThread> thread;

    // The slot thread's own: changes for the main thread held back while it prepares a job, and
    // whether they go at once.
    QList<std::function<void()>> heldChanges;
    bool sendsChangesAtOnce = false;

    // Guarded by the queue's mutex: what the slot works on now.
    JobPtr job;
    SlotClass slotClass = SlotClass::shared;
    std::optional<int> toolThreads;   // for the job's tool, when it shares the machine
    ProcessHandle* process = nullptr; // lives on the slot thread

    // The slot whose thread calls this, or null on any other thread.
    static JobSlot* current();
    static void setCurrent(JobSlot* slot);
};
