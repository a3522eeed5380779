/*
 * Checks how a Job settles its output name, extension and folder, and when it touches the disk to
 * do so. The tests make small files in the test environment, build a Job from one of them and read
 * its URLs back; no conversion tool is run. A suffix format, an output type and the files already
 * present decide the name. For HEIC inputs a StandInLease then swaps the job's input for a
 * temporary JPEG and swaps it back when it ends, so those tests list the temporary folder before
 * the lease and after it.
 */
#include "engine/Job.h"
#include "engine/StandInLease.h"
#include "support/FileSizeLimit.h"
#include "support/HeicFixture.h"
#include "support/MediaFixtures.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using K = VideoQuality::Kind;

namespace {

const VideoOutput videoSame{K::high, VideoDimension::same, VideoFormat::same};
const VideoOutput videoMp4{K::high, VideoDimension::same, VideoFormat::mp4};
const ImageOutput imageSame{ImageQuality::good, ImageFormat::same, ImageDimension::same};

// The file holds one byte: enough to occupy a name, give a known size of 1 and, under an image
// extension, be undecodable.
QString touch(const QString& relative) {
    return MediaFixtures::textFile(TestEnvironment::path(relative), "x");
}

QString nameOf(const QUrl& url) {
    return QFileInfo(url.toLocalFile()).fileName();
}

// The order differs from Job's constructor: the suffix format comes first here because more tests
// set it than set a folder. The input is never marked for removal.
std::shared_ptr<Job> makeJob(const QString& input, const OutputType& type,
                             const QString& format = {}, OutputFolder folder = OutputFolder::same,
                             const QString& custom = {}) {
    return std::make_shared<Job>(QUrl::fromLocalFile(input), type, folder, custom, format, false);
}

} // namespace

TEST(JobNaming, SuffixVariablesAreReplacedWhereverTheyOccur) {
    // The hour 9 and the second 2 have one digit, so the expected 091502 also proves zero padding.
    const QDateTime now(QDate(2026, 3, 14), QTime(9, 15, 2));
    EXPECT_EQ(Job::outputSuffix(u"_{date}"_s, now), u"_2026-03-14"_s);
    EXPECT_EQ(Job::outputSuffix(u"{date}{date}"_s, now), u"2026-03-142026-03-14"_s);
    EXPECT_EQ(Job::outputSuffix(u"_{name}"_s, now), u"_{name}"_s);
    EXPECT_EQ(Job::outputSuffix(u"-{datetime}"_s, now), u"-2026-03-14T091502"_s);
    EXPECT_EQ(Job::outputSuffix(u"{time}"_s, now), u"091502"_s);
    // Computed from the same value instead of written out, because the date is in local time and
    // its epoch seconds depend on the machine's time zone.
    EXPECT_EQ(Job::outputSuffix(u"{timestamp}"_s, now), QString::number(now.toSecsSinceEpoch()));
    EXPECT_EQ(Job::outputSuffix(QString(), now), QString());
}

TEST(JobNaming, ExtensionsByOutputKind) {
    // Under "same", image extensions are lower-cased and jpeg becomes jpg, while tiff and bmp turn
    // into jpg although tif stays. A video keeps its extension as written, capitals included.
    const struct {
        QString input;
        OutputType type;
        QString extension;
    } cases[] = {
        {u"a.PNG"_s, imageSame, u"png"_s},
        {u"b.jpeg"_s, imageSame, u"jpg"_s},
        {u"c.svg"_s, imageSame, u"svg"_s},
        {u"d.tif"_s, imageSame, u"tif"_s},
        {u"e.tiff"_s, imageSame, u"jpg"_s},
        {u"f.bmp"_s, imageSame, u"jpg"_s},
        {u"g.png"_s, ImageOutput{ImageQuality::good, ImageFormat::webp}, u"webp"_s},
        {u"CLIP.MOV"_s, videoSame, u"MOV"_s},
        {u"clip.mov"_s, videoMp4, u"mp4"_s},
        {u"clip.mov"_s, VideoOutput{K::high, VideoDimension::same, VideoFormat::webm}, u"webm"_s},
        {u"clip.mov"_s, GifOutput{K::high, 20, GifDimension::half}, u"gif"_s},
        {u"anim.gif"_s, GifCompressOutput{K::high, GifDimension::same}, u"gif"_s},
    };
    // Nothing is created under /x/, so the extension has to follow from the name and the output
    // type alone.
    for (const auto& c : cases)
        EXPECT_EQ(Job::outputExtension(c.type, QUrl::fromLocalFile(u"/x/"_s + c.input)),
                  c.extension)
            << c.input.toStdString();
}

