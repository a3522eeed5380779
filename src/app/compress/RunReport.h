#pragma once

#include "engine/Job.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// A notification the compress view posts when a run ends.
struct FinishNotification {
    QString identifier;
    QString title;
    QString body;
    QStringList fileURLs; // what a click reveals
};

// What the compress view shows and posts once a run has returned its jobs.
struct RunReport {
    QString timeTaken;
    std::optional<QString> errorMessage;      // a single job that failed
    std::optional<QString> reducedSizeString; // bytes saved, as a byte count
    std::optional<FinishNotification> notification;

    // `convertsToGif`: the video format choice is GIF (a conversion is expected to grow, so its
    // growth is not reported as a reduction). `notify`: the user asked for notifications.
    static RunReport of(const QList<JobPtr>& jobs, bool convertsToGif, bool notify,
                        const std::function<QString()>& uniqueId = {});
};
