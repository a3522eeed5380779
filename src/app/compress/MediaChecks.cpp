/*
 * Probes the video files of an input set on a single worker thread and reports the combined facts
 * on the main thread. A shared generation counter decides which check is current: start and cancel
 * raise it, and a check whose number no longer matches gives up.
 */
#include "app/compress/MediaChecks.h"

#include "codecs/MediaProbe.h"

#include <QCoreApplication>
#include <QPointer>

MediaChecks::MediaChecks(Probe probe, QObject* parent)
    : QObject(parent), m_probe(std::move(probe)),
      m_generation(std::make_shared<std::atomic<quint64>>(0)) {
    if (!m_probe)
        m_probe = [](const QString& path) {
            const MediaInfo info = MediaProbe::probe(path);
            return Facts{info.audioTrackCount > 0, info.hasAlpha};
        };
    // One file at a time: the checks should not crowd out the thumbnails or a run.
    m_pool.setMaxThreadCount(1);
}

MediaChecks::~MediaChecks() {
    // Raising the counter first lets the worker quit at the next file, so the wait lasts no longer
    // than the probe in progress.
    cancel();
    m_pool.waitForDone();
}

void MediaChecks::cancel() {
    ++*m_generation;
}

void MediaChecks::start(const QList<InputFile>& files) {
    const quint64 generation = ++*m_generation;
    QStringList videos;
    for (const InputFile& file : files)
        if (file.fileType.kind() == FileType::Kind::video)
            videos.append(file.url.toLocalFile());
    QPointer<MediaChecks> self(this);
    // The counter and probe are captured by value, so the worker never reaches through `self`,
    // which it only passes on.
    m_pool.start([self, videos, generation, counter = m_generation, probe = m_probe] {
        Facts found;
        for (const QString& path : videos) {
            if (counter->load() != generation)
                return;
            const Facts facts = probe(path);
            found.hasAudio = found.hasAudio || facts.hasAudio;
            found.hasAlpha = found.hasAlpha || facts.hasAlpha;
            // Both facts are already true, so further files cannot change the result.
            if (found.hasAudio && found.hasAlpha)
                break;
        }
        QMetaObject::invokeMethod(qApp, [self, found, generation, counter] {
            // Checked again because a newer start or cancel may have come while this call was
            // queued.
            if (self && counter->load() == generation)
                emit self->checked(found.hasAudio, found.hasAlpha);
        });
    });
}
