// Image jobs run end to end on a real runner, with the real pngquant and ffmpeg.
#include "support/ImageJobs.h"

#include "codecs/ImageMetadata.h"
#include "settings/Preferences.h"
#include "support/MediaFixtures.h"
#include "support/TestEnvironment.h"

#include <QColorSpace>
#include <QDir>
#include <QImageReader>

#include <gtest/gtest.h>

#include <tiffio.h>

using namespace Qt::Literals::StringLiterals;
using ImageJobs::imageJob;

namespace {
// An empty name gives the folder itself, which the failure test uses to count the files in it.
QString in(const QString& name) {
    return TestEnvironment::path(u"in/"_s + name);
}
// The path is what the job names for its result at the time of the call. It doesn't mean the file
// exists, so a failed job can be asked too.
QString outputOf(const JobPtr& job) {
    return job->outputFileURL().toLocalFile();
}
} // namespace

// The rows give each job with the extension, real format and pixel size its result must have. The
// inputs are written first, since the rows build their jobs from these paths.
TEST(ImageJobs, EachRouteWritesTheRightFormatAndSize) {
    ImageJobs::useRealTools();
    const QString alphaPng =
        ImageSamples::write(in(u"alpha.png"_s), ImageSamples::gradient(64, 32, true));
    const QString opaquePng =
        ImageSamples::write(in(u"opaque.png"_s), ImageSamples::gradient(80, 60, false));
    const QString jpeg = MediaFixtures::image(in(u"photo one.jpg"_s), 160, 120);
    // Three quarters of 1001 x 10 is 750.75 x 7.5, and the row below expects 750 x 8. Rounding
    // both to the nearest number would give 751, and cutting both down would give 7, so neither
    // passes.
    const QString wide = MediaFixtures::image(in(u"wide.jpg"_s), 1001, 10);
    const QString bmp =
        ImageSamples::write(in(u"old.bmp"_s), ImageSamples::gradient(40, 30, false));
    const QString tiff =
        ImageSamples::write(in(u"scan.tiff"_s), ImageSamples::gradient(40, 30, false));
    const QString alphaTiff =
        ImageSamples::write(in(u"logo.tiff"_s), ImageSamples::gradient(40, 30, true));
    // Holds the same gradient as scan.tiff, but the extension matters: with "same", a .tif stays a
    // TIFF while an opaque .tiff becomes a JPEG.
    const QString tif =
        ImageSamples::write(in(u"fax.tif"_s), ImageSamples::gradient(40, 30, false));
    const QString webp =
        ImageSamples::write(in(u"pic.webp"_s), ImageSamples::gradient(50, 40, false), 90);
    const QString svg = ImageSamples::svg(in(u"logo.svg"_s), false, 120, 60);

    // The extension is compared with the output name and the format with what the file holds, so a
    // JPEG named .png fails. That is why one says "jpg" and the other "jpeg".
    const struct {
        JobPtr job;
        const char16_t* extension;
        QByteArray format;
        QSize size;
    } cases[] = {
        // scaled first, then quantised by pngquant
        {imageJob(alphaPng, ImageQuality::high, ImageFormat::same, ImageDimension::half),
         u"png",
         "png",
         {32, 16}},
        {imageJob(opaquePng, ImageQuality::highest, ImageFormat::jpg), u"jpg", "jpeg", {80, 60}},
        {imageJob(jpeg, ImageQuality::good, ImageFormat::png, ImageDimension::half),
         u"png",
         "png",
         {80, 60}},
        {imageJob(wide, ImageQuality::medium, ImageFormat::same, ImageDimension::threeQuarters),
         u"jpg",
         "jpeg",
         {750, 8}},
        {imageJob(bmp, ImageQuality::high, ImageFormat::same), u"jpg", "jpeg", {40, 30}},
        {imageJob(tiff, ImageQuality::high, ImageFormat::same), u"jpg", "jpeg", {40, 30}},
        {imageJob(tif, ImageQuality::high, ImageFormat::same), u"tif", "tiff", {40, 30}},
        {imageJob(tif, ImageQuality::high, ImageFormat::jpg), u"jpg", "jpeg", {40, 30}},
        {imageJob(webp, ImageQuality::good, ImageFormat::same), u"webp", "webp", {50, 40}},
        {imageJob(webp, ImageQuality::good, ImageFormat::jpg), u"jpg", "jpeg", {50, 40}},
        {imageJob(alphaPng, ImageQuality::good, ImageFormat::webp), u"webp", "webp", {64, 32}},
        {imageJob(svg, ImageQuality::good, ImageFormat::png, ImageDimension::half),
         u"png",
         "png",
         {60, 30}},
        // "same" makes a transparent TIFF a PNG, not a JPEG on black
        {imageJob(alphaTiff, ImageQuality::high, ImageFormat::same), u"png", "png", {40, 30}},
    };
    // Jobs with the same input are one job to the runner; run them in separate passes.
    for (const auto& c : cases)
        ImageJobs::runToEnd({c.job});

    // Checked after all the passes, so a result that a later job removed, or replaced with another
    // size or format, shows up here.
    for (const auto& c : cases) {
        const QString out = outputOf(c.job);
        // Several rows share an input, so a failure is reported with both the input and the output
        // path.
        SCOPED_TRACE(c.job->inputFileURL().toLocalFile().toStdString() + " -> " +
                     out.toStdString());
        EXPECT_EQ(c.job->error(), std::nullopt);
        EXPECT_TRUE(out.endsWith(u'.' + QString::fromUtf16(c.extension)));
        EXPECT_EQ(ImageSamples::formatOf(out), c.format);
        EXPECT_EQ(ImageSamples::pixelSize(out), c.size);
    }
    // the transparent PNG made WebP keeps its transparency
    const QImage transparent = QImageReader(outputOf(cases[10].job)).read();
    // Index 10 is the alphaPng to WebP row and 12 below is the alphaTiff row, so adding a row
    // above them means changing both numbers. The pixel is at the left edge, halfway down the 32
    // rows. An alpha below 16 of 255 leaves room for lossy encoding.
    EXPECT_LT(transparent.pixelColor(0, 16).alpha(), 16);
    EXPECT_LT(QImageReader(outputOf(cases[12].job)).read().pixelColor(0, 15).alpha(), 16);
}

