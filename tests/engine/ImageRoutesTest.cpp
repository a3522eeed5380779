#include "support/ImageJobs.h"

#include "engine/ImageRoutes.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {
JobPtr job(const char16_t* name, ImageFormat format) {
    // The route choice goes by the name; a file that does not exist has no structure to refuse.
    return ImageJobs::imageJob(u"/nowhere/"_s + QString::fromUtf16(name), ImageQuality::good,
                                  format);
}
} // namespace

// Both runners take the same route for the same job: an SVG from a watched folder is rendered
// in process like one from the main window, never handed to ffmpeg (which cannot read SVG).
TEST(ImageRoutes, OneChoiceForBothRunners) {
    using R = ImageRoute;
    const struct {
        const char16_t* input;
        ImageFormat format;
        ImageRoute route;
    } cases[] = {
        {u"a.jpg", ImageFormat::webp, R::webpEncoder},
        {u"a.WEBP", ImageFormat::same, R::webpEncoder},
        {u"a.webp", ImageFormat::jpg, R::tool},
        {u"a.svg", ImageFormat::same, R::svgProcessor},
        {u"a.SVG", ImageFormat::png, R::svgProcessor},
        {u"a.svg", ImageFormat::webp, R::webpEncoder},
        {u"a.tif", ImageFormat::same, R::tiffProcessor},
        {u"a.tif", ImageFormat::jpg, R::tool},
        {u"a.tiff", ImageFormat::same, R::tool},
        {u"a.png", ImageFormat::same, R::tool},
        {u"a.bmp", ImageFormat::png, R::tool},
    };
    for (const auto& c : cases) {
        const JobPtr j = job(c.input, c.format);
        SCOPED_TRACE(QString::fromUtf16(c.input).toStdString());
        EXPECT_EQ(ImageRoutes::choose(*j), c.route);
    }
}

TEST(ImageRoutes, AWebPInputKeptInItsOwnFormatIsNamedWebP) {
    const QUrl input = QUrl::fromLocalFile(u"/nowhere/p.webp"_s);
    EXPECT_EQ(Job::outputExtension(ImageOutput{ImageQuality::good, ImageFormat::same}, input),
              u"webp"_s);
    EXPECT_EQ(Job::outputExtension(ImageOutput{ImageQuality::good, ImageFormat::jpg}, input),
              u"jpg"_s);
    EXPECT_EQ(Job::outputExtension(ImageOutput{ImageQuality::good, ImageFormat::same},
                                   QUrl::fromLocalFile(u"/nowhere/p.bmp"_s)),
              u"jpg"_s);
}
