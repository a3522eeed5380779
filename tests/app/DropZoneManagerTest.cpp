/*
 * Drives a DropZoneManager step by step, with recorders in place of the job runner and the
 * progress panel, staged drags, and a clock that moves when told. Zone joins these; a test offers
 * a drag or drops files, fires the clock and then reads the counters, so the state between
 * scheduling and firing can be checked too. The DropZoneOptionSet tests need no manager: they
 * write preferences, ask OptionSources::dropZone() for the options and compare what a file of each
 * kind would become.
 */
#include "app/dropzone/DropZoneManager.h"
#include "AppTestSupport.h"
#include "app/dropzone/DragWatch.h"
#include "automation/AutomationDoubles.h"
#include "engine/JobFactory.h"
#include "settings/OptionSources.h"
#include "settings/Preferences.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Drags the test makes happen.
class StagedDrags : public DragWatch {
public:
    // Counted apart because their difference is the number of running watchers: a manager that
    // ignores a second start (1 - 0) and one that stops and starts again (2 - 1) both leave one.
    int starts = 0;
    int stops = 0;
    // Not consulted by offer(), which emits even after stop(). A stopped manager therefore has to
    // ignore the drag by itself.
    bool active = false;
    bool releaseWatched = false;

    bool start() override {
        ++starts;
        active = true;
        return true;
    }
    void stop() override {
        ++stops;
        active = false;
    }
    // Only records the request; release() emits whether or not it was made.
    void watchRelease(bool on) override { releaseWatched = on; }

    // Stands for one report of the drag watcher. The tests read the counters right after it, so
    // they rely on the manager reacting within the emit.
    void offer(quint64 serial, const QList<QUrl>& urls) { emit dragOffered(serial, urls); }
    void release() { emit leftButtonReleased(); }
};

// Makes an empty file, with any missing parent folders, so that names such as "in/a.png" work. An
// existing file of that name is emptied.
QUrl fileURL(const QString& name) {
    const QString path = TestEnvironment::path(name);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    file.open(QIODevice::WriteOnly); // names decide the kind; the content is never read here
    return QUrl::fromLocalFile(path);
}

// The manager keeps pointers to the doubles, so it is declared last: members are destroyed in
// reverse order, and it goes before the things it points to. The window callbacks hold `this`, so
// a Zone has to stay where it was built.
struct Zone {
    StagedDrags drags;
    RecordingRunner runner;
    RecordingPanel panel;
    ManualScheduler clock;
    int windowShows = 0;
    int windowCloses = 0;
    std::unique_ptr<DropZoneManager> manager;

    // Leaves the manager unstarted. Tests about drags call start() themselves; tests that call
    // drop() directly do without it.
    Zone() {
        DropZoneManager::Collaborators with;
        with.drags = &drags;
        with.runner = &runner;
        with.panel = &panel;
        // Delayed work waits on this clock until fireAll() runs it and returns the delays asked
        // for, so no test waits in real time.
        with.schedule = clock.scheduler();
        with.showWindow = [this] {
            ++windowShows;
        };
        with.closeWindow = [this] {
            ++windowCloses;
        };
        manager = std::make_unique<DropZoneManager>(with);
    }
};

// Keeps the order of the jobs, so comparing the names checks the order as well as the selection.
QStringList inputNames(const QList<JobPtr>& jobs) {
    QStringList names;
    for (const JobPtr& job : jobs)
        names.append(job->inputFileURL().fileName());
    return names;
}

} // namespace

TEST(DropZoneManager, StartingTwiceLeavesOneWatcherAndStopEndsIt) {
    Zone zone;
    EXPECT_TRUE(zone.manager->start());
    EXPECT_TRUE(zone.manager->start());
    // One more start than stops means exactly one watcher is left, however the second start() was
    // handled.
    EXPECT_EQ(zone.drags.starts - zone.drags.stops, 1);
    zone.manager->stop();
    EXPECT_FALSE(zone.drags.active);
    // The staged watcher still emits here, so the zero below is the manager's doing.
    zone.drags.offer(7, {fileURL(u"a.png"_s)});
    EXPECT_EQ(zone.windowShows, 0) << "a stopped drop zone looks at no drag";

    // With no collaborators there is no drag watcher, and start() answers false.
    DropZoneManager without{DropZoneManager::Collaborators{}};
    EXPECT_FALSE(without.start()) << "without a way to watch drags it never starts";

    // The manager was stopped above: the first followPreference() has to leave it so, the second
    // has to start it with no call to start() from the test.
    prefs::dropZoneEnabled.write(false);
    zone.manager->followPreference();
    EXPECT_FALSE(zone.manager->isStarted());
    prefs::dropZoneEnabled.write(true);
    zone.manager->followPreference();
    EXPECT_TRUE(zone.manager->isStarted());
}

