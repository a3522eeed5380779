#include "engine/ImageLookahead.h"

#include "engine/ImageSizing.h"
#include "engine/LiteralMediaFile.h"
#include "platform/FileStamp.h"

#include <QFile>
#include <QHash>
#include <QMutex>
#include <QThread>
#include <QThreadPool>

#include <chrono>
#include <future>
#include <memory>
#include <optional>

namespace ImageLookahead {

namespace {

Facts readNow(const QString& path, bool withDemuxer) {
    Facts facts;
    if (withDemuxer)
        facts.demuxer =
            LiteralMediaFile::stillImageReaderName(QFile::encodeName(path).toStdString());
    facts.orientation = ImageSizing::orientation(path);
    return facts;
}

struct Found {
    std::optional<FileStamp> stamp; // the file as it was throughout; empty if it changed
    bool withDemuxer = false;
    Facts facts;
};

Found findNow(const QString& path, bool withDemuxer) {
    const std::optional<FileStamp> before = FileStamp::of(path);
    Found found{std::nullopt, withDemuxer, readNow(path, withDemuxer)};
    if (before && before == FileStamp::of(path))
        found.stamp = before;
    return found;
}

// Look-aheads for jobs that never came (a stopped run) are dropped beyond this many.
constexpr qsizetype keptAhead = 8;

QMutex& mutex() {
    static QMutex instance;
    return instance;
}

QHash<QString, std::shared_future<Found>>& waiting() {
    static QHash<QString, std::shared_future<Found>> instance;
    return instance;
}

// A pool of its own: the shared one may be busy with long work (thumbnails, a library
// loading), and a job never waits behind that for its look-ahead.
QThreadPool& pool() {
    static QThreadPool instance;
    static const bool oneThread = [] {
        instance.setMaxThreadCount(1);
        return true;
    }();
    Q_UNUSED(oneThread);
    return instance;
}

} // namespace

void lookAhead(const QString& path, bool withDemuxer) {
    auto task = std::make_shared<std::packaged_task<Found()>>(
        [path, withDemuxer] { return findNow(path, withDemuxer); });
    {
        QMutexLocker lock(&mutex());
        if (waiting().contains(path))
            return;
        if (waiting().size() >= keptAhead)
            waiting().clear();
        waiting().insert(path, task->get_future().share());
    }
    pool().start([task] {
        // Reading ahead must not hold up the tool that is just starting, nor the job thread:
        // on two cores both are often busy then. An idle-class thread runs only on a core that
        // would otherwise idle.
        QThread::currentThread()->setPriority(QThread::IdlePriority);
        (*task)();
    });
}

Facts facts(const QString& path, bool withDemuxer) {
    std::shared_future<Found> ahead;
    {
        QMutexLocker lock(&mutex());
        ahead = waiting().take(path);
    }
    // A look-ahead still at work is not waited for: on a busy machine its idle-class thread may
    // not get a core for a while, and this job would wait behind everything else.
    if (ahead.valid() && ahead.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
        const Found& found = ahead.get();
        if (found.stamp && found.stamp == FileStamp::of(path) &&
            (found.withDemuxer || !withDemuxer))
            return found.facts;
    }
    return readNow(path, withDemuxer);
}

void waitForLookAheads() {
    pool().waitForDone();
}

} // namespace ImageLookahead
