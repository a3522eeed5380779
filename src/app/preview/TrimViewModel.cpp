/*
 * Keeps three things about one video in step: its probed length, the range held by the compress
 * object, and a draft selection used while trimming. Loading a path reads the stored range at once
 * and probes the length on a worker thread, whose result arrives through setDuration. beginTrim
 * fills the draft, setStart and setEnd move it, and confirm writes it out and reads it back. The
 * playback helpers look only at the stored range and the length, so moving the draft never changes
 * what plays.
 */
#include "app/preview/TrimViewModel.h"

#include "app/preview/LooseCall.h"
#include "app/shell/SceneGraphChoice.h"
#include "app/thumbnails/ThumbnailRequest.h"
#include "codecs/MediaProbe.h"

#include <QCoreApplication>
#include <QDir>
#include <QFutureWatcher>
#include <QMediaPlayer>
#include <QtConcurrent>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

TrimViewModel::TrimViewModel(QObject* parent)
    : QObject(parent), m_playerPictureDrawn(SceneGraphChoice::drawsVideo()) {}

bool TrimViewModel::mediaBackendInstalled() {
    // Qt Multimedia 6.4 ends the process when a player is made without a backend, so the
    // plugin is looked for before any player exists.
    const QString wanted = qEnvironmentVariable("QT_MEDIA_BACKEND");
    // With QT_MEDIA_BACKEND=ffmpeg only libffmpegmediaplugin.so counts; with it unset or empty,
    // any name matching the wildcard does.
    const QStringList names = wanted.isEmpty()
                                  ? QStringList{u"lib*mediaplugin.so"_s}
                                  : QStringList{u"lib"_s + wanted + u"mediaplugin.so"_s};
    const QStringList folders = QCoreApplication::libraryPaths();
    return std::any_of(folders.begin(), folders.end(), [&](const QString& folder) {
        return !QDir(folder + u"/multimedia"_s).entryList(names, QDir::Files).isEmpty();
    });
}

void TrimViewModel::setCompress(QObject* compress) {
    if (m_compress == compress)
        return;
    m_compress = compress;
    emit compressChanged();
    // The path may have been set before the store, so its range is asked for again here.
    readStoredRange();
    emit canTrimChanged();
}

// The length check also keeps the clamps in beginTrim valid: below minimumGap their upper bound
// would be negative.
bool TrimViewModel::canTrim() const {
    return m_compress && m_duration && *m_duration >= minimumGap;
}

double TrimViewModel::playStart() const {
    return m_stored ? m_stored->first : 0.0;
}

double TrimViewModel::playEnd() const {
    return m_stored ? m_stored->second : duration();
}

void TrimViewModel::load(const QString& path) {
    loadWithDuration(path, std::nullopt);
    if (path.isEmpty())
        return;
    // Set after loadWithDuration, which clears the flag; the extra durationChanged makes bindings
    // to probing and unreadable read again.
    m_probing = true;
    emit durationChanged();
    const quint64 generation = m_generation;
    auto* watcher = new QFutureWatcher<std::optional<double>>(this);
    // Connected before setFuture, so a probe that finishes quickly is not missed. If file A starts
    // as generation 1 and B as 2, A's late result finds 2 and is dropped.
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, generation] {
        watcher->deleteLater();
        if (generation != m_generation)
            return; // a newer file was opened meanwhile
        m_probing = false;
        setDuration(watcher->result());
    });
    // The worker captures only a copy of the path and touches no member, so it needs no lock.
    watcher->setFuture(QtConcurrent::run([path]() -> std::optional<double> {
        const MediaInfo info = MediaProbe::probe(path);
        if (!info.readable || !info.hasVideo() || !info.duration || *info.duration <= 0)
            return std::nullopt;
        return info.duration;
    }));
}

void TrimViewModel::loadWithDuration(const QString& path, std::optional<double> seconds) {
    ++m_generation;
    // Any load ends a trim in progress and drops its draft, even when the path is the same.
    setTrimming(false);
    if (m_path != path) {
        m_path = path;
        emit pathChanged();
    }
    // Without a backend there is no player; under the software scene graph the player plays
    // but its picture is never drawn.
    const bool frames = !mediaBackendInstalled() || !m_playerPictureDrawn;
    // Worked out afresh for each load, so a playerFailed from the previous file does not stick.
    if (m_showsFrames != frames) {
        m_showsFrames = frames;
        emit showsFramesChanged();
    }
    m_probing = false;
    readStoredRange();
    setDuration(seconds);
}

// Accepts only a list of exactly two finite numbers with 0 <= start < end; anything else counts as
// no stored range, and the whole file plays. The end is not compared with the length, which may
// still be unknown at this point.
void TrimViewModel::readStoredRange() {
    std::optional<std::pair<double, double>> stored;
    if (m_compress && !m_path.isEmpty()) {
        const std::optional<QVariant> answer =
            LooseCall::call(m_compress, "trimRange", {QVariant(m_path)});
        const QVariantList range = answer ? answer->toList() : QVariantList();
        if (range.size() == 2) {
            bool startOk = false;
            bool endOk = false;
            const double start = range[0].toDouble(&startOk);
            const double end = range[1].toDouble(&endOk);
            if (startOk && endOk && std::isfinite(start) && std::isfinite(end) && start >= 0 &&
                end > start)
                stored = std::pair(start, end);
        }
    }
    if (stored != m_stored) {
        m_stored = stored;
        emit rangeChanged();
    }
}

