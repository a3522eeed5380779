// Inputs whose structure no image route can keep (animation, several pages) are refused
// rather than flattened into their first frame or page, in both runners and whatever the
// format or the removal setting.
#include "support/ImageJobs.h"

#include "codecs/ImageStructure.h"
#include "engine/ImageRoutes.h"
#include "engine/JobQueue.h"
#include "support/MediaFixtures.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <tiffio.h>

using namespace Qt::Literals::StringLiterals;

namespace {

QString in(const QString& name) {
    return TestEnvironment::path(u"in/"_s + name);
}

// 0.6 seconds at 5 frames a second gives three frames. More than one is needed for the file to
// count as animated.
QString animatedWebP(const QString& path) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    // A function that returns a value cannot use ASSERT, so a failed ffmpeg is recorded here and
    // the path is returned anyway.
    EXPECT_TRUE(MediaFixtures::ffmpeg({u"-f"_s, u"lavfi"_s, u"-i"_s,
                                       u"testsrc2=size=48x32:rate=5"_s, u"-t"_s, u"0.6"_s,
                                       u"-c:v"_s, u"libwebp_anim"_s, u"-loop"_s, u"0"_s, path}));
    return path;
}

QString animatedPng(const QString& path) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    // The format is named outright because ffmpeg would choose its still image writer from the
    // .png extension.
    EXPECT_TRUE(
        MediaFixtures::ffmpeg({u"-f"_s, u"lavfi"_s, u"-i"_s, u"testsrc2=size=48x32:rate=5"_s,
                               u"-t"_s, u"0.6"_s, u"-f"_s, u"apng"_s, u"-plays"_s, u"0"_s, path}));
    return path;
}

// Writes the same picture on each page, so the pages differ just in their page number.
QString multiPageTiff(const QString& path, int pages) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    TIFF* tiff = TIFFOpen(QFile::encodeName(path).constData(), "w");
    EXPECT_TRUE(tiff);
    // libtiff takes the rows as they lie in memory, so they need three bytes per pixel to match
    // the 8 bits and 3 samples declared below.
    const QImage page =
        ImageSamples::gradient(40, 24, false).convertToFormat(QImage::Format_RGB888);
    for (int p = 0; p < pages && tiff; ++p) {
        // The tags belong to one directory, so they are set again for each page, and before its
        // first row is written.
        TIFFSetField(tiff, TIFFTAG_SUBFILETYPE, FILETYPE_PAGE);
        TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, uint32_t(page.width()));
        TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, uint32_t(page.height()));
        TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, uint16_t(8));
        TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, uint16_t(3));
        TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
        TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, uint32_t(page.height()));
        // Numbers count from zero next to the total, so three pages are written as 0, 1 and 2 of
        // 3.
        TIFFSetField(tiff, TIFFTAG_PAGENUMBER, uint16_t(p), uint16_t(pages));
        for (int y = 0; y < page.height(); ++y)
            TIFFWriteScanline(tiff, const_cast<uchar*>(page.constScanLine(y)), uint32_t(y), 0);
        // Ends this page and starts an empty directory for the next; without it the rows of the
        // next page would go into the same one.
        TIFFWriteDirectory(tiff);
    }
    TIFFClose(tiff);
    return path;
}

} // namespace

TEST(ImageStructure, AnimationsAndPagesAreRefusedOnEveryRouteAndTheInputStays) {
    ImageJobs::useRealTools();
    const QString webp = animatedWebP(in(u"moving.webp"_s));
    const QString apng = animatedPng(in(u"moving.png"_s));
    const QString tif = multiPageTiff(in(u"pages.tif"_s), 3);
    const QString tiff = multiPageTiff(in(u"pages.tiff"_s), 2);
    const QString still =
        ImageSamples::write(in(u"still.webp"_s), ImageSamples::gradient(40, 24, false), 90);
    // The still WebP here and the one-page TIFF below must pass, so a check that refused a whole
    // format would fail.
    EXPECT_EQ(ImageStructure::problem(still), std::nullopt);
    EXPECT_EQ(ImageStructure::problem(multiPageTiff(in(u"one.tif"_s), 1)), std::nullopt);

    // Inputs appear with different formats because converting must not get round the refusal. Both
    // TIFF extensions are here since they otherwise take different routes.
    const struct {
        QString input;
        ImageFormat format;
        const char16_t* says;
    } cases[] = {
        {webp, ImageFormat::same, u"This WebP image is animated"},
        {webp, ImageFormat::jpg, u"This WebP image is animated"},
        {apng, ImageFormat::same, u"This PNG image is animated (APNG)"},
        {apng, ImageFormat::webp, u"This PNG image is animated (APNG)"},
        {tif, ImageFormat::same, u"This TIFF image has 3 pages"},
        {tif, ImageFormat::png, u"This TIFF image has 3 pages"},
        {tiff, ImageFormat::same, u"This TIFF image has 2 pages"},
    };
    // Seven rows in two runners make 14 runs, each with a new job so that no error is left over
    // from an earlier one.
    for (const bool background : {false, true}) {
        for (const auto& c : cases) {
            const QByteArray original = ImageSamples::readAll(c.input);
            auto job = std::make_shared<Job>(QUrl::fromLocalFile(c.input),
                                             ImageOutput{ImageQuality::good, c.format},
                                             OutputFolder::same, QString(), QString(), true);
            SCOPED_TRACE(c.input.toStdString() + (background ? " in the background" : ""));
            // The refusal is already known from the route, before a runner starts.
            EXPECT_EQ(ImageRoutes::choose(*job), ImageRoute::refused);
            if (background) {
                JobQueue runner(RunPolicy::background());
                // Connected before the run starts, so the signal cannot be missed.
                QSignalSpy finished(&runner, &JobQueue::runFinished);
                runner.setJobs({job});
                ASSERT_TRUE(runner.run());
                // Runs the event loop for up to 60 seconds and counts just a signal that arrives
                // during the wait, so the queue has to finish after run() has returned.
                ASSERT_TRUE(finished.wait(60000));
            } else {
                ImageJobs::runToEnd({job});
            }
            ASSERT_TRUE(job->error());
            // Compares the beginning, which names the format and, for a TIFF, the number of pages
            // found.
            EXPECT_TRUE(job->error()->startsWith(QString::fromUtf16(c.says)))
                << job->error()->toStdString();
            EXPECT_FALSE(QFileInfo::exists(job->outputFileURL().toLocalFile()));
            EXPECT_EQ(ImageSamples::readAll(c.input), original); // still there, unchanged
        }
    }
}
