#pragma once

#include "engine/Job.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QUrl>

// One job per file, however the file is named: "a.jpg", "./a.jpg", a symbolic link to it or a
// second hard link all name the same file, which is compressed and reported once.
namespace UniqueInputs {
// The same key for every name of one file: its device and inode, or its cleaned absolute path
// when it cannot be read.
QString keyOf(const QString& path);
QString keyOf(const Job& job); // of the user's own input, not a stand-in
// The URLs in order, each file once.
QList<QUrl> withoutDuplicates(const QList<QUrl>& urls);
// The jobs in order, without those whose file already has a job earlier in the list or among
// `listed`.
QList<JobPtr> withoutDuplicates(const QList<JobPtr>& jobs, const QList<JobPtr>& listed);
QList<JobPtr> withoutDuplicates(const QList<JobPtr>& jobs);
} // namespace UniqueInputs