// Six inputs fail for different reasons. They are six different files, so one pass can take them
// all.
TEST(ImageJobs, FailuresGiveClearMessagesAndLeaveInputsAlone) {
    ImageJobs::useRealTools();
    // Not given to a job itself: it is the source of the truncated copy, but it still counts among
    // the files below.
    const QString good =
        ImageSamples::write(in(u"good.png"_s), ImageSamples::gradient(64, 48, false));
    const QString corruptPng = MediaFixtures::truncatedCopy(good, in(u"corrupt.png"_s));
    const QString zeroJpeg = MediaFixtures::emptyFile(in(u"zero.jpg"_s));
    const QString fakeSvg = MediaFixtures::textFile(in(u"fake.svg"_s));
    const QString badTif = MediaFixtures::textFile(in(u"bad.tif"_s));
    const QString badWebp = MediaFixtures::textFile(in(u"bad.webp"_s));
    // 64 x 64 gives 4096 pixels of noise, while a pngquant palette holds at most 256 colours, so
    // the highest quality cannot be reached.
    const QString noisy = ImageSamples::noisyPng(in(u"noise.png"_s), 64, 64);

    const JobPtr corrupt = imageJob(corruptPng, ImageQuality::good, ImageFormat::same);
    const JobPtr zero = imageJob(zeroJpeg, ImageQuality::good, ImageFormat::same);
    const JobPtr svg = imageJob(fakeSvg, ImageQuality::good, ImageFormat::same);
    const JobPtr tif = imageJob(badTif, ImageQuality::good, ImageFormat::same);
    const JobPtr webp = imageJob(badWebp, ImageQuality::good, ImageFormat::webp);
    const JobPtr tooManyColours = imageJob(noisy, ImageQuality::highest, ImageFormat::same);
    ImageJobs::runToEnd({corrupt, zero, svg, tif, webp, tooManyColours});

    // Must stop the test when there is no error, because the next lines dereference the optional.
    ASSERT_TRUE(corrupt->error());
    // Compares just the beginning, so the test does not depend on which exit status pngquant
    // gives.
    EXPECT_TRUE(corrupt->error()->startsWith(u"pngquant failed with exit status"_s))
        << corrupt->error()->toStdString();
    // These compare the optional itself with the text. A job that wrongly succeeded holds nullopt,
    // which equals no text, so it fails the check without being dereferenced.
    EXPECT_EQ(zero->error(), u"Input file is empty"_s);
    EXPECT_EQ(svg->error(), u"Failed to initialize SVG"_s);
    EXPECT_EQ(tif->error(), u"Failed to initialize TIFF"_s);
    EXPECT_EQ(webp->error(), u"Failed to load image"_s);
    EXPECT_EQ(tooManyColours->error(),
              u"pngquant could not keep this image at the chosen quality, so no result was "
              "written; choose a lower image quality, or JPG or WebP"_s);
    for (const JobPtr& job : {corrupt, zero, svg, tif, webp, tooManyColours})
        EXPECT_FALSE(QFileInfo::exists(outputOf(job))) << outputOf(job).toStdString();
    // The seven are good, corrupt, zero, fake, bad.tif, bad.webp and noise. A lost input or a
    // stray partial result in this folder would change the number.
    EXPECT_EQ(QDir(in(QString())).entryList(QDir::Files).size(), 7);

    // the same noisy image fits the lowest quality range
    const JobPtr lower = imageJob(noisy, ImageQuality::medium, ImageFormat::same);
    // Has to come after the count above, since a result written beside its input would add a file.
    ImageJobs::runToEnd({lower});
    EXPECT_EQ(lower->error(), std::nullopt);
    EXPECT_EQ(ImageSamples::formatOf(outputOf(lower)), "png");
}

