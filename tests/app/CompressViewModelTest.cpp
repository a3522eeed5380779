#include "app/compress/CompressViewModel.h"
#include "AppTestSupport.h"
#include "app/compress/InputSetting.h"
#include "settings/PreferenceStore.h"
#include "settings/Preferences.h"
#include "support/FakeDesktop.h"
#include "support/RunnerHarness.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

using namespace Qt::Literals::StringLiterals;

namespace {

// Makes the missing parent folders and fills the file with exactly size bytes, replacing earlier
// contents. The path is returned so that the call can stand inside another.
QString writeAt(const QString& path, qint64 size) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile out(path);
    out.open(QIODevice::WriteOnly);
    out.write(QByteArray(size, 'x'));
    return path;
}

QString file(const QString& name, qint64 size = 100) {
    return writeAt(TestEnvironment::path(name), size);
}

QUrl url(const QString& path) {
    return QUrl::fromLocalFile(path);
}

// File names alone keep the expected lists independent of where the test folder lies.
QStringList names(const QList<QUrl>& urls) {
    QStringList list;
    for (const QUrl& u : urls)
        list.append(u.fileName());
    return list;
}

// Media facts by file name: "alpha" in a name means a transparent track, "audio" a sound track.
MediaChecks::Facts factsByName(const QString& path) {
    // Only the last part of the path counts, so a folder's name cannot change the facts.
    const QString name = QFileInfo(path).fileName();
    // Sound comes first, transparency second: "alpha-audio.mov" gives {true, true}, "alpha.mov"
    // gives {false, true} and "plain.mov" gives {false, false}.
    return {name.contains(u"audio"_s), name.contains(u"alpha"_s)};
}

// The collaborators reach these fields through this or a pointer. Models are locals of a test's
// body, so they are gone before the fixture is; a model kept any longer would be left with
// dangling references.
class CompressViewModelTest : public ::testing::Test {
protected:
    void SetUp() override { desktop.install(); }

    // The callbacks read the fields when they are called, not when they are made, so a test may
    // change altHeld or chosenFolder after building its model.
    CompressViewModel::Collaborators with() {
        CompressViewModel::Collaborators c;
        // The queue stays the fixture's own and is shared by the models that a test makes one
        // after another.
        c.runner = &runner;
        c.schedule = clock.scheduler();
        c.post = [this](const FinishNotification& n) {
            posted.append(n);
        };
        c.isAltHeld = [this] {
            return altHeld;
        };
        c.probe = &factsByName;
        // A constant in place of a random draw keeps every run of the tests alike.
        c.randomOneInTen = [] {
            return 4;
        };
        // Both panels answer before the call returns, so a test can check the outcome on the next
        // line.
        c.chooseFiles = [this](std::function<void(const QList<QUrl>&)> done) {
            done(chosenFiles);
        };
        c.chooseFolder = [this](std::function<void(const QString&)> done) {
            // Counted so that a test can tell a cancelled panel, which answers with an empty
            // folder, from one that was never opened.
            ++folderPanels;
            done(chosenFolder);
        };
        c.reveal = [this](const QList<QUrl>& urls) {
            revealed.append(urls);
        };
        c.openUrl = [this](const QUrl& u) {
            opened.append(u);
        };
        return c;
    }
    // Waits for the media checks of the current inputs.
    void settle(CompressViewModel& model) {
        // The wait ends at the first change of the options or after 200 ms, and running out of
        // time is not a failure. Events still queued are then handled, so that the checks that
        // follow see their effects.
        QSignalSpy state(model.options(), &CompressOptions::changed);
        state.wait(200);
        QCoreApplication::processEvents();
    }

    FakeDesktop desktop;
    FakeToolQueue runner;
    ManualScheduler clock;
    QList<FinishNotification> posted;
    bool altHeld = false;
    QList<QUrl> chosenFiles;
    QString chosenFolder;
    int folderPanels = 0;
    QList<QUrl> revealed;
    QList<QUrl> opened;
};

} // namespace

