#pragma once

#include "model/InputFile.h"

#include <QList>
#include <QObject>
#include <QThreadPool>

#include <atomic>
#include <functional>
#include <memory>

// The two checks that must open the files (an audio track, a video track with an alpha
// channel), run on a worker thread of their own. A newer set of inputs supersedes the running
// check: it stops at the next file and its result is never delivered, so the last set wins.
class MediaChecks : public QObject {
    Q_OBJECT
public:
    struct Facts {
        bool hasAudio = false;
        bool hasAlpha = false;
    };
    using Probe = std::function<Facts(const QString& path)>; // called on the worker thread

    // The in-process libavformat probe unless a test says otherwise.
    explicit MediaChecks(Probe probe = {}, QObject* parent = nullptr);
    ~MediaChecks() override;

    void start(const QList<InputFile>& files);
    // Drops whatever is running (an empty input set needs no check).
    void cancel();

signals:
    // On the main thread, for the latest set only.
    void checked(bool hasAudio, bool hasTransparency);

private:
    Probe m_probe;
    std::shared_ptr<std::atomic<quint64>> m_generation;
    QThreadPool m_pool;
};