// The first job relies on the setting being off when the test starts, so it has to run and be
// checked before the setting is written.
TEST(ImageJobs, MetadataIsCarriedOnlyWhenAsked) {
    ImageJobs::useRealTools();
    const QString photo = ImageSamples::jpegWithMetadata(in(u"camera.jpg"_s), 160, 120);

    const JobPtr plain = imageJob(photo, ImageQuality::high, ImageFormat::jpg);
    ImageJobs::runToEnd({plain});
    EXPECT_EQ(plain->error(), std::nullopt);
    EXPECT_FALSE(ImageSamples::hasAnyMetadata(outputOf(plain)));

    // Turned on before the three jobs are built, so it applies whether a job reads it when made or
    // when run.
    prefs::retainImageMetadata.write(true);
    const JobPtr jpg = imageJob(photo, ImageQuality::high, ImageFormat::jpg, ImageDimension::half);
    const JobPtr png = imageJob(photo, ImageQuality::high, ImageFormat::png);
    const JobPtr webp = imageJob(photo, ImageQuality::high, ImageFormat::webp);
    // The three jobs share one input, so each gets a pass of its own.
    for (const JobPtr& job : {jpg, png, webp}) {
        ImageJobs::runToEnd({job});
        const QString out = outputOf(job);
        SCOPED_TRACE(out.toStdString());
        EXPECT_EQ(job->error(), std::nullopt);
        // The model sits in the main Exif directory and the latitude reference in the GPS one, so
        // a copy that drops the nested directory fails on the second check.
        EXPECT_EQ(ImageSamples::exifValue(out, "Exif.Image.Model"), "Model 7");
        EXPECT_EQ(ImageSamples::exifValue(out, "Exif.GPSInfo.GPSLatitudeRef"), "N");
    }
    EXPECT_EQ(ImageSamples::iptcValue(outputOf(jpg), "Iptc.Application2.Caption"),
              "A caption for the test");
    EXPECT_EQ(ImageSamples::pixelSize(outputOf(jpg)), QSize(80, 60));
    // This tag states the width of the picture, so it cannot be copied as it is: 160 in the photo
    // has to become 80 in the half-size result.
    EXPECT_EQ(ImageSamples::exifValue(outputOf(jpg), "Exif.Photo.PixelXDimension"), "80");
}

