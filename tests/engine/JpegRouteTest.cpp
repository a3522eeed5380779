// JPEG results are encoded in process with libjpeg-turbo: the route is taken for every JPEG
// result Qt can read the input of, and its results are smaller than ffmpeg's at the same luma
// similarity, and no larger than libjpeg-turbo's own best settings.
#include "support/ImageJobs.h"

#include "codecs/ImageSizing.h"
#include "codecs/LumaSsim.h"
#include "engine/ImageRoutes.h"
#include "settings/Preferences.h"
#include "support/MediaFixtures.h"
#include "support/TestEnvironment.h"

#include <QColorSpace>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using ImageJobs::imageJob;

namespace {

QString in(const QString& name) {
    return TestEnvironment::path(u"in/"_s + name);
}
QString outputOf(const JobPtr& job) {
    return job->outputFileURL().toLocalFile();
}

struct Point {
    qint64 bytes = 0;
    double ssim = 0;
};

Point measure(const QString& path, const QImage& reference) {
    QImageReader reader(path);
    reader.setAutoTransform(true);
    return {QFileInfo(path).size(), LumaSsim::compare(reference, reader.read()).value_or(0)};
}

} // namespace

TEST(JpegRoute, ChosenForEveryJpegResultOfAReadableInput) {
    const QString photo = MediaFixtures::image(in(u"photo.jpg"_s), 64, 48);
    const QString png = MediaFixtures::image(in(u"shot.png"_s), 64, 48);
    const QString bmp =
        ImageSamples::write(in(u"old.bmp"_s), ImageSamples::gradient(40, 30, false));
    const QString webp =
        ImageSamples::write(in(u"pic.webp"_s), ImageSamples::gradient(40, 30, false), 90);
    const QString svg = ImageSamples::svg(in(u"logo.svg"_s), true);
    const QString notAnImage = MediaFixtures::textFile(in(u"notes.jpg"_s));
    using R = ImageRoute;
    const struct {
        QString input;
        ImageFormat format;
        ImageRoute route;
    } cases[] = {
        {photo, ImageFormat::same, R::jpegEncoder}, {photo, ImageFormat::jpg, R::jpegEncoder},
        {png, ImageFormat::jpg, R::jpegEncoder},    {png, ImageFormat::same, R::tool}, // pngquant
        {bmp, ImageFormat::same, R::jpegEncoder},   {webp, ImageFormat::jpg, R::jpegEncoder},
        {svg, ImageFormat::jpg, R::svgProcessor},   {photo, ImageFormat::webp, R::webpEncoder},
        {notAnImage, ImageFormat::same, R::tool}, // ffmpeg reads more kinds, and says why not
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input.toStdString());
        EXPECT_EQ(ImageRoutes::choose(*imageJob(c.input, ImageQuality::good, c.format)), c.route);
    }
}