TEST(JobNaming, OutputNamesAndCollisions) {
    const QString clip = touch(u"clip.mov"_s);
    auto job = makeJob(clip, videoSame);
    // The first candidate is the input itself, so the result gets the first collision name.
    EXPECT_EQ(nameOf(job->outputFileURL()), u"clip 1.mov"_s);
    // The wanted name stays on record beside the numbered one; a job that removes its input can
    // take it at the end.
    EXPECT_EQ(nameOf(job->targetOutputURL()), u"clip.mov"_s);
    EXPECT_EQ(job->originalOutputURL(), job->outputFileURL());
    EXPECT_EQ(job->inputFileSize(), 1);
    EXPECT_TRUE(job->status().isEmpty());
    EXPECT_FALSE(job->error());

    // The number goes between base name and extension, and both keep their capitals.
    const QString upper = touch(u"CLIP.MOV"_s);
    EXPECT_EQ(nameOf(makeJob(upper, videoSame)->outputFileURL()), u"CLIP 1.MOV"_s);

    // Collision names drop the suffix and count up past names already taken.
    const QString mp4 = touch(u"c/clip.mp4"_s);
    // With clip_small.mp4 taken, the next candidate is "clip 1.mp4", not "clip_small 1.mp4".
    touch(u"c/clip_small.mp4"_s);
    EXPECT_EQ(nameOf(makeJob(mp4, videoMp4, u"_small"_s)->outputFileURL()), u"clip 1.mp4"_s);
    // Building a job reserves no name on disk, so the file has to be made here before the count
    // moves on to 2.
    touch(u"c/clip 1.mp4"_s);
    EXPECT_EQ(nameOf(makeJob(mp4, videoMp4, u"_small"_s)->outputFileURL()), u"clip 2.mp4"_s);

    // Just the last dot starts the extension; "holiday.clip" remains whole as the base name.
    const QString dotted = touch(u"holiday.clip.mov"_s);
    EXPECT_EQ(nameOf(makeJob(dotted, videoMp4, u"_s"_s)->outputFileURL()), u"holiday.clip_s.mp4"_s);

    EXPECT_EQ(nameOf(makeJob(touch(u"a.PNG"_s), imageSame, u"_s"_s)->outputFileURL()),
              u"a_s.png"_s);
}

TEST(JobNaming, CustomFolderIsCreatedAtConstruction) {
    const QString clip = touch(u"clip.mov"_s);
    const QString folder = TestEnvironment::path(u"out/deeper"_s);
    // The custom folder is new and empty, so clip.mp4 is free there and gets no number.
    auto job = makeJob(clip, videoMp4, {}, OutputFolder::custom, folder);
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_EQ(job->outputFileURL().toLocalFile(), folder + u"/clip.mp4"_s);
    // An empty custom path means "next to the input".
    auto beside = makeJob(clip, videoMp4, {}, OutputFolder::custom, {});
    EXPECT_EQ(QFileInfo(beside->outputFileURL().toLocalFile()).absolutePath(),
              QFileInfo(clip).absolutePath());
}

TEST(JobNaming, HeicInputsGetAStandInJpegEachInAFolderOfItsOwnWhileTheirJobRuns) {
    const QString first = TestEnvironment::path(u"one/f.HEIC"_s);
    const QString second = TestEnvironment::path(u"two/f.HEIC"_s);
    ASSERT_TRUE(HeicFixture::write(first) && HeicFixture::write(second))
        << "libheif cannot encode HEIC here (scripts/setup installs libheif with its x265 encoder)";
    const QStringList temporaryBefore = TestEnvironment::contentsOf(QDir::tempPath());

    auto a = makeJob(first, imageSame, u"_s"_s);
    auto b = makeJob(second, imageSame, u"_s"_s);
    // Made when the job starts: jobs waiting in a list take no room in the temporary folder.
    EXPECT_TRUE(a->readsThroughStandIn());
    EXPECT_FALSE(a->tmpInputFileURL());
    EXPECT_EQ(TestEnvironment::contentsOf(QDir::tempPath()), temporaryBefore);
    // Held by pointer so that the leases can be ended in mid-test and the disk examined
    // afterwards.
    auto leaseA = std::make_unique<StandInLease>(*a);
    auto leaseB = std::make_unique<StandInLease>(*b);
    ASSERT_EQ(leaseA->take(), std::nullopt);
    ASSERT_EQ(leaseB->take(), std::nullopt);
    ASSERT_TRUE(a->tmpInputFileURL());
    ASSERT_TRUE(b->tmpInputFileURL());
    EXPECT_EQ(a->tmpInputFileURL()->toLocalFile(), first);
    EXPECT_EQ(nameOf(a->inputFileURL()), u"f.HEIC"_s);
    EXPECT_NE(a->inputFileURL(), b->inputFileURL());
    EXPECT_TRUE(a->inputFileURL().toLocalFile().startsWith(QDir::tempPath()));
    EXPECT_TRUE(QFileInfo::exists(a->inputFileURL().toLocalFile()));
    EXPECT_TRUE(QFileInfo::exists(b->inputFileURL().toLocalFile()));
    // The copy is named .HEIC but contains JPEG data, hence the explicit format.
    QImage decoded(a->inputFileURL().toLocalFile(), "jpeg");
    EXPECT_EQ(decoded.size(), QSize(64, 48));
    // Name and folder follow the user's file, not the copy in the temporary folder.
    EXPECT_EQ(nameOf(a->outputFileURL()), u"f_s.jpg"_s);
    EXPECT_EQ(QFileInfo(a->outputFileURL().toLocalFile()).absolutePath(),
              QFileInfo(first).absolutePath());

    // The lease's end deletes the copy and points the job back at the user's file.
    const QString standIn = a->inputFileURL().toLocalFile();
    // The copy's path had to be read before this, since ending the lease changes inputFileURL().
    leaseA.reset();
    leaseB.reset();
    EXPECT_FALSE(QFileInfo::exists(standIn));
    EXPECT_EQ(a->inputFileURL().toLocalFile(), first);
    EXPECT_EQ(TestEnvironment::contentsOf(QDir::tempPath()), temporaryBefore);
}