TEST(DropZoneManager, EachDragIsLookedAtOnceAndOnlyFilesOfASupportedKindShowTheTarget) {
    Zone zone;
    zone.manager->start();
    const QUrl png = fileURL(u"a.png"_s);
    struct Case {
        const char* name;
        QList<QUrl> urls;
        bool shows;
    };
    // One supported file is enough to show the target, even after an unsupported one. A drop is
    // stricter: it ends at the first unsupported file.
    const Case cases[] = {
        {"text", {}, false},
        {"a web link", {QUrl(u"https://example.com/a.png"_s)}, false},
        {"an unsupported file", {fileURL(u"notes.txt"_s)}, false},
        {"a folder", {QUrl::fromLocalFile(TestEnvironment::path(QString()))}, false},
        {"one supported among others", {fileURL(u"notes.txt"_s), png}, true},
        {"a video", {fileURL(u"clip.mov"_s)}, true},
    };
    // Raised before each row, so the rows use the serials 101 to 106 and the drag after them 107.
    // A repeated serial would count as the same drag and show nothing.
    quint64 serial = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One manager serves the whole table, so a row is judged by how far it raises the count,
        // not by the count itself.
        const int before = zone.windowShows;
        ++serial;
        // The same drag is reported over and over as it moves: one look.
        for (int i = 0; i < 3; ++i)
            zone.drags.offer(serial, c.urls);
        // Three reports of one serial raise the count by one at most. No drag is released between
        // rows, so the last row also shows that a new serial counts while the target of the one
        // before is still up.
        EXPECT_EQ(zone.windowShows - before, c.shows ? 1 : 0);
    }
    // A new drag with the same files shows it again.
    zone.drags.offer(++serial, {png});
    // Two rows of the table showed the target, and this drag makes three.
    EXPECT_EQ(zone.windowShows, 3);
}

TEST(DropZoneManager, TheTargetAnimatesInAndClosesHalfASecondAfterTheDragEnds) {
    Zone zone;
    zone.manager->start();
    zone.drags.offer(1, {fileURL(u"a.png"_s)});
    ASSERT_EQ(zone.windowShows, 1);
    EXPECT_EQ(zone.manager->text(), u"Drop files here to compress"_s);
    EXPECT_DOUBLE_EQ(zone.manager->scale(), 0.5);
    EXPECT_DOUBLE_EQ(zone.manager->offset(), DropZoneManager::height);
    // The window callback here only counts, so the test itself starts the animation. It leads from
    // half size and one full height of offset to full size in place.
    zone.manager->appear();
    EXPECT_DOUBLE_EQ(zone.manager->scale(), 1);
    EXPECT_DOUBLE_EQ(zone.manager->offset(), 0);
    EXPECT_DOUBLE_EQ(zone.manager->alpha(), 1);
    EXPECT_TRUE(zone.drags.releaseWatched) << "the end of the drag is watched while shown";

    zone.drags.release();
    EXPECT_FALSE(zone.drags.releaseWatched);
    EXPECT_DOUBLE_EQ(zone.manager->scale(), 0.01);
    EXPECT_DOUBLE_EQ(zone.manager->offset(), DropZoneManager::height);
    EXPECT_DOUBLE_EQ(zone.manager->alpha(), 0);
    // The release sets the values to animate to at once, but the window has to stay until the
    // clock fires, or the closing animation would have nothing to run in.
    EXPECT_EQ(zone.windowCloses, 0);
    // Runs the close and also proves that it was the only thing waiting, with a delay of 500.
    EXPECT_EQ(zone.clock.fireAll(), QList<int>{500});
    EXPECT_EQ(zone.windowCloses, 1);
    EXPECT_FALSE(zone.manager->isWindowShown());

    // A new drag that begins before the close keeps its target.
    zone.drags.offer(2, {fileURL(u"a.png"_s)});
    zone.manager->appear();
    zone.drags.release();
    zone.drags.offer(3, {fileURL(u"a.png"_s)});
    // Fires the close left over from the release of drag 2. Drag 3 has taken the target by then,
    // so the count stays at the one close of drag 1.
    zone.clock.fireAll();
    EXPECT_EQ(zone.windowCloses, 1);
    EXPECT_TRUE(zone.manager->isWindowShown());
}