void TrimViewModel::setDuration(std::optional<double> seconds) {
    // Zero, negative and non-finite lengths all become "unknown", which makes duration() 0 and
    // canTrim() false.
    if (seconds && (!std::isfinite(*seconds) || *seconds <= 0))
        seconds.reset();
    m_duration = seconds;
    emit durationChanged();
    emit canTrimChanged();
    emit rangeChanged(); // the whole file's end moves with the length
}

void TrimViewModel::setTrimming(bool trimming) {
    if (m_trimming == trimming)
        return;
    m_trimming = trimming;
    emit trimmingChanged();
}

void TrimViewModel::setSelection(double start, double end) {
    if (start == m_start && end == m_end)
        return;
    m_start = start;
    m_end = end;
    emit selectionChanged();
}

void TrimViewModel::beginTrim() {
    if (!canTrim())
        return;
    const double length = *m_duration;
    // A stored range from a longer reading of the file is brought inside this one.
    double start = m_stored ? std::clamp(m_stored->first, 0.0, length - minimumGap) : 0.0;
    // In a 10 s file a stored 8 to 20 becomes 8 to 10, and 9.8 to 20 becomes 9.5 to 10, because
    // the start gives way first to leave room for minimumGap.
    double end = m_stored ? std::clamp(m_stored->second, start + minimumGap, length) : length;
    // The selection is set first, so whoever reacts to trimmingChanged already reads the new ends.
    setSelection(start, end);
    setTrimming(true);
}

void TrimViewModel::setStart(double seconds) {
    // NaN has to be stopped here, since std::clamp would pass it through.
    if (!m_trimming || !std::isfinite(seconds))
        return;
    // With a selection of 2 to 5, asking for 4.8 gives 4.5; the other end never moves.
    setSelection(std::clamp(seconds, 0.0, m_end - minimumGap), m_end);
}

void TrimViewModel::setEnd(double seconds) {
    if (!m_trimming || !std::isfinite(seconds))
        return;
    setSelection(m_start, std::clamp(seconds, m_start + minimumGap, duration()));
}

bool TrimViewModel::confirm() {
    if (!m_trimming)
        return false;
    if (!canTrim()) { // the store went away meanwhile
        setTrimming(false);
        return false;
    }
    const std::optional<QVariant> done = LooseCall::call(
        m_compress, "setTrimRange", {QVariant(m_path), QVariant(m_start), QVariant(m_end)});
    // Trimming ends whether or not the call worked. An empty answer means the method could not be
    // called; the value it returned is not looked at.
    setTrimming(false);
    if (!done)
        return false;
    // What the store keeps (rounded to its own time base) is what plays from now on.
    readStoredRange();
    return true;
}

void TrimViewModel::cancel() {
    setTrimming(false);
}

double TrimViewModel::playbackPosition(double seconds) const {
    const double start = playStart();
    // std::clamp needs its lower bound no higher than its upper one. With no stored range and an
    // unknown length both are 0, so every request goes to 0.
    const double end = std::max(start, playEnd());
    if (!std::isfinite(seconds))
        return start;
    return std::clamp(seconds, start, end);
}

// While the length is unknown this stays false; otherwise an end of 0 would make every position
// count as past it.
bool TrimViewModel::pastPlayEnd(double seconds) const {
    // Players report positions in whole milliseconds and stop a hair before the very end.
    return m_duration && seconds >= playEnd() - 0.001;
}

double TrimViewModel::nextFrameTime(double seconds) const {
    if (pastPlayEnd(seconds) || seconds < playStart())
        return playStart();
    // For a range of 2 to 5, 4.9 steps to 5 and 5 goes back to 2.
    return std::min(seconds + frameStep, playEnd());
}

void TrimViewModel::playerFailed() {
    if (m_showsFrames)
        return;
    // Stays set until the next load decides again.
    m_showsFrames = true;
    emit showsFramesChanged();
}

bool TrimViewModel::playerAvailable(QObject* player) const {
    const auto* mediaPlayer = qobject_cast<QMediaPlayer*>(player);
    return mediaPlayer && mediaPlayer->isAvailable();
}

QString TrimViewModel::frameSource(double seconds) const {
    if (m_path.isEmpty())
        return {};
    // Negative times and NaN both become 0, as std::max keeps its first argument when the
    // comparison fails.
    return ThumbnailRequest::url(m_path, std::max(0.0, seconds));
}

QString TrimViewModel::timeText(double seconds) {
    if (!std::isfinite(seconds) || seconds < 0)
        seconds = 0;
    // Cutting to whole tenths before splitting keeps the seconds below 60: 59.97 gives 599 tenths
    // and "0:59.9", never "0:60.0". 65.2 gives 652 tenths, so 1 minute and 52 tenths, "1:05.2".
    // The small addition absorbs binary rounding just under a tenth.
    const auto tenths = qint64(std::floor(seconds * 10 + 1e-6));
    const qint64 hours = tenths / 36000;
    const qint64 minutes = tenths / 600 % 60;
    const double rest = double(tenths % 600) / 10.0;
    const QString secondsText = QString::number(rest, 'f', 1).rightJustified(4, u'0');
    if (hours > 0)
        return QString::number(hours) + u':' + QString::number(minutes).rightJustified(2, u'0') +
               u':' + secondsText;
    return QString::number(minutes) + u':' + secondsText;
}
