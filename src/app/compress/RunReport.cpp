/*
 * Sums up a finished list of jobs as the texts to show and, if asked for, a notification. One job
 * gets its own error or saving and the path of its file, while several get totals and their
 * folder. The output files are looked up on disk at the time of the call, so it belongs after the
 * jobs have written them.
 */
#include "app/compress/RunReport.h"

#include "history/ByteCountText.h"
#include "history/DurationText.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QUuid>

using namespace Qt::Literals::StringLiterals;

namespace {

qint64 outputSize(const Job& job) {
    const QFileInfo info(job.outputFileURL().toLocalFile());
    // A missing output counts as 0 bytes, and so does a folder at that path.
    return info.isFile() ? info.size() : 0;
}

bool outputExists(const Job& job) {
    return QFileInfo(job.outputFileURL().toLocalFile()).isFile();
}

} // namespace

RunReport RunReport::of(const QList<JobPtr>& jobs, bool convertsToGif, bool notify,
                        const std::function<QString()>& uniqueId) {
    const auto freshId = [&] {
        return uniqueId ? uniqueId() : QUuid::createUuid().toString(QUuid::WithoutBraces);
    };
    RunReport report;
    double seconds = 0;
    // The times of the jobs are added up, so jobs that overlapped would count in full. An empty
    // list returns with just this text set.
    for (const JobPtr& job : jobs)
        seconds += job->totalTime();
    report.timeTaken = DurationText::format(seconds);
    if (jobs.isEmpty())
        return report;

    if (jobs.size() == 1) {
        const Job& job = *jobs.first();
        // The error is handled first, so a failed job never reaches the size calculation.
        if (const auto error = job.error()) {
            report.errorMessage = *error;
            if (notify)
                report.notification = FinishNotification{
                    freshId(),
                    QCoreApplication::translate("RunReport", "Compression failed ❌"),
                    *error,
                    {}};
            return report;
        }
        const qint64 reduced = job.inputFileSize().value_or(0) - outputSize(job);
        // A GIF often comes out larger than its source, so a conversion that saved nothing leaves
        // the text unset. From 3,000,000 bytes to a 5,000,000 byte GIF, reduced is -2,000,000 and
        // no text is set; without GIF conversion the negative figure is formatted.
        if (!(reduced < 1 && convertsToGif))
            report.reducedSizeString = ByteCountText::format(reduced);
        if (notify && outputExists(job)) {
            const QString path = job.outputFileURL().toLocalFile();
            report.notification = FinishNotification{
                u"compress.finish."_s + freshId(),
                QCoreApplication::translate("RunReport", "Compression finished 🎉"),
                QCoreApplication::translate("RunReport",
                                            "File saved to %1. Click to open in file manager")
                    .arg(path),
                {job.outputFileURL().toString(QUrl::FullyEncoded)}};
        }
        return report;
    }

    // For several jobs a GIF conversion gets no size text at all, even if the files shrank.
    if (!convertsToGif) {
        qint64 inputs = 0;
        qint64 outputs = 0;
        for (const JobPtr& job : jobs) {
            inputs += job->inputFileSize().value_or(0);
            outputs += outputSize(*job);
        }
        report.reducedSizeString = ByteCountText::format(inputs - outputs);
    }
    // Counts the files really on disk: if two of three jobs left an output, the text says 2 files,
    // and with none there is no notification.
    const auto saved = std::count_if(jobs.cbegin(), jobs.cend(),
                                     [](const JobPtr& job) { return outputExists(*job); });
    if (notify && saved > 0) {
        QStringList urls;
        for (const JobPtr& job : jobs)
            urls.append(job->outputFileURL().toString(QUrl::FullyEncoded));
        // The folder named in the text is that of the first job's output.
        const QString folder =
            QFileInfo(jobs.first()->outputFileURL().toLocalFile()).absolutePath();
        // translate() puts the count in for %n and picks the plural form, then arg() fills %1 with
        // the folder.
        report.notification = FinishNotification{
            u"compress.finish."_s + freshId(),
            QCoreApplication::translate("RunReport", "Compression finished 🎉"),
            QCoreApplication::translate("RunReport",
                                        "%n files saved to %1. Click to open them in file manager",
                                        nullptr, int(saved))
                .arg(folder),
            urls};
    }
    return report;
}
