/*
 * Reduces lists to one entry per file by collecting keys in a set; the first entry for a key
 * stays, in its place. The URL and job versions both rely on keyOf, so they agree on what the same
 * file is.
 */
#include "engine/UniqueInputs.h"

#include "storage/FileStamp.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

using namespace Qt::Literals::StringLiterals;

namespace UniqueInputs {

QString keyOf(const QString& path) {
    // The colon keeps device 1, inode 23 ("1:23") apart from device 12, inode 3 ("12:3").
    if (const auto identity = FileStamp::of(path))
        return u"%1:%2"_s.arg(quint64(identity->device)).arg(quint64(identity->inode));
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

QString keyOf(const Job& job) {
    return keyOf(job.userInputURL().toLocalFile());
}

QList<QUrl> withoutDuplicates(const QList<QUrl>& urls) {
    QSet<QString> seen;
    QList<QUrl> unique;
    for (const QUrl& url : urls) {
        const QString key = keyOf(url.toLocalFile());
        if (seen.contains(key))
            continue;
        seen.insert(key);
        unique.append(url);
    }
    return unique;
}

QList<JobPtr> withoutDuplicates(const QList<JobPtr>& jobs, const QList<JobPtr>& listed) {
    QSet<QString> taken;
    // Listed jobs only fill the set; they are not part of the result.
    for (const JobPtr& job : listed)
        taken.insert(keyOf(*job));
    QList<JobPtr> unique;
    for (const JobPtr& job : jobs) {
        const QString key = keyOf(*job);
        if (taken.contains(key))
            continue;
        taken.insert(key);
        unique.append(job);
    }
    return unique;
}

QList<JobPtr> withoutDuplicates(const QList<JobPtr>& jobs) {
    return withoutDuplicates(jobs, {});
}

} // namespace UniqueInputs
