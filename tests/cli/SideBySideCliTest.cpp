/*
 * Compresses one folder of images, a GIF and a video twice, first with `-j 1` and then with `-j
 * 2`, and compares the two output folders byte by byte. Each run writes to its own folder outside
 * the batch, so the second never takes the first one's results as input.
 */
#include "CompressRun.h"
#include "support/MediaFixtures.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Maps each file name to its bytes, without descending into subfolders. A file that cannot be
// opened is left out, so it shows up as a missing result.
QHash<QString, QByteArray> contentsOf(const QString& folder) {
    QHash<QString, QByteArray> files;
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden)) {
        QFile file(folder + u'/' + name);
        if (file.open(QIODevice::ReadOnly))
            files.insert(name, file.readAll());
    }
    return files;
}

} // namespace

// A mixed batch through the real tools: side by side it gives the very bytes of a serial run.
TEST(SideBySideCli, ABatchRunSideBySideGivesTheSameBytesAsOneAfterAnother) {
    const QString folder = TestEnvironment::path(u"batch"_s);
    // The sizes differ with `i`, 96 to 120 wide for the PNGs and 80 to 104 high for the JPEGs, so
    // results swapped between jobs would not match.
    for (int i = 0; i < 4; ++i) {
        MediaFixtures::image(folder + u"/shot%1.png"_s.arg(i), 96 + 8 * i, 64);
        MediaFixtures::image(folder + u"/photo%1.jpg"_s.arg(i), 120, 80 + 8 * i);
    }
    MediaFixtures::animatedGif(folder + u"/anim.gif"_s, 64, 48, 4);
    MediaFixtures::videoClip(folder + u"/clip.mp4"_s, 96, 64, 1.0, 10);

    QHash<QString, QByteArray> results[2];
    const QByteArray counts[2] = {"1", "2"};
    for (int run = 0; run < 2; ++run) {
        const QString out = TestEnvironment::path(u"out"_s + QString::fromLatin1(counts[run]));
        const CompressRun result = CompressRun::with(
            {"-j", counts[run], "-o", raw(out), "--set", "videoQuality=Acceptable", raw(folder)});
        ASSERT_EQ(result.status, exitSuccess)
            << result.out.toStdString() << result.err.toStdString();
        EXPECT_TRUE(result.out.contains(u"10 succeeded, 0 failed"_s)) << result.out.toStdString();
        results[run] = contentsOf(out);
    }
    // Four PNGs, four JPEGs, the GIF and the clip make ten. With equal counts, finding each name
    // of the first run in the second proves that the sets of names are the same.
    EXPECT_EQ(results[0].size(), 10);
    EXPECT_EQ(results[0].keys().size(), results[1].keys().size());
    for (auto it = results[0].cbegin(); it != results[0].cend(); ++it)
        EXPECT_TRUE(results[1].value(it.key()) == it.value()) << it.key().toStdString();
}
