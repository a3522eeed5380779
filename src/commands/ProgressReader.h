#pragma once

#include "model/OutputType.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// Turns a tool's output into a fraction of the job done: ffmpeg's "time=" field on standard
// error for videos, gifski's bar of '#' (done) and '.' (to do) on standard output for GIFs.
// Each chunk is judged on its own; nothing is carried across chunks.
class ProgressReader {
public:
    // `inputDuration` is the input's length in seconds; without a positive one there is no
    // progress to report and every chunk is ignored.
    ProgressReader(OutputKind kind, std::optional<double> inputDuration,
                   std::optional<MediaTime> startTime = {}, std::optional<MediaTime> endTime = {});

    // The reader for a result of this type (a trimmed video counts only its stretch).
    static ProgressReader forOutput(const OutputType& type, std::optional<double> inputDuration);

    bool isActive() const { return m_duration.has_value(); }
    // Which stream carries the progress for this kind of job.
    bool readsStandardError() const { return m_kind == OutputKind::video; }
    bool readsStandardOutput() const {
        return m_kind == OutputKind::gif || m_kind == OutputKind::gifCompress;
    }

    // The fraction a chunk reports (unclamped), or nothing when the chunk says nothing.
    std::optional<double> fractionOf(const QByteArray& chunk) const;

    static std::optional<double> parseTimeField(QStringView piece);
    static double clamp(double fraction);
    // The status a published fraction gives, or nothing when the status stays as it is.
    static std::optional<QString> statusFor(OutputKind kind, double fraction,
                                            bool finalizingAllowed = true);

private:
    OutputKind m_kind;
    std::optional<double> m_duration; // the stretch of the input being encoded
};
