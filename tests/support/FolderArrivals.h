#pragma once

#include "support/ImageSamples.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

// Files arriving in a watched folder as users' programs make them arrive.
namespace FolderArrivals {

// A picture made elsewhere and moved in, as a browser finishes a download.
inline QString moveIn(const QString& folder, const QString& name) {
    QDir().mkpath(TestEnvironment::path(QStringLiteral("made")));
    const QString made = ImageSamples::write(TestEnvironment::path(QStringLiteral("made/") + name),
                                             ImageSamples::gradient(120, 80, false));
    const QString path = folder + u'/' + name;
    EXPECT_TRUE(QFile::rename(made, path));
    return path;
}

// The folder's files, hidden ones (staging folders, partial results) left out.
inline QStringList visibleFiles(const QString& folder) {
    return QDir(folder).entryList(QDir::Files);
}

} // namespace FolderArrivals
