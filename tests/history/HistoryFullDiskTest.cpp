#include "history/CompressionHistory.h"
#include "history/HistoryFile.h"
#include "settings/PreferenceStore.h"
#include "settings/Preferences.h"
#include "support/FileSizeLimit.h"
#include "support/MediaFixtures.h"
#include "support/TestEnvironment.h"

#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

QByteArray contentsOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// The whole command on a disk that has room for the result but not for a longer history: the
// result is written, the history stays as it was, and the run does not end as a success.
TEST(HistoryFullDisk, ACompressWhoseHistoryCannotBeSavedSaysSoAndFails) {
    QList<CompressionHistory> records;
    for (int i = 0; i < 120; ++i)
        records.append({u"id-%1"_s.arg(i), u"/home/u/picture %1.png"_s.arg(i), u"2 kB"_s, u"1 kB"_s,
                        u"1 kB"_s, u"1 second"_s, 0.5});
    prefs::compressionHistories.write(CompressionHistory::encodeList(records));
    prefs::imageCompressed.write(120);
    const QByteArray listBefore = contentsOf(HistoryFile::path());
    ASSERT_GT(listBefore.size(), 16384);
    const QString input = MediaFixtures::image(TestEnvironment::path(u"in/photo.png"_s), 32, 24);

    QProcess run;
    run.setChildProcessModifier([] { FileSizeLimit::applyInChild(16384); });
    run.start(TestEnvironment::buildDir() + u"/ovalith"_s,
              {u"compress"_s, u"--set"_s, u"outputImageFormat=jpg"_s, input});
    ASSERT_TRUE(run.waitForFinished(120'000));
    const QString err = QString::fromLocal8Bit(run.readAllStandardError());
    EXPECT_EQ(run.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(run.exitCode(), 1) << err.toStdString();
    EXPECT_TRUE(err.contains(u"Could not save the compression history"_s)) << err.toStdString();
    EXPECT_TRUE(QFile::exists(TestEnvironment::path(u"in/photo.jpg"_s)));
    EXPECT_EQ(contentsOf(HistoryFile::path()), listBefore);
    EXPECT_EQ(prefs::imageCompressed.read(), 120);
}