// Each drop adds its jobs to the pending list and sets a timer of its own. The first timer to fire
// hands over all three jobs; the second finds the list empty and must not make another hand-over.
TEST(DropZoneManager, DropsWithinHalfASecondReachTheRunnerAsOneListAndShowThePanel) {
    Zone zone;
    zone.manager->drop({fileURL(u"in/a.png"_s)});
    zone.manager->drop({fileURL(u"in/b.gif"_s), fileURL(u"in/c.mp4"_s)});
    EXPECT_TRUE(zone.runner.handOvers.isEmpty());
    EXPECT_EQ(zone.clock.fireAll(), (QList<int>{500, 500}));
    ASSERT_EQ(zone.runner.handOvers.size(), 1);
    EXPECT_FALSE(zone.runner.handOvers[0].appended);
    EXPECT_EQ(inputNames(zone.runner.handOvers[0].jobs),
              (QStringList{u"a.png"_s, u"b.gif"_s, u"c.mp4"_s}));
    // The hand-over empties the list; jobs left in it would be run again with the next drop.
    EXPECT_TRUE(zone.manager->pendingJobs().isEmpty());
    // One entry for both drops, naming the folder the files came from.
    EXPECT_EQ(zone.panel.shown, QStringList{TestEnvironment::path(u"in"_s) + u" expanded"_s});

    // The runner is busy: the next drop joins its run and the panel is not shown again.
    zone.manager->drop({fileURL(u"in/d.png"_s)});
    zone.clock.fireAll();
    ASSERT_EQ(zone.runner.handOvers.size(), 2);
    EXPECT_TRUE(zone.runner.handOvers[1].appended);
    EXPECT_EQ(zone.panel.shown.size(), 1);
}

TEST(DropZoneManager, AnUnsupportedFileEndsItsDropAndEarlierJobsWaitForTheNext) {
    Zone zone;
    // The files are taken in order: a.png becomes a job, b.txt ends the drop, and c.png is never
    // reached.
    zone.manager->drop({fileURL(u"a.png"_s), fileURL(u"b.txt"_s), fileURL(u"c.png"_s)});
    EXPECT_EQ(inputNames(zone.manager->pendingJobs()), QStringList{u"a.png"_s});
    EXPECT_TRUE(zone.clock.pending.empty()) << "nothing is handed on for that drop";
    // This drop sets the timer that the first one did not, and its hand-over takes the waiting
    // a.png along, ahead of d.png.
    zone.manager->drop({fileURL(u"d.png"_s)});
    zone.clock.fireAll();
    ASSERT_EQ(zone.runner.handOvers.size(), 1);
    EXPECT_EQ(inputNames(zone.runner.handOvers[0].jobs), (QStringList{u"a.png"_s, u"d.png"_s}));
}

TEST(DropZoneManager, WithNoPanelStyleDropsRunWithoutAPanel) {
    Zone zone;
    // Only the panel depends on this style; the jobs still reach the runner.
    prefs::notchStyle.write(NotchStyle::none);
    zone.manager->drop({fileURL(u"a.png"_s)});
    zone.clock.fireAll();
    EXPECT_EQ(zone.runner.handOvers.size(), 1);
    EXPECT_TRUE(zone.panel.shown.isEmpty());
}

namespace {
// What a file of this name becomes with these options.
OutputType typeOf(const OptionSet& options, const QUrl& url) {
    return options.outputTypeFor(FileType::classify(url).kind(), url);
}
} // namespace

