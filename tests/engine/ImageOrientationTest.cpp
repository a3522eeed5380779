// A photo stored sideways with an orientation tag (as phone cameras write them) must come out
// looking like its input in any viewer, whichever route takes it and whether its metadata is
// kept or not.
#include "support/ImageJobs.h"

#include "settings/Preferences.h"
#include "support/TestEnvironment.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cstdlib>

using namespace Qt::Literals::StringLiterals;
using ImageJobs::imageJob;

namespace {

QString in(const QString& name) {
    return TestEnvironment::path(u"in/"_s + name);
}

// Solid quarters survive JPEG and WebP; a turned or flipped result swaps them.
bool sameColours(const QList<QColor>& a, const QList<QColor>& b) {
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (std::abs(a[i].red() - b[i].red()) > 48 || std::abs(a[i].green() - b[i].green()) > 48 ||
            std::abs(a[i].blue() - b[i].blue()) > 48)
            return false;
    }
    return a.size() == b.size();
}

std::string describe(const QList<QColor>& colours) {
    std::string text;
    for (const QColor& c : colours)
        text += c.name().toStdString() + " ";
    return text;
}

// Runs the job and checks that its result shows what its input shows.
void expectShownLikeItsInput(const JobPtr& job, const QString& input, double factor) {
    ImageJobs::runToEnd({job});
    const QString out = job->outputFileURL().toLocalFile();
    SCOPED_TRACE(out.toStdString());
    ASSERT_EQ(job->error(), std::nullopt) << job->error()->toStdString();
    const QImage shownInput = ImageSamples::viewed(input);
    const QImage shownResult = ImageSamples::viewed(out);
    ASSERT_FALSE(shownResult.isNull());
    EXPECT_NEAR(shownResult.width(), shownInput.width() * factor, 1);
    EXPECT_NEAR(shownResult.height(), shownInput.height() * factor, 1);
    const auto expected = ImageSamples::quarterColours(shownInput);
    const auto actual = ImageSamples::quarterColours(shownResult);
    EXPECT_TRUE(sameColours(actual, expected))
        << "shown: " << describe(actual) << " input shows: " << describe(expected);
}

} // namespace

// Every orientation a camera can write, through ffmpeg (JPEG) and the WebP encoder.
TEST(ImageOrientation, EveryOrientationTagThroughTheToolAndTheEncoder) {
    ImageJobs::useRealTools();
    for (int orientation = 1; orientation <= 8; ++orientation) {
        SCOPED_TRACE("orientation " + std::to_string(orientation));
        const QString photo = ImageSamples::write(in(u"photo %1.jpg"_s.arg(orientation)),
                                                  ImageSamples::quarters(64, 32), 95);
        ImageSamples::setOrientation(photo, orientation);
        expectShownLikeItsInput(imageJob(photo, ImageQuality::high, ImageFormat::jpg), photo, 1);
        expectShownLikeItsInput(imageJob(photo, ImageQuality::high, ImageFormat::webp), photo, 1);
    }
}

// A sideways phone photo through every image route, with its metadata dropped and kept: the
// result is upright, and a copied orientation tag says so.
TEST(ImageOrientation, SidewaysPhotoOnEveryRouteWithAndWithoutMetadata) {
    ImageJobs::useRealTools();
    for (const bool keepMetadata : {false, true}) {
        SCOPED_TRACE(keepMetadata ? "metadata kept" : "metadata dropped");
        prefs::retainImageMetadata.write(keepMetadata);
        const QString folder = keepMetadata ? u"kept/"_s : u"dropped/"_s;
        const QString photo =
            ImageSamples::write(in(folder + u"IMG_1.jpg"_s), ImageSamples::quarters(80, 48), 95);
        ImageSamples::setOrientation(photo, 6);
        const QString scan = ImageSamples::orientedTiff(in(folder + u"scan.tif"_s),
                                                        ImageSamples::quarters(80, 48), 8);
        const struct {
            QString input;
            ImageFormat format;
            ImageDimension dimension;
            double factor;
        } cases[] = {
            {photo, ImageFormat::same, ImageDimension::same, 1},
            {photo, ImageFormat::jpg, ImageDimension::half, 0.5},
            {photo, ImageFormat::png, ImageDimension::same, 1},
            {photo, ImageFormat::webp, ImageDimension::half, 0.5},
            {scan, ImageFormat::same, ImageDimension::same, 1},
            {scan, ImageFormat::jpg, ImageDimension::same, 1},
        };
        for (const auto& c : cases) {
            const JobPtr job = imageJob(c.input, ImageQuality::high, c.format, c.dimension);
            expectShownLikeItsInput(job, c.input, c.factor);
            if (keepMetadata && c.input == photo) { // the camera's data came along, turned back
                const QString out = job->outputFileURL().toLocalFile();
                EXPECT_EQ(ImageSamples::exifValue(out, "Exif.Image.Orientation"), "1")
                    << out.toStdString();
            }
            QFile::remove(job->outputFileURL().toLocalFile());
        }
    }
}