// Each result against the curves of ffmpeg (over its quality scale) and of libjpeg-turbo's own
// `cjpeg -optimize -progressive` (over all of its qualities): ffmpeg needs more bytes for the
// result's luma SSIM, and cjpeg no fewer.
TEST(JpegRoute, SmallerThanFfmpegAndCjpegAtTheSameSimilarity) {
    const QString cjpeg = QStandardPaths::findExecutable(u"cjpeg"_s);
    ASSERT_FALSE(cjpeg.isEmpty()) << "cjpeg comes with Debian's libjpeg-turbo-progs";
    ImageJobs::useRealTools();
    // Smooth colour fields with grain, as a photograph has; once as a lossless PNG, once as a
    // JPEG such as a camera writes.
    const QString source = u"mandelbrot=size=240x160,noise=alls=12:allf=t"_s;
    const QString png = in(u"photo.png"_s);
    const QString jpeg = in(u"camera.jpg"_s);
    QDir().mkpath(in(QString()));
    ASSERT_TRUE(
        MediaFixtures::ffmpeg({u"-f"_s, u"lavfi"_s, u"-i"_s, source, u"-frames:v"_s, u"1"_s, png}));
    ASSERT_TRUE(MediaFixtures::ffmpeg(
        {u"-f"_s, u"lavfi"_s, u"-i"_s, source, u"-frames:v"_s, u"1"_s, u"-q:v"_s, u"3"_s, jpeg}));
    for (const QString& input : {png, jpeg}) {
        SCOPED_TRACE(input.toStdString());
        const QImage reference = ImageSizing::decode(input);
        std::vector<Point> ffmpegCurve;
        for (int q : {2, 3, 4, 5, 6, 8, 10, 12, 15, 20, 25, 31}) {
            const QString out = TestEnvironment::path(u"ffmpeg/q%1.jpg"_s.arg(q));
            QDir().mkpath(QFileInfo(out).absolutePath());
            ASSERT_TRUE(
                MediaFixtures::ffmpeg({u"-i"_s, input, u"-q:v"_s, QString::number(q), out}));
            ffmpegCurve.push_back(measure(out, reference));
        }
        const QString ppm = TestEnvironment::path(u"cjpeg/source.ppm"_s);
        QDir().mkpath(QFileInfo(ppm).absolutePath());
        ASSERT_TRUE(reference.convertToFormat(QImage::Format_RGB888).save(ppm, "PPM"));
        std::vector<Point> cjpegCurve;
        for (int q = 5; q <= 100; ++q) {
            const QString out = TestEnvironment::path(u"cjpeg/q%1.jpg"_s.arg(q));
            QProcess process;
            process.start(cjpeg, {u"-optimize"_s, u"-progressive"_s, u"-quality"_s,
                                  QString::number(q), u"-outfile"_s, out, ppm});
            ASSERT_TRUE(process.waitForFinished(60000) && process.exitCode() == 0);
            cjpegCurve.push_back(measure(out, reference));
        }
        for (const auto& level : EnumTable<ImageQuality>::cases) {
            SCOPED_TRACE(QString::fromUtf16(level.raw).toStdString());
            const JobPtr job = imageJob(input, level.value, ImageFormat::jpg);
            ASSERT_EQ(ImageRoutes::choose(*job), ImageRoute::jpegEncoder);
            ImageJobs::runToEnd({job});
            ASSERT_EQ(job->error(), std::nullopt);
            const Point ours = measure(outputOf(job), reference);
            EXPECT_GT(ours.ssim, 0.5);
            for (const Point& theirs : ffmpegCurve) {
                if (theirs.ssim >= ours.ssim) {
                    EXPECT_LT(ours.bytes, theirs.bytes)
                        << "ffmpeg, SSIM " << ours.ssim << " and " << theirs.ssim;
                }
            }
            for (const Point& theirs : cjpegCurve) {
                if (theirs.ssim >= ours.ssim) {
                    EXPECT_LE(ours.bytes, theirs.bytes)
                        << "cjpeg, SSIM " << ours.ssim << " and " << theirs.ssim;
                }
            }
            QFile::remove(outputOf(job));
        }
    }
}

TEST(JpegRoute, ACorruptInputFailsClearlyAndWritesNothing) {
    ImageJobs::useRealTools();
    // A real JPEG cut off inside its header: Qt knows it for a JPEG, and cannot decode it.
    const QString photo = MediaFixtures::image(in(u"whole.jpg"_s), 64, 48);
    QFile whole(photo);
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QString cut =
        MediaFixtures::textFile(in(u"cut.jpg"_s), whole.read(200) + QByteArray(400, '\0'));
    const QByteArray before = ImageSamples::readAll(cut);
    const JobPtr job = imageJob(cut, ImageQuality::good, ImageFormat::same);
    ASSERT_EQ(ImageRoutes::choose(*job), ImageRoute::jpegEncoder);
    ImageJobs::runToEnd({job});
    EXPECT_EQ(job->error(), u"Failed to load image"_s);
    EXPECT_FALSE(QFileInfo::exists(outputOf(job)));
    EXPECT_EQ(ImageSamples::readAll(cut), before);
    EXPECT_EQ(QDir(in(QString())).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

// A photo in a wide colour space keeps its profile, and so its colours, with and without its
// metadata carried over.
TEST(JpegRoute, KeepsTheColourProfile) {
    ImageJobs::useRealTools();
    QImage source(48, 32, QImage::Format_RGB32);
    source.fill(QColor(40, 200, 90));
    source.setColorSpace(QColorSpace(QColorSpace::DisplayP3));
    const QString photo = ImageSamples::write(in(u"wide.jpg"_s), source, 95);
    ASSERT_EQ(QImageReader(photo).read().colorSpace().primaries(),
              QColorSpace::Primaries::DciP3D65);
    for (bool keepMetadata : {false, true}) {
        SCOPED_TRACE(keepMetadata);
        prefs::retainImageMetadata.write(keepMetadata);
        const JobPtr job = imageJob(photo, ImageQuality::good, ImageFormat::jpg);
        ImageJobs::runToEnd({job});
        ASSERT_EQ(job->error(), std::nullopt);
        const QImage result = QImageReader(outputOf(job)).read();
        EXPECT_EQ(result.colorSpace().primaries(), QColorSpace::Primaries::DciP3D65);
        EXPECT_NEAR(result.pixelColor(24, 16).green(), 200, 8);
        QFile::remove(outputOf(job));
    }
}