TEST(ImageJobs, HeicCompressesThroughItsTemporaryJpeg) {
    ImageJobs::useRealTools();
    const QString heic =
        ImageSamples::heic(in(u"IMG_0001.HEIC"_s), ImageSamples::gradient(96, 64, false));
    // Without an encoder the helper returns an empty path, and the test then fails with this hint
    // instead of being skipped.
    ASSERT_FALSE(heic.isEmpty())
        << "libheif cannot encode HEIC here (scripts/setup installs libheif with its x265 encoder)";
    const QByteArray original = ImageSamples::readAll(heic);

    const QStringList temporaryBefore = TestEnvironment::contentsOf(QDir::tempPath());
    const JobPtr jpg = imageJob(heic, ImageQuality::good, ImageFormat::same, ImageDimension::half);
    const JobPtr webp = imageJob(heic, ImageQuality::good, ImageFormat::webp);
    EXPECT_TRUE(jpg->readsThroughStandIn());

    // Both jobs read the same HEIC, so they run one after the other.
    ImageJobs::runToEnd({jpg});
    ImageJobs::runToEnd({webp});
    EXPECT_EQ(jpg->error(), std::nullopt);
    // The result is named after the user's file and lies beside it, not after the temporary JPEG.
    EXPECT_EQ(outputOf(jpg), in(u"IMG_0001.jpg"_s));
    EXPECT_EQ(ImageSamples::formatOf(outputOf(jpg)), "jpeg");
    EXPECT_EQ(ImageSamples::pixelSize(outputOf(jpg)), QSize(48, 32));
    EXPECT_EQ(webp->error(), std::nullopt);
    // The full 96 x 64 shows that the halving asked for by the first job did not carry over to
    // this one.
    EXPECT_EQ(ImageSamples::pixelSize(outputOf(webp)), QSize(96, 64));

    // the runner points the job back at the user's file and removes its own stand-in
    EXPECT_EQ(jpg->inputFileURL().toLocalFile(), heic);
    EXPECT_EQ(TestEnvironment::contentsOf(QDir::tempPath()), temporaryBefore);
    // Compares the bytes, so a rewritten HEIC fails even if it still shows the same picture.
    EXPECT_EQ(ImageSamples::readAll(heic), original);
}

TEST(ImageJobs, DngCompressesThroughItsTemporaryJpeg) {
    ImageJobs::useRealTools();
    const QString dng = ImageSamples::dng(in(u"raw shot.dng"_s), 64, 48);
    const QStringList temporaryBefore = TestEnvironment::contentsOf(QDir::tempPath());
    const JobPtr job = imageJob(dng, ImageQuality::high, ImageFormat::png);
    EXPECT_TRUE(job->readsThroughStandIn());
    ImageJobs::runToEnd({job});
    EXPECT_EQ(job->error(), std::nullopt);
    EXPECT_EQ(outputOf(job), in(u"raw shot.png"_s));
    EXPECT_EQ(ImageSamples::formatOf(outputOf(job)), "png");
    EXPECT_EQ(ImageSamples::pixelSize(outputOf(job)), QSize(64, 48));
    EXPECT_EQ(job->inputFileURL().toLocalFile(), dng);
    EXPECT_EQ(TestEnvironment::contentsOf(QDir::tempPath()), temporaryBefore);
}