TEST(JobNaming, AStandInThatCannotBeWrittenWholeFailsItsJobAndLeavesNothing) {
    const QString heic = TestEnvironment::path(u"big.heic"_s);
    ASSERT_TRUE(HeicFixture::write(heic))
        << "libheif cannot encode HEIC here (scripts/setup installs libheif with its x265 encoder)";
    const QStringList temporaryBefore = TestEnvironment::contentsOf(QDir::tempPath());
    auto job = makeJob(heic, imageSame);
    std::optional<QString> problem;
    {
        // Locals are destroyed in reverse order, so the limit declared after the lease goes first
        // and the lease cleans up last. The message is kept outside the block to outlive both.
        StandInLease lease(*job);
        const FileSizeLimit full(200); // a nearly full temporary folder: the copy is cut short
        problem = lease.take();
    }
    ASSERT_TRUE(problem);
    // Just the beginning is compared; the system's reason after the colon may vary.
    EXPECT_TRUE(problem->startsWith(u"The temporary copy of the input could not be written in "_s +
                                    QDir::tempPath() + u": "_s))
        << problem->toStdString();
    EXPECT_FALSE(job->tmpInputFileURL());
    EXPECT_EQ(job->inputFileURL().toLocalFile(), heic);
    EXPECT_EQ(TestEnvironment::contentsOf(QDir::tempPath()), temporaryBefore);
}

TEST(JobNaming, APreviewSettlesTheSameNamesWithoutTouchingTheDisk) {
    const QString clip = touch(u"clip.mov"_s);
    const QString heic = TestEnvironment::path(u"photo.heic"_s);
    // Not asserted: without a HEIC encoder the video half of the test still runs.
    const bool haveHeic = HeicFixture::write(heic);
    const QString folder = TestEnvironment::path(u"out/deeper"_s);
    const auto temporaryFiles = [] {
        return QDir(QDir::tempPath()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    };
    const QStringList before = temporaryFiles();

    const Job preview(QUrl::fromLocalFile(clip), videoMp4, OutputFolder::custom, folder, u"_s"_s,
                      false, JobSetUp::namesOnly);
    EXPECT_EQ(preview.outputFileURL().toLocalFile(), folder + u"/clip_s.mp4"_s);
    // Even the parent of the custom folder must be absent, so no part of the path was made.
    EXPECT_FALSE(QFileInfo::exists(TestEnvironment::path(u"out"_s)));
    if (haveHeic) {
        const Job image(QUrl::fromLocalFile(heic), imageSame, OutputFolder::same, {}, u"_s"_s,
                        false, JobSetUp::namesOnly);
        EXPECT_FALSE(image.tmpInputFileURL());
        EXPECT_EQ(image.inputFileURL().toLocalFile(), heic);
        EXPECT_EQ(nameOf(image.outputFileURL()), u"photo_s.jpg"_s);
    }
    EXPECT_EQ(temporaryFiles(), before);

    // The job that runs gets the same name, and its folder.
    auto real = makeJob(clip, videoMp4, u"_s"_s, OutputFolder::custom, folder);
    // The names agree because the preview wrote nothing that could make clip_s.mp4 count as taken.
    EXPECT_EQ(real->outputFileURL(), preview.outputFileURL());
    EXPECT_TRUE(QFileInfo(folder).isDir());
}

// The one-byte file is no real DNG. The job keeps it as input, and the name still becomes .jpg, as
// it does not depend on decoding.
TEST(JobNaming, UndecodableDngKeepsTheUsersFileAsInput) {
    const QString dng = touch(u"raw.dng"_s);
    auto job = makeJob(dng, imageSame);
    EXPECT_FALSE(job->tmpInputFileURL());
    EXPECT_EQ(job->inputFileURL().toLocalFile(), dng);
    EXPECT_EQ(nameOf(job->outputFileURL()), u"raw.jpg"_s);
}

// An unknown size is an empty optional, not zero, so it can be told apart from an empty file.
TEST(JobNaming, MissingInputHasNoSizeAndStillGetsAnOutputName) {
    auto job = makeJob(TestEnvironment::path(u"gone.mov"_s), videoMp4);
    EXPECT_FALSE(job->inputFileSize());
    EXPECT_FALSE(job->inputFileCreationDate());
    EXPECT_EQ(nameOf(job->outputFileURL()), u"gone.mp4"_s);
}