// Mixes loose files, folders, a remote address and a missing file in one call, so that both the
// filter and the resulting order are checked.
TEST_F(CompressViewModelTest, FormingTheInputListExpandsFoldersOneLevelAndKeepsSupportedFiles) {
    const QString loose = file(u"loose.mov"_s);
    file(u"shots/b.png"_s);
    // Created after b.png but expected before it: a folder's files are listed by name, not by age.
    file(u"shots/a.jpg"_s);
    file(u"shots/notes.txt"_s);
    file(u"shots/deeper/c.mp4"_s);
    file(u"other/anim.GIF"_s);
    QDir().mkpath(TestEnvironment::path(u"locked"_s));
    file(u"locked/hidden.mp4"_s);
    // Locked only after its file is written, since without the execute permission nothing can be
    // created inside. With write permission alone the folder cannot be listed either.
    QFile::setPermissions(TestEnvironment::path(u"locked"_s), QFile::WriteOwner);

    const InputSet set = InputSetting::form(
        {url(TestEnvironment::path(u"shots"_s)), url(loose),
         url(TestEnvironment::path(u"locked"_s)), url(TestEnvironment::path(u"other"_s)),
         url(file(u"readme.txt"_s)), QUrl(u"https://example.org/x.mp4"_s),
         url(TestEnvironment::path(u"gone.mp4"_s))});
    // The permissions are given back so that the folder can be entered and removed again.
    QFile::setPermissions(TestEnvironment::path(u"locked"_s),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    // Files first in their order (a vanished file is still listed by name; its job reports
    // it), then each folder's own files; subfolders, unsupported and remote entries are gone.
    QStringList expected{u"loose.mov"_s, u"gone.mp4"_s, u"a.jpg"_s, u"b.png"_s, u"anim.GIF"_s};
    // The locked folder was passed between shots and other, so its file would come at index 4,
    // after b.png and before anim.GIF.
    if (getuid() == 0) // root reads the locked folder anyway
        expected.insert(4, u"hidden.mp4"_s);
    EXPECT_EQ(names(set.urls), expected);
    // The two lists run in parallel, with an entry for the vanished file as well.
    EXPECT_EQ(set.files.size(), set.urls.size());
    EXPECT_TRUE(set.hasVideoInput);
    EXPECT_TRUE(set.hasImageInput);
    // The only GIF is "anim.GIF", so this also shows that the case of an extension does not
    // matter.
    EXPECT_TRUE(set.hasGifInput);
    EXPECT_FALSE(set.isInputWebM);
    EXPECT_TRUE(InputSetting::form({url(file(u"Clip.WebM"_s))}).isInputWebM);
    EXPECT_FALSE(InputSetting::form({url(file(u"photo.png"_s))}).hasVideoInput);
}

// Each case starts from a and b and drops b, c and a remote address. Replacing leaves b and c;
// appending gives a, b, c with b listed once. The remote address is left out either way.
TEST_F(CompressViewModelTest, DropReplacesOrAppendsWithoutDuplicates) {
    const QUrl a = url(file(u"a.mp4"_s)), b = url(file(u"b.png"_s)), c = url(file(u"c.gif"_s));
    struct Case {
        const char* name;
        OnDropBehavior behavior;
        bool alt;
        QStringList expected;
    };
    const Case cases[] = {
        {"replace", OnDropBehavior::replace, false, {u"b.png"_s, u"c.gif"_s}},
        {"Alt held appends", OnDropBehavior::replace, true, {u"a.mp4"_s, u"b.png"_s, u"c.gif"_s}},
        {"append setting", OnDropBehavior::append, false, {u"a.mp4"_s, u"b.png"_s, u"c.gif"_s}},
    };
    for (const Case& test : cases) {
        prefs::onDropBehavior.write(test.behavior);
        CompressViewModel model(with());
        model.setInputs({a, b});
        // Alt is asked for at the time of the drop, so setting it after the model is built is soon
        // enough.
        altHeld = test.alt;
        model.dropFiles({b, c, QUrl(u"https://example.org/d.mp4"_s)});
        EXPECT_EQ(names(model.inputFileURLs()), test.expected) << test.name;
        EXPECT_EQ(model.inputHeader(), u"Input files (%1)"_s.arg(test.expected.size()));
    }
}

// A change of the input list counts as a new set, so even an input that stays in it loses its trim
// range.
TEST_F(CompressViewModelTest, SettingInputsResetsTheLastRunAndTheTrimRanges) {
    const QString clip = file(u"clip.mp4"_s), other = file(u"other.mp4"_s);
    CompressViewModel model(with());
    model.setInputs({url(clip), url(other)});
    EXPECT_TRUE(model.trimRanges()->trimRange(clip).isEmpty());
    model.trimRanges()->setTrimRange(clip, 1.5, 4);
    model.trimRanges()->setTrimRange(file(u"not-listed.mp4"_s), 1, 2); // ignored: not an input
    // The range comes back as start and end in seconds; an empty list means that the whole clip is
    // used.
    EXPECT_EQ(model.trimRanges()->trimRange(clip), (QVariantList{1.5, 4.0}));
    // One entry, for the clip: the range given for the unlisted file was not kept.
    EXPECT_EQ(model.trimRanges()->startTimes().size(), 1);

    model.removeInput(other);
    EXPECT_EQ(names(model.inputFileURLs()), QStringList{u"clip.mp4"_s});
    EXPECT_EQ(model.inputHeader(), u"Input file"_s);
    // Only the other file was removed, yet the range of the clip that stays is dropped too.
    EXPECT_TRUE(model.trimRanges()->trimRange(clip).isEmpty());

    model.clear();
    EXPECT_EQ(model.inputCount(), 0);
    EXPECT_FALSE(model.hasVideoInput());
    EXPECT_TRUE(runner.jobs().isEmpty());
}

TEST_F(CompressViewModelTest, TheTrimRangeReachesTheVideoJob) {
    const QString clip = file(u"clip.mp4"_s);
    runner.toolArguments = [](const Job&) {
        return QStringList{u"--bytes"_s, u"10"_s};
    };
    CompressViewModel model(with());
    model.setInputs({url(clip)});
    model.trimRanges()->setTrimRange(clip, 2, 3);
    // Made before the run starts so that its end cannot be missed, however quick the tool is.
    QSignalSpy finished(&runner, &JobQueue::runFinished);
    model.run()->compress();
    ASSERT_EQ(runner.jobs().size(), 1);
    // The job exists as soon as compress() returns. std::get throws if it is not a video job,
    // which fails the test.
    const auto video = std::get<VideoOutput>(runner.jobs().first()->outputType());
    EXPECT_EQ(video.startTime->seconds(), 2.0);
    EXPECT_EQ(video.endTime->seconds(), 3.0);
    // Waits for the tool to end so that the model is not destroyed in the middle of a run.
    ASSERT_TRUE(finished.wait(30000));
}

// The limit is inclusive: 50 files still show thumbnails without a stored limit, 51 do not, and 51
// do again once the limit is 60.
TEST_F(CompressViewModelTest, ThumbnailsAreShownUpToTheLimit) {
    struct Case {
        int files;
        std::optional<qint64> limit;
        bool shown;
    };
    QList<QUrl> urls;
    // These files are never created; a name with a supported extension is enough to be listed.
    for (int i = 0; i < 51; ++i)
        urls.append(url(TestEnvironment::path(u"f%1.jpg"_s.arg(i))));
    // The order matters: the first two cases need the default limit, and the 60 stored by the
    // third stays for the model after the loop, whose text names it.
    for (const Case& test : {Case{50, {}, true}, Case{51, {}, false}, Case{51, 60, true}}) {
        if (test.limit)
            prefs::thumbnailPreviewLimit.write(*test.limit);
        CompressViewModel model(with());
        model.setInputs(urls.mid(0, test.files));
        EXPECT_EQ(model.showsThumbnails(), test.shown) << test.files;
    }
    CompressViewModel model(with());
    EXPECT_EQ(model.thumbnailLimitText(), u"Thumbnails are not shown for more than 60 files"_s);
}

TEST_F(CompressViewModelTest, GridColumnsFollowTheCountAndTheWidth) {
    struct Case {
        int inputs;
        double width;
        int columns;
    };
    // A few inputs never get more columns than there are files. Three inputs change from two
    // columns to three between widths 600 and 601, and nine stay at four columns even at 2400.
    for (const Case& test : {Case{1, 1200, 1}, Case{2, 1200, 2}, Case{3, 600, 2}, Case{3, 601, 3},
                             Case{9, 1000, 3}, Case{9, 1400, 4}, Case{9, 2400, 4}})
        EXPECT_EQ(CompressViewModel::columnCount(test.inputs, test.width), test.columns)
            << test.inputs << " inputs, " << test.width;
}

// One WebM file among the inputs is enough, whatever the case of its extension.
TEST_F(CompressViewModelTest, AWebMInputForcesTheSameFormatAndLocksThePicker) {
    prefs::outputFormat.write(VideoFormat::mp4);
    CompressViewModel model(with());
    model.setInputs({url(file(u"a.mov"_s)), url(file(u"b.WEBM"_s))});
    EXPECT_TRUE(model.isInputWebM());
    // The forced choice is written to the preference itself, not just shown, so the earlier MP4 is
    // replaced.
    EXPECT_EQ(prefs::outputFormat.read(), VideoFormat::same);
    model.options()->setOption(u"outputFormat"_s, u"gif"_s);
    EXPECT_EQ(prefs::outputFormat.read(), VideoFormat::same);
    // Without a WebM input the lock is gone, and the same pick that was ignored above is stored.
    model.setInputs({url(file(u"a.mov"_s))});
    model.options()->setOption(u"outputFormat"_s, u"gif"_s);
    EXPECT_EQ(prefs::outputFormat.read(), VideoFormat::gif);
}

// Follows one model through a chain of changes, each step starting from the state the last one
// left, so the steps cannot be reordered freely.
TEST_F(CompressViewModelTest, TransparencyInterplay) {
    using K = VideoQuality::Kind;
    prefs::videoQuality.write(K::good);
    prefs::removeAudio.write(true);
    prefs::outputFormat.write(VideoFormat::mp4);
    CompressViewModel model(with());
    model.setInputs({url(file(u"alpha-audio.mov"_s))});
    // The transparency and sound facts come from the probe, which reports after setInputs() has
    // returned.
    settle(model);
    ASSERT_TRUE(model.options()->showPreserveTransparency());
    EXPECT_TRUE(model.options()->hasAudio());
    // A transparent input offers the switch but does not turn it on while MP4 is chosen.
    EXPECT_FALSE(model.options()->shouldPreserveTransparency());
    EXPECT_EQ(model.options()->offeredVideoQualities().size(), 5);

    // Choosing WebM turns the switch on and "Remove audio" off; WebM offers the usual
    // qualities, so Good stays.
    model.options()->setOption(u"outputFormat"_s, u"webm"_s);
    EXPECT_TRUE(model.options()->shouldPreserveTransparency());
    EXPECT_FALSE(prefs::removeAudio.read());
    EXPECT_EQ(CompressOptions::currentVideoQuality(), VideoQuality(K::good));
    model.options()->setOption(u"removeAudio"_s, true); // locked while transparency is kept
    EXPECT_FALSE(prefs::removeAudio.read());

    // With MP4 the transparent export's qualities are offered; Good is not among them.
    model.options()->setShouldPreserveTransparency(false);
    // MP4 is chosen with the switch off, so that turning it on in the next step is what narrows
    // the offered qualities from five to three.
    model.options()->setOption(u"outputFormat"_s, u"mp4"_s);
    model.options()->setShouldPreserveTransparency(true);
    EXPECT_EQ(model.options()->offeredVideoQualities(),
              (QList<VideoQuality>{K::highest, K::ultraHD, K::fullHD}));
    // The stored Good is no longer offered, so the first of the offered qualities takes its place.
    EXPECT_EQ(CompressOptions::currentVideoQuality(), VideoQuality(K::highest));
    model.options()->setOption(u"videoQuality"_s, u"Ultra HD"_s);
    EXPECT_EQ(CompressOptions::currentVideoQuality(), VideoQuality(K::ultraHD));
    model.options()->setOption(u"videoQuality"_s, u"Medium"_s); // not offered now
    EXPECT_EQ(CompressOptions::currentVideoQuality(), VideoQuality(K::ultraHD));

    // A transparent input arriving while WebM is chosen switches it on at once; an opaque one
    // switches it off.
    model.options()->setOption(u"outputFormat"_s, u"webm"_s);
    model.setInputs({url(file(u"plain.mov"_s))});
    settle(model);
    EXPECT_FALSE(model.options()->showPreserveTransparency());
    EXPECT_FALSE(model.options()->shouldPreserveTransparency());
    model.setInputs({url(file(u"alpha.mov"_s))});
    settle(model);
    EXPECT_TRUE(model.options()->shouldPreserveTransparency());
    // The name "alpha.mov" has no "audio" in it, so the sound fact of the first input has not
    // lingered.
    EXPECT_FALSE(model.options()->hasAudio());
}

// Holds the first set's probe back until a second set has replaced it, then lets it answer. The
// late facts belong to inputs no longer listed and must not reach the options.
TEST_F(CompressViewModelTest, TheLastInputSetsChecksWin) {
    // Declared outside the inner block so that the lock, the condition and the flag outlive the
    // model whose probe uses them.
    std::mutex mutex;
    std::condition_variable released;
    bool open = false;
    auto with = this->with();
    with.probe = [&](const QString& path) {
        if (path.contains(u"slow"_s)) {
            std::unique_lock lock(mutex);
            // The probe blocks here while the test goes on to set the next inputs, so it has to
            // run on another thread. The condition on open also covers a probe that arrives after
            // the notification.
            released.wait(lock, [&] { return open; });
            // The opposite of what the quick file reports, so a late answer that got through would
            // show in both checks.
            return MediaChecks::Facts{true, true};
        }
        return MediaChecks::Facts{false, false};
    };
    {
        CompressViewModel model(with);
        model.setInputs({url(file(u"slow.mov"_s))});
        model.setInputs({url(file(u"quick.mov"_s))}); // replaces the set while the first runs
        {
            // The flag changes under the mutex that the waiting probe holds when it tests it;
            // otherwise the wake-up could fall between its test and its wait.
            std::lock_guard lock(mutex);
            open = true;
        }
        released.notify_all();
        settle(model);
        // settle() may return on the quick file's answer, so the slow one gets a little longer to
        // arrive.
        QTest::qWait(50);
        EXPECT_FALSE(model.options()->hasAudio());
        EXPECT_FALSE(model.options()->showPreserveTransparency());
    }
}

TEST_F(CompressViewModelTest, ButtonLabelsAndOptionTexts) {
    struct Case {
        QStringList files;
        VideoFormat format;
        QString label;
    };
    // "Convert" needs GIF as the format and videos alone as inputs: a PNG beside the video turns
    // it back into "Compress". The count appears from two files on.
    const Case cases[] = {
        {{u"a.mp4"_s}, VideoFormat::same, u"Compress"_s},
        {{u"a.mp4"_s}, VideoFormat::gif, u"Convert"_s},
        {{u"a.mp4"_s, u"b.mov"_s}, VideoFormat::gif, u"Convert 2 files"_s},
        {{u"a.mp4"_s, u"b.png"_s}, VideoFormat::gif, u"Compress 2 files"_s},
        {{u"a.gif"_s, u"b.png"_s, u"c.jpg"_s}, VideoFormat::mp4, u"Compress 3 files"_s},
    };
    for (const Case& test : cases) {
        prefs::outputFormat.write(test.format);
        CompressViewModel model(with());
        QList<QUrl> urls;
        for (const QString& name : test.files)
            urls.append(url(file(name)));
        model.setInputs(urls);
        EXPECT_EQ(model.run()->compressButtonText(), test.label);
        EXPECT_EQ(model.removeInputLabel(),
                  test.files.size() > 1 ? u"Remove input files"_s : u"Remove input file"_s);
    }
    // The button follows a change of the format at once.
    prefs::outputFormat.write(VideoFormat::mp4);
    CompressViewModel model(with());
    model.setInputs({url(file(u"a.mp4"_s)), url(file(u"b.mov"_s))});
    // Made after the inputs are set, so it records only what the change of format causes.
    QSignalSpy button(model.run(), &CompressRun::buttonChanged);
    model.options()->setOption(u"outputFormat"_s, u"gif"_s);
    EXPECT_FALSE(button.isEmpty());
    EXPECT_EQ(model.run()->compressButtonText(), u"Convert 2 files"_s);
    EXPECT_EQ(CompressViewModel::pinHelpText(true), u"Pin window on top: On"_s);
    EXPECT_EQ(CompressViewModel::pinHelpText(false), u"Pin window on top: Off"_s);
}

// Choosing "custom" opens the folder panel only while no folder is known, whereas
// changeOutputFolder() opens it even when one is.
TEST_F(CompressViewModelTest, OutputFolderChoiceOpensThePanelAndFallsBackWhenNoneIsChosen) {
    CompressViewModel model(with());
    chosenFolder.clear();
    model.options()->setOption(u"outputFolder"_s, u"custom"_s);
    EXPECT_EQ(folderPanels, 1);
    // An empty answer leaves no folder to use, so the choice goes back to the input's own folder.
    EXPECT_EQ(prefs::outputFolder.read(), OutputFolder::same);

    chosenFolder = QDir::homePath() + u"/Videos/small"_s;
    model.options()->setOption(u"outputFolder"_s, u"custom"_s);
    EXPECT_EQ(folderPanels, 2);
    EXPECT_EQ(prefs::outputFolder.read(), OutputFolder::custom);
    // The text shortens the home folder to "~", while the preference checked below holds the full
    // path.
    EXPECT_EQ(model.options()->outputFolderText(), u"~/Videos/small"_s);

    chosenFolder.clear(); // "Change", then cancel: the folder stays
    model.options()->changeOutputFolder();
    EXPECT_EQ(folderPanels, 3);
    EXPECT_EQ(prefs::customOutputFolder.read(), QDir::homePath() + u"/Videos/small"_s);
    model.options()->setOption(u"outputFolder"_s, u"same"_s);
    model.options()->setOption(u"outputFolder"_s, u"custom"_s); // a folder is known: no panel
    EXPECT_EQ(folderPanels, 3);
}

// Dropped files are added during a run although neither Alt nor the append setting asks for it,
// and they become jobs of the same run.
TEST_F(CompressViewModelTest, FilesDroppedDuringARunJoinTheRun) {
    const QString a = file(u"a.mp4"_s), b = file(u"b.mp4"_s), c = file(u"c.png"_s);
    // Only a.mp4 is slow, which keeps the run open long enough for the drop to fall inside it.
    runner.toolArguments = [](const Job& job) {
        return QStringList{u"--bytes"_s, u"10"_s, u"--sleep"_s,
                           job.inputFileURL().fileName() == u"a.mp4" ? u"1500"_s : u"0"_s};
    };
    CompressViewModel model(with());
    model.setInputs({url(a)});
    QSignalSpy finished(&runner, &JobQueue::runFinished);
    model.run()->compress();
    ASSERT_TRUE(model.run()->isRunning());
    // The file a is already in the run, so it is dropped again to show that it gets no second job:
    // three in all, not four.
    model.dropFiles({url(a), url(b), url(c)});
    EXPECT_EQ(names(model.inputFileURLs()), (QStringList{u"a.mp4"_s, u"b.mp4"_s, u"c.png"_s}));
    EXPECT_EQ(runner.jobs().size(), 3);
    ASSERT_TRUE(finished.wait(30000));
    // The signal carries the jobs of the whole run, those that joined later included.
    EXPECT_EQ(finished.first().first().value<QList<JobPtr>>().size(), 3);
    EXPECT_TRUE(model.run()->hasResults());
    EXPECT_EQ(model.run()->resultHeader(), u"Output files (3)"_s);
}

// The reminder is scheduled when a run starts and judged when its time comes. The clock is fired
// by hand, before the run's end in one round and after it in the other.
TEST_F(CompressViewModelTest, TheReminderShowsOnlyForALongRun) {
    const QString clip = file(u"clip.mp4"_s);
    for (const bool longRun : {false, true}) {
        runner.toolArguments = [longRun](const Job&) {
            return QStringList{u"--bytes"_s, u"10"_s, u"--sleep"_s, longRun ? u"1500"_s : u"0"_s};
        };
        CompressViewModel model(with());
        model.setInputs({url(clip)});
        QSignalSpy finished(&runner, &JobQueue::runFinished);
        model.run()->compress();
        // One task in each round, because fireAll() emptied the list in the round before.
        ASSERT_EQ(clock.pending.size(), 1u);
        EXPECT_EQ(clock.pending.front().first, CompressViewModel::reminderDelayMs);
        if (longRun) {
            clock.fireAll(); // ten seconds pass while the tool is still at work
            EXPECT_TRUE(model.banners()->showGetNotificationReminder());
            ASSERT_TRUE(finished.wait(30000));
            // The end of the run takes the reminder away again.
            EXPECT_FALSE(model.banners()->showGetNotificationReminder());
        } else {
            ASSERT_TRUE(finished.wait(30000));
            clock.fireAll(); // the run ended first
            EXPECT_FALSE(model.banners()->showGetNotificationReminder());
        }
    }
    prefs::notifyWhenFinish.write(true);
    CompressViewModel model(with());
    model.setInputs({url(clip)});
    QSignalSpy finished(&runner, &JobQueue::runFinished);
    model.run()->compress();
    EXPECT_TRUE(clock.pending.empty()); // already notified: no reminder
    ASSERT_TRUE(finished.wait(30000));
}

TEST_F(CompressViewModelTest, RunningTextCountsFilesAndWholePercent) {
    // With one job at a time the text names the current file and that file's own percentage; with
    // two it gives the files done and the share of the whole run.
    prefs::maxConcurrentJobs.write(1);
    const QString a = file(u"a.mp4"_s), b = file(u"b.mp4"_s);
    runner.toolArguments = [](const Job&) {
        return QStringList{u"--bytes"_s, u"10"_s, u"--sleep"_s, u"300"_s};
    };
    CompressViewModel model(with());
    model.setInputs({url(a), url(b)});
    QStringList texts;
    // Every text is collected as the progress changes, and the checks look for single ones, since
    // how many steps are reported depends on timing.
    QObject::connect(model.run(), &CompressRun::progressChanged, &model,
                     [&] { texts.append(model.run()->runningText()); });
    QSignalSpy finished(&runner, &JobQueue::runFinished);
    model.run()->compress();
    ASSERT_TRUE(finished.wait(30000));
    EXPECT_TRUE(texts.contains(u"Compressing 1/2 files 0%"_s))
        << texts.join(u" | "_s).toStdString();
    // The percentage starts again at 0 for the second file.
    EXPECT_TRUE(texts.contains(u"Compressing 2/2 files 0%"_s))
        << texts.join(u" | "_s).toStdString();
    EXPECT_EQ(model.run()->runningText(), QString());

    // Side by side: the files done and the overall share.
    prefs::maxConcurrentJobs.write(2);
    texts.clear();
    model.run()->compress();
    // The same spy serves the second run: wait() returns on the next signal, not on the one
    // already recorded.
    ASSERT_TRUE(finished.wait(30000));
    EXPECT_TRUE(texts.contains(u"Compressing 2 files, 0 done 0%"_s))
        << texts.join(u" | "_s).toStdString();
    // One of two files done makes half of the run.
    EXPECT_TRUE(texts.contains(u"Compressing 2 files, 1 done 50%"_s))
        << texts.join(u" | "_s).toStdString();
}

// Builds reports straight from jobs made by hand, without a queue or a model, so sizes, times and
// errors can be set exactly.
TEST_F(CompressViewModelTest, FinishingReportsSizesTimesAndNotifications) {
    // Input sizes and output sizes per job, the format choice, and what is reported.
    struct Case {
        const char* name;
        QList<std::pair<qint64, qint64>> sizes; // input, output (-1: no output)
        bool convertsToGif;
        std::optional<QString> error;
        std::optional<QString> reduced;
        QString title;
        QString body; // with %1 for the folder or path
    };
    // The saving is the sum of inputs less the sum of outputs. In "several" that is 3000 + 2000 -
    // 1000 = 4000 bytes, so a job without output counts with its full input. A growth is shown as
    // a negative saving, except for GIF conversions, which then report none: "several to GIF" goes
    // from 5000 to 6000 bytes.
    const Case cases[] = {
        {"video grew",
         {{1000, 1500}},
         false,
         {},
         u"-500 bytes"_s,
         u"Compression finished 🎉"_s,
         u"File saved to %1. Click to open in file manager"_s},
        {"GIF conversion grew",
         {{1000, 4000}},
         true,
         {},
         {},
         u"Compression finished 🎉"_s,
         u"File saved to %1. Click to open in file manager"_s},
        {"GIF conversion shrank",
         {{4000, 1000}},
         true,
         {},
         u"3 kB"_s,
         u"Compression finished 🎉"_s,
         u"File saved to %1. Click to open in file manager"_s},
        {"single failure",
         {{1000, -1}},
         false,
         u"Unable to read the file"_s,
         {},
         u"Compression failed ❌"_s,
         u"Unable to read the file"_s},
        {"several",
         {{3000, 1000}, {2000, -1}},
         false,
         {},
         u"4 kB"_s,
         u"Compression finished 🎉"_s,
         u"1 files saved to %1. Click to open them in file manager"_s},
        {"several to GIF",
         {{3000, 5000}, {2000, 1000}},
         true,
         {},
         {},
         u"Compression finished 🎉"_s,
         u"2 files saved to %1. Click to open them in file manager"_s},
    };
    // Numbers the input folders, so that the outputs of one case are not found by the next.
    int n = 0;
    for (const Case& test : cases) {
        QList<JobPtr> jobs;
        for (const auto& [in, out] : test.sizes) {
            const QString input = file(u"in%1/clip%2.mp4"_s.arg(n).arg(jobs.size()), in);
            auto job = std::make_shared<Job>(url(input), VideoOutput{}, OutputFolder::same,
                                             QString(), QString(), false);
            // The output goes where the job itself would put it; with -1 no file is made, which is
            // how a job without a result looks on disk.
            if (out >= 0)
                writeAt(job->outputFileURL().toLocalFile(), out);
            // Times are added first and rounded up after: one job takes 1.2 and reads "2 seconds",
            // two take 2.4 and read "3 seconds". Rounding each job first would give 4.
            job->setTotalTime(1.2);
            if (test.error)
                job->setError(test.error);
            jobs.append(job);
        }
        ++n;
        const RunReport report =
            RunReport::of(jobs, test.convertsToGif, true, [] { return u"ID"_s; });
        EXPECT_EQ(report.reducedSizeString, test.reduced) << test.name;
        // The report carries an error only when it is about a single job.
        EXPECT_EQ(report.errorMessage, jobs.size() == 1 ? test.error : std::nullopt) << test.name;
        EXPECT_EQ(report.timeTaken, jobs.size() == 1 ? u"2 seconds"_s : u"3 seconds"_s)
            << test.name;
        ASSERT_TRUE(report.notification) << test.name;
        const QString output = jobs.first()->outputFileURL().toLocalFile();
        // One job names its output file, several name the folder that holds the outputs.
        const QString place = jobs.size() == 1 ? output : QFileInfo(output).absolutePath();
        EXPECT_EQ(report.notification->title, test.title) << test.name;
        // A failure's body has no %1, and arg() is only for texts that have a place to fill.
        EXPECT_EQ(report.notification->body,
                  test.body.contains(u"%1"_s) ? test.body.arg(place) : test.body)
            << test.name;
        // A fixed ID makes the identifier predictable. A success puts "compress.finish." before
        // it, a failure uses it bare.
        EXPECT_EQ(report.notification->identifier, test.error ? u"ID"_s : u"compress.finish.ID"_s)
            << test.name;
        if (!test.error) {
            // One address for each job, even in "several", where the second job left no file.
            EXPECT_EQ(report.notification->fileURLs.size(), jobs.size()) << test.name;
        }
        EXPECT_FALSE(RunReport::of(jobs, test.convertsToGif, false).notification) << test.name;
    }
    // An empty run has nothing to report, so there is no notification even when they are wanted.
    EXPECT_FALSE(RunReport::of({}, false, true).notification);
}

TEST_F(CompressViewModelTest, NotifyMeTurnsNotificationsOnOrExplainsWhyNot) {
    for (const bool answers : {false, true}) {
        auto with = this->with();
        // Answers within the call, so no waiting is needed: no value means that notifications are
        // allowed, a text is the reason why not.
        with.requestNotifications = [answers](auto answer) {
            answer(answers ? std::nullopt : std::optional<QString>(u"No server"_s));
        };
        // Reset in each round, so that a true afterwards can only come from notifyMe().
        prefs::notifyWhenFinish.write(false);
        CompressViewModel model(with);
        model.banners()->notifyMe();
        EXPECT_EQ(prefs::notifyWhenFinish.read(), answers);
        EXPECT_EQ(model.banners()->notificationErrorMessage(),
                  answers ? QString() : u"No server. Please check your notification settings"_s);
    }
}

TEST_F(CompressViewModelTest, TheReviewInvitationNeedsAnAddress) {
    const QString clip = file(u"clip.mp4"_s);
    runner.toolArguments = [](const Job&) {
        return QStringList{u"--bytes"_s, u"10"_s};
    };
    // The round without an address has to come first, because the mark that the page was opened
    // stays stored once it is set.
    for (const QString& address : {QString(), u"https://example.org/review"_s}) {
        PreferenceStore::setValue(u"reviewPageURL"_s, address);
        CompressViewModel model(with());
        model.setInputs({url(clip)});
        QSignalSpy finished(&runner, &JobQueue::runFinished);
        model.run()->compress();
        ASSERT_TRUE(finished.wait(30000));
        EXPECT_EQ(model.banners()->shouldShowProductHuntLink(), !address.isEmpty());
        model.banners()->openReviewPage();
        EXPECT_EQ(prefs::didOpenProductHuntLink.read(), !address.isEmpty());
    }
    // Covers both rounds: the empty address opened nothing, the other was opened once.
    EXPECT_EQ(opened, QList<QUrl>{QUrl(u"https://example.org/review"_s)});
}

TEST_F(CompressViewModelTest, TargetSizeRowOffersCommonLimitsAndTakesATypedSize) {
    CompressViewModel model(with());
    // Reads the options anew on each call, so it gives the value shown at that moment.
    const auto shown = [&] {
        return model.options()->values().value(u"targetSize"_s).toString();
    };
    QStringList labels;
    for (const QVariant& choice : model.options()->choices().value(u"targetSize"_s).toList())
        labels.append(choice.toMap().value(u"label"_s).toString());
    EXPECT_EQ(labels, (QStringList{u"Off"_s, u"8 MB"_s, u"10 MB"_s, u"25 MB"_s, u"50 MB"_s,
                                   u"Custom\u2026"_s}));
    EXPECT_EQ(shown(), u"off"_s);

    model.options()->setOption(u"targetSize"_s, u"25MB"_s);
    // MB counts in millions of bytes, so "25MB" is stored as 25,000,000.
    EXPECT_EQ(prefs::targetSize.read(), TargetSize::ofBytes(25'000'000));
    EXPECT_EQ(shown(), u"25MB"_s);

    // "Custom…" stores nothing until a size is typed; a malformed one is refused and told.
    model.options()->setOption(u"targetSize"_s, u"custom"_s);
    // What the row shows and what is stored differ here: the row is at "custom" while the 25 MB
    // limit stays in force.
    EXPECT_EQ(shown(), u"custom"_s);
    EXPECT_EQ(prefs::targetSize.read(), TargetSize::ofBytes(25'000'000));
    model.options()->setCustomTargetSize(u"twelve"_s);
    // The refused text sets a problem and leaves the stored size alone; the next valid size clears
    // the problem.
    EXPECT_FALSE(model.options()->targetSizeProblem().isEmpty());
    EXPECT_EQ(prefs::targetSize.read(), TargetSize::ofBytes(25'000'000));
    model.options()->setCustomTargetSize(u"1.5 MiB"_s);
    EXPECT_TRUE(model.options()->targetSizeProblem().isEmpty());
    // MiB counts in units of 1,048,576 bytes, so 1.5 MiB is 1,572,864. The text shown afterwards
    // keeps the typed unit.
    EXPECT_EQ(prefs::targetSize.read(), TargetSize::ofBytes(1'572'864));
    EXPECT_EQ(model.options()->values().value(u"customTargetSize"_s).toString(), u"1.5 MiB"_s);

    // A stored size of no preset shows as custom in a new view; "Off" switches it off.
    CompressViewModel later(with());
    EXPECT_EQ(later.options()->values().value(u"targetSize"_s).toString(), u"custom"_s);
    later.options()->setOption(u"targetSize"_s, u"off"_s);
    EXPECT_FALSE(prefs::targetSize.read().isSet());
    EXPECT_EQ(later.options()->values().value(u"targetSize"_s).toString(), u"off"_s);
}

// A single failed job: its error is told once (above the rows) and there is nothing to show in
// the file manager; with a good result beside it, each row tells its own error.
TEST_F(CompressViewModelTest, AFailedJobsErrorIsShownOnceAndLeavesNothingToShow) {
    const QString bad = file(u"bad.mp4"_s), good = file(u"good.mp4"_s);
    // The tool fails for bad.mp4 alone, by exit code 1 with a message on stderr.
    runner.toolArguments = [](const Job& job) {
        if (job.inputFileURL().fileName() == u"bad.mp4")
            return QStringList{u"--stderr"_s, u"broken input"_s, u"--exit"_s, u"1"_s};
        return QStringList{u"--bytes"_s, u"10"_s};
    };
    CompressViewModel model(with());
    // One model serves both rounds, so the second also shows that the first run's error message
    // does not stay behind.
    for (const QList<QUrl>& inputs : {QList<QUrl>{url(bad)}, QList<QUrl>{url(bad), url(good)}}) {
        model.setInputs(inputs);
        QSignalSpy finished(&runner, &JobQueue::runFinished);
        model.run()->compress();
        ASSERT_TRUE(finished.wait(30000));
        const QVariantList rows = model.run()->resultRows();
        ASSERT_EQ(rows.size(), inputs.size());
        // Rows keep the order of the inputs, and bad.mp4 comes first in both lists.
        const QVariantMap failed = rows.first().toMap();
        EXPECT_TRUE(failed.value(u"failed"_s).toBool());
        if (inputs.size() == 1) {
            EXPECT_FALSE(model.run()->errorMessage().isEmpty());
            // The message above the rows already tells it, so the row is marked as failed but
            // repeats no text.
            EXPECT_TRUE(failed.value(u"error"_s).toString().isEmpty());
            EXPECT_FALSE(model.run()->hasOutputs());
        } else {
            EXPECT_TRUE(model.run()->errorMessage().isEmpty());
            EXPECT_FALSE(failed.value(u"error"_s).toString().isEmpty());
            EXPECT_TRUE(model.run()->hasOutputs());
        }
    }
}
