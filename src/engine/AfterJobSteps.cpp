#include "engine/AfterJobSteps.h"

#include "engine/ImageMetadata.h"
#include "model/Preferences.h"
#include "platform/DesktopServices.h"
#include "platform/FileAttributes.h"
#include "platform/StandInJpeg.h"

#include <QFile>
#include <QFileInfo>
#include <QList>

#include <algorithm>

namespace AfterJobSteps {

void retainMetadata(const Job& job) {
    if (job.kind() != OutputKind::image || job.error())
        return;
    const QString input = job.inputFileURL().toLocalFile();
    const QString output = job.outputFileURL().toLocalFile();
    if (!QFileInfo(output).isFile())
        return;
    (void)ImageMetadata::copyExif(input, output);
    (void)ImageMetadata::copyIptc(input, output);
}

void copyTags(const Job& job) {
    FileAttributes::copyTags(job.inputFileURL().toLocalFile(), job.outputFileURL().toLocalFile());
}

void cleanUpInput(Job& job) {
    if (const auto userInput = job.tmpInputFileURL()) {
        const QString standIn = job.inputFileURL().toLocalFile();
        // The stand-in is our own file: if the Trash cannot take it, it is simply removed.
        if (!DesktopServices::workspace().moveToTrash(standIn))
            QFile::remove(standIn);
        StandInJpeg::discard(standIn);
        job.setInputFileURL(*userInput);
    }

    if (!job.removeInputFile() || job.error())
        return;
    const QFileInfo output(job.outputFileURL().toLocalFile());
    if (!output.isFile() || output.size() <= 0)
        return;
    if (!DesktopServices::workspace().moveToTrash(job.inputFileURL().toLocalFile()))
        return;
    const QUrl target = job.targetOutputURL();
    if (target.toString(QUrl::FullyEncoded) == job.outputFileURL().toString(QUrl::FullyEncoded))
        return;
    const QString targetPath = target.toLocalFile();
    if (QFileInfo::exists(targetPath) || QFileInfo(targetPath).isSymLink())
        return;
    if (QFile::rename(output.filePath(), targetPath))
        job.setOutputFileURL(target);
}

void retainCreationDate(const Job& job) {
    if (!prefs::retainCreationDate.read())
        return;
    if (const auto date = job.inputFileCreationDate())
        FileAttributes::setCreationDate(job.outputFileURL().toLocalFile(), *date);
}

void wrapUpRun(const QList<JobPtr>& jobs) {
    if (prefs::copyOutputFilesToClipboard.read() && !jobs.isEmpty()) {
        QList<QUrl> urls;
        for (const JobPtr& job : jobs)
            urls.append(job->inputFileURL());
        DesktopServices::clipboard().writeFileURLs(urls);
    }
    if (prefs::confettiEnabled.read()) {
        const bool anyResult = std::any_of(jobs.cbegin(), jobs.cend(), [](const JobPtr& job) {
            return QFileInfo::exists(job->outputFileURL().toLocalFile());
        });
        if (anyResult)
            DesktopServices::workspace().openUrl(QUrl(QStringLiteral("raycast://confetti")));
    }
}

} // namespace AfterJobSteps