// Both inputs are .tif files kept in their own format, which the TIFF processor takes, so the
// external tools are not set up here.
TEST(ImageJobs, MetadataCopiedIntoATiffLeavesItsImageIntact) {
    prefs::retainImageMetadata.write(true);
    QImage fax(64, 40, QImage::Format_RGB32);
    fax.fill(Qt::white);
    // Blackens the even columns, 32 of 64, leaving pure black and white with detail one pixel
    // wide, so a shifted or blurred row cannot compare equal.
    for (int x = 0; x < 64; x += 2)
        for (int y = 0; y < 40; ++y)
            fax.setPixel(x, y, qRgb(0, 0, 0));
    const QString bilevel = ImageSamples::write(in(u"fax.tif"_s), fax);
    const QString colour =
        ImageSamples::write(in(u"colour.tif"_s), ImageSamples::gradient(80, 40, true));
    for (const QString& path : {bilevel, colour}) { // the input states a camera
        const QString withMetadata = ImageSamples::jpegWithMetadata(in(u"donor.jpg"_s), 8, 8);
        // The donor is 8 x 8 and holds a JPEG, so its facts about size and compression must not
        // replace those of the TIFF. A returned value means that the copy failed.
        ASSERT_FALSE(ImageMetadata::copyExif(withMetadata, path));
    }

    const JobPtr g4 = imageJob(bilevel, ImageQuality::good, ImageFormat::same);
    const JobPtr rgba =
        imageJob(colour, ImageQuality::good, ImageFormat::same, ImageDimension::half);
    ImageJobs::runToEnd({g4, rgba});
    EXPECT_EQ(g4->error(), std::nullopt);
    EXPECT_EQ(rgba->error(), std::nullopt);
    // Group 4 stores one bit per pixel without loss, so a two-tone picture can be compared exactly
    // on the next line. The conversion there is needed because QImage equality also depends on the
    // pixel format.
    EXPECT_EQ(ImageSamples::tiffCompression(outputOf(g4)), COMPRESSION_CCITTFAX4);
    EXPECT_EQ(QImageReader(outputOf(g4)).read().convertToFormat(QImage::Format_RGB32), fax);
    EXPECT_EQ(ImageSamples::pixelSize(outputOf(rgba)), QSize(40, 20));
    EXPECT_TRUE(QImageReader(outputOf(rgba)).read().hasAlphaChannel());
    for (const JobPtr& job : {g4, rgba})
        EXPECT_EQ(ImageSamples::exifValue(outputOf(job), "Exif.Image.Make"), "Ovalith Test Camera");
}

// A phone photo in Display P3 keeps its colours: its stand-in JPEG holds the same colours in
// sRGB, so the result looks like the HEIC instead of washed out.
TEST(ImageJobs, HeicInDisplayP3KeepsItsColours) {
    ImageJobs::useRealTools();
    // These numbers are Display P3 values. Read as sRGB without conversion, they would show a
    // duller green.
    const QColor p3Colour(40, 200, 90);
    QImage source(48, 32, QImage::Format_RGB888);
    source.fill(p3Colour);
    // Setting the colour space just labels the image and leaves the pixel numbers alone, so the
    // fill above keeps its meaning as P3.
    source.setColorSpace(QColorSpace(QColorSpace::DisplayP3));
    const QString heic = ImageSamples::heic(in(u"IMG_0002.HEIC"_s), source);
    ASSERT_FALSE(heic.isEmpty())
        << "libheif cannot encode HEIC here (scripts/setup installs libheif with its x265 encoder)";
    const QColor expected = QColorSpace(QColorSpace::DisplayP3)
                                .transformationToColorSpace(QColorSpace::SRgb)
                                .map(p3Colour);
    // An unconverted result within 8 of the expected red and green would differ by at most 16 in
    // sum, so with more than 30 here it cannot pass by accident.
    ASSERT_GT(std::abs(expected.green() - p3Colour.green()) +
                  std::abs(expected.red() - p3Colour.red()),
              30); // the two readings differ by far more than the tolerance below

    const JobPtr job = imageJob(heic, ImageQuality::highest, ImageFormat::png);
    ImageJobs::runToEnd({job});
    ASSERT_EQ(job->error(), std::nullopt);
    QImage result = QImageReader(outputOf(job)).read();
    // A result may carry a profile of its own, and its numbers compare with the expected ones only
    // once they are in sRGB. An untagged result is taken as sRGB already.
    if (result.colorSpace().isValid() && result.colorSpace() != QColorSpace::SRgb)
        result.convertToColorSpace(QColorSpace::SRgb);
    // The middle of the 48 x 32 picture; the fill is one solid colour, so no edge affects the
    // sample.
    const QColor shown = result.pixelColor(24, 16);
    EXPECT_NEAR(shown.red(), expected.red(), 8);
    EXPECT_NEAR(shown.green(), expected.green(), 8);
    EXPECT_NEAR(shown.blue(), expected.blue(), 8);
}
