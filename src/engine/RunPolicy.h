#pragma once

#include "model/OutputType.h"

#include <QString>

// How a queue runs its jobs, as data: the two queues of the application (the main window's and
// the background one of the drop zone, watched folders and URL commands) are the same queue
// with different policies.
struct RunPolicy {
    // How the queue shows its progress: the main window's progress with the launcher entry's
    // bar and count, or the share of jobs reached (a video shows its own), for the notch panel.
    enum class Progress { launcherEntry, shareOfJobs };

    QString threadName;
    Progress progress = Progress::launcherEntry;
    // Videos that keep their transparency go to the transparent export; otherwise they go to
    // ffmpeg like any other.
    bool exportsTransparency = true;
    // Whether ffmpeg's progress is read for Matroska inputs, whose time field the main window
    // does not trust.
    bool readsMatroskaProgress = false;
    // Whether a GIF made smaller is made again at a lower quality when its result is no
    // smaller, as videos always are.
    bool retriesGifCompression = true;
    // Whether a "Finalizing" status is shown near the end of a video.
    bool showsFinalizing = true;
    // A file sent again after its job ran: refused as listed, or run again.
    bool resentFilesRunAgain = false;

    // The main window and `ovalith compress`.
    static RunPolicy mainWindow();
    // The drop zone, watched folders, URL commands, `ovalith open` and `ovalith watch`.
    static RunPolicy background();

    bool retriesAtLowerQuality(OutputKind kind) const {
        return kind == OutputKind::video ||
               (kind == OutputKind::gifCompress && retriesGifCompression);
    }
};
