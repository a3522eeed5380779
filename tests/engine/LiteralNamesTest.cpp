// File names are data: a name with "%d" in it is that one file for every tool (ffmpeg would
// otherwise read or write the numbered series name1, name2, ...), and a name starting with "-"
// is never an option. A neighbour whose name matches the pattern is neither read nor touched.
#include "support/ImageJobs.h"

#include "codecs/MediaProbe.h"
#include "settings/Preferences.h"
#include "support/GifFacts.h"
#include "support/MediaFixtures.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using K = VideoQuality::Kind;

namespace {

QString in(const QString& name) {
    return TestEnvironment::path(u"in/"_s + name);
}

// Fixtures are made under plain names (ffmpeg reads names as patterns) and renamed.
QString renamed(const QString& made, const QString& name) {
    const QString target = in(name);
    EXPECT_TRUE(QFile::rename(made, target)) << target.toStdString();
    return target;
}

JobPtr job(const QString& input, const OutputType& type) {
    return std::make_shared<Job>(QUrl::fromLocalFile(input), type, OutputFolder::same, QString(),
                                 QString(), false);
}

VideoOutput video() {
    VideoOutput options;
    options.videoQuality = K::acceptable;
    options.hasAudio = true;
    return options;
}

} // namespace

TEST(LiteralNames, EveryToolRouteReadsAndWritesExactlyTheNamedFiles) {
    ImageJobs::useRealTools();
    prefs::runner::gifskiPath.write(TestEnvironment::buildDir() + u"/ovalith-gifski"_s);

    // Each input has a neighbour that an image-sequence reading of its name would pick up.
    const QString photo = renamed(MediaFixtures::image(in(u"a.jpg"_s), 64, 48), u"photo%d.jpg"_s);
    const QString dashedPhoto =
        renamed(MediaFixtures::image(in(u"b.jpg"_s), 64, 48), u"-photo.jpg"_s);
    const QString png =
        renamed(ImageSamples::write(in(u"c.png"_s), ImageSamples::gradient(64, 48, false)),
                u"-pic%d.png"_s);
    const QString clip =
        renamed(MediaFixtures::videoClip(in(u"d.mp4"_s), 96, 64, 0.5, 10, 1), u"clip%d.mp4"_s);
    const QString dashedClip =
        renamed(MediaFixtures::videoClip(in(u"e.mp4"_s), 96, 64, 0.5, 10), u"-clip.mp4"_s);
    const QString gif =
        renamed(MediaFixtures::animatedGif(in(u"f.gif"_s), 64, 48, 4), u"anim%d.gif"_s);
    QStringList neighbours;
    neighbours << MediaFixtures::image(in(u"photo1.jpg"_s), 16, 16)
               << MediaFixtures::image(in(u"photo1.png"_s), 16, 16)
               << MediaFixtures::videoClip(in(u"clip1.mp4"_s), 32, 32, 0.3, 10)
               << MediaFixtures::animatedGif(in(u"anim1.gif"_s), 16, 16, 2)
               << MediaFixtures::animatedGif(in(u"clip1.gif"_s), 16, 16, 2);
    QList<QByteArray> neighbourBytes;
    for (const QString& path : neighbours)
        neighbourBytes << ImageSamples::readAll(path);

    EXPECT_EQ(MediaProbe::probe(clip).width, 96);
    EXPECT_EQ(MediaProbe::probe(gif).width, 64);

    const struct {
        JobPtr job;
        QSize size;
    } cases[] = {
        {job(photo, ImageOutput{ImageQuality::good, ImageFormat::png}), {64, 48}},
        {job(dashedPhoto, ImageOutput{ImageQuality::good, ImageFormat::jpg, ImageDimension::half}),
         {32, 24}},
        {job(png, ImageOutput{ImageQuality::medium, ImageFormat::same}), {64, 48}},
        {job(clip, video()), {96, 64}},
        {job(dashedClip, video()), {96, 64}},
        {job(clip, GifOutput{K::good, 10, GifDimension::same}), {96, 64}},
        {job(gif, GifCompressOutput{K::good, GifDimension::same}), {64, 48}},
    };
    for (const auto& c : cases) // a runner takes each input once per pass
        ImageJobs::runToEnd({c.job});

    for (const auto& c : cases) {
        const QString out = c.job->outputFileURL().toLocalFile();
        SCOPED_TRACE(c.job->inputFileURL().toLocalFile().toStdString() + " -> " +
                     out.toStdString());
        EXPECT_EQ(c.job->error(), std::nullopt) << c.job->error().value_or(QString()).toStdString();
        const MediaInfo facts = MediaProbe::probe(out);
        EXPECT_EQ(QSize(facts.width.value_or(0), facts.height.value_or(0)), c.size);
    }
    EXPECT_TRUE(QFileInfo::exists(in(u"photo%d.png"_s)));
    EXPECT_TRUE(QFileInfo::exists(in(u"clip%d.gif"_s)));
    for (qsizetype i = 0; i < neighbours.size(); ++i)
        EXPECT_EQ(ImageSamples::readAll(neighbours[i]), neighbourBytes[i])
            << neighbours[i].toStdString();
    // nothing else appeared: no numbered results
    for (const QString& name :
         {u"photo1 1.png"_s, u"clip1 1.mp4"_s, u"anim1 1.gif"_s, u"clip2.mp4"_s})
        EXPECT_FALSE(QFileInfo::exists(in(name))) << name.toStdString();
}