TEST(DropZoneOptionSet, EachOptionComesFromTheMainWindowOrTheDropZoneKeyReadAnewPerJob) {
    using Q = VideoQuality::Kind;
    // Both keys of each pair get different values, so an option read from the wrong one shows up
    // in the comparison below.
    prefs::videoQuality.write(Q::medium);
    prefs::dropZoneVideoQuality.write(Q::highest);
    prefs::videoDimension.write(VideoDimension::fullHD);
    prefs::dropZoneVideoDimension.write(VideoDimension::HD);
    prefs::outputFormat.write(VideoFormat::webm);
    prefs::dropZoneVideoFormat.write(VideoFormat::mp4);
    prefs::removeAudio.write(false);
    prefs::dropZoneRemoveAudio.write(true);
    prefs::imageQuality.write(ImageQuality::medium);
    prefs::dropZoneImageQuality.write(ImageQuality::high);
    prefs::outputImageFormat.write(ImageFormat::webp);
    prefs::dropZoneImageFormat.write(ImageFormat::jpg);
    prefs::imageDimension.write(ImageDimension::half);
    prefs::dropZoneImageDimension.write(ImageDimension::oneQuarter);
    prefs::gifQuality.write(Q::medium);
    prefs::dropZoneGifQuality.write(Q::acceptable);
    prefs::gifDimension.write(GifDimension::half);
    prefs::dropZoneGifDimension.write(GifDimension::oneQuarter);
    const QString mainFolder = TestEnvironment::path(u"main-out"_s);
    const QString dropFolder = TestEnvironment::path(u"drop-out"_s);
    prefs::outputFolder.write(OutputFolder::custom);
    prefs::customOutputFolder.write(mainFolder);
    prefs::dropZoneOutputFolder.write(OutputFolder::custom);
    prefs::dropZoneCustomOutputFolder.write(dropFolder);
    prefs::removeFileAfterCompress.write(true);
    prefs::dropZoneRemoveFileAfterCompression.write(false);
    // The name format has no drop zone key here, so both rounds expect "photo_small".
    prefs::outputFileNameFormat.write(u"_small"_s);

    const QUrl video = fileURL(u"clip.mov"_s);
    const QUrl image = fileURL(u"photo.png"_s);
    const QUrl gif = fileURL(u"loop.gif"_s);
    for (const bool custom : {false, true}) {
        SCOPED_TRACE(custom ? "custom" : "same");
        prefs::dropZoneCompressionSettingsType.write(custom ? DropZoneCompressSettingsType::custom
                                                            : DropZoneCompressSettingsType::same);
        // Built after the settings type is written, once per round, so each round sees its own
        // choice.
        const OptionSet options = OptionSources::dropZone();
        // The field after the first `true` is the audio removal: false in the main window's key
        // and true in the drop zone's, hence `custom`. The fields after it are the same in both
        // rounds.
        EXPECT_EQ(typeOf(options, video),
                  OutputType(VideoOutput{custom ? Q::highest : Q::medium,
                                         custom ? VideoDimension::HD : VideoDimension::fullHD,
                                         custom ? VideoFormat::mp4 : VideoFormat::webm, true,
                                         custom, false, std::nullopt, std::nullopt}));
        EXPECT_EQ(
            typeOf(options, image),
            OutputType(ImageOutput{custom ? ImageQuality::high : ImageQuality::medium,
                                   custom ? ImageFormat::jpg : ImageFormat::webp,
                                   custom ? ImageDimension::oneQuarter : ImageDimension::half}));
        EXPECT_EQ(
            typeOf(options, gif),
            OutputType(GifCompressOutput{custom ? Q::acceptable : Q::medium,
                                         custom ? GifDimension::oneQuarter : GifDimension::half}));
        const JobPtr job = JobFactory::make(image, options);
        ASSERT_TRUE(job);
        EXPECT_EQ(QFileInfo(job->outputFileURL().toLocalFile()).absolutePath(),
                  custom ? dropFolder : mainFolder);
        EXPECT_TRUE(job->outputFileURL().fileName().startsWith(u"photo_small"_s));
        // The main window's key says remove and the drop zone's says keep, so the answer is the
        // opposite of `custom`.
        EXPECT_EQ(job->removeInputFile(), !custom);
    }

    // With "same", a change of the main window's video quality applies to the next drop.
    prefs::dropZoneCompressionSettingsType.write(DropZoneCompressSettingsType::same);
    // The loop ended with "custom", so the type is set back first. Fresh options then have to give
    // highest, not the medium written at the top.
    prefs::videoQuality.write(Q::highest);
    EXPECT_EQ(std::get<VideoOutput>(typeOf(OptionSources::dropZone(), video)).videoQuality,
              VideoQuality(Q::highest));
}

TEST(DropZoneOptionSet, AVideoWhoseFormatIsGifBecomesAnAnimatedGif) {
    using Q = VideoQuality::Kind;
    // A video turned into a GIF has its own pair of keys in the main window (videoGifQuality,
    // videoGifDimension), while the drop zone uses the same GIF keys as for GIF inputs. The 30 is
    // expected either way, with no preference written for it.
    prefs::outputFormat.write(VideoFormat::gif);
    prefs::videoGifQuality.write(Q::medium);
    prefs::videoGifDimension.write(GifDimension::half);
    prefs::dropZoneGifQuality.write(Q::acceptable);
    prefs::dropZoneGifDimension.write(GifDimension::oneQuarter);
    prefs::dropZoneVideoFormat.write(VideoFormat::gif);
    const QUrl video = fileURL(u"clip.mp4"_s);
    prefs::dropZoneCompressionSettingsType.write(DropZoneCompressSettingsType::same);
    EXPECT_EQ(typeOf(OptionSources::dropZone(), video),
              OutputType(GifOutput{Q::medium, 30, GifDimension::half}));
    prefs::dropZoneCompressionSettingsType.write(DropZoneCompressSettingsType::custom);
    EXPECT_EQ(typeOf(OptionSources::dropZone(), video),
              OutputType(GifOutput{Q::acceptable, 30, GifDimension::oneQuarter}));
    // The type is still "custom" here. The output name has to end in gif although the input is an
    // mp4.
    const JobPtr job = JobFactory::make(video, OptionSources::dropZone());
    ASSERT_TRUE(job);
    EXPECT_EQ(job->outputFileURL().fileName().section(u'.', -1), u"gif"_s);
}
