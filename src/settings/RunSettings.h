#pragma once

#include "model/Codec.h"
#include "model/TargetVideoFPS.h"

#include <QString>

// Where the three tools are, as a run uses them.
struct ToolPaths {
    QString ffmpeg;
    QString pngquant;
    QString gifski;
    friend bool operator==(const ToolPaths&, const ToolPaths&) = default;
};

// Everything a run takes from the preferences besides each job's own output options, read once
// on the main thread when the run starts. The worker never reads the store: a setting changed
// while jobs run applies from the next run on, and every job of a run is made the same way.
struct RunSettings {
    ToolPaths tools;
    bool hardwareAcceleration = false;
    Codec codec = Codec::libx264;
    TargetVideoFPS targetFPS = TargetVideoFPS::same;
    bool retainImageMetadata = false;
    bool retainCreationDate = false;
    bool copyOutputFilesToClipboard = false;
    bool confettiEnabled = false;
    // Jobs run at once: 0 is automatic, the cores the process may use.
    int maxConcurrentJobs = 0;

    static RunSettings fromPreferences();
    friend bool operator==(const RunSettings&, const RunSettings&) = default;
};
