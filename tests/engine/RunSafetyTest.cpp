// What a run must never do to the user's files, whichever runner runs the job: two runs on one
// input, files appearing or changing while a job works, results that are no better than the
// input, stops in the middle, stand-ins, duplicates, pipes named like media, long names and
// output settings that name no local folder.
#include "automation/WatchSetting.h"
#include "automation/Watcher.h"
#include "codecs/MediaProbe.h"
#include "engine/JobFactory.h"
#include "engine/JobQueue.h"
#include "history/CompressionHistoryStore.h"
#include "platform/FileAttributes.h"
#include "platform/Trash.h"
#include "settings/OptionSources.h"
#include "settings/Preferences.h"
#include "support/FakeDesktop.h"
#include "support/HeicFixture.h"
#include "support/ImageSamples.h"
#include "support/MediaFixtures.h"
#include "support/RunnerHarness.h"
#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMutex>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <cstring>
#include <fcntl.h>
#include <future>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;
using K = VideoQuality::Kind;

namespace {

// The default of 1000 bytes is the size that results are measured against: the tests choose tool
// outputs below, at or above it to decide whether a result counts as smaller.
QString file(const QString& relative, qint64 bytes = 1000) {
    return MediaFixtures::textFile(TestEnvironment::path(relative), QByteArray(bytes, 'i'));
}

// Input removal is off by default, so a test about replacing or keeping the input has to pass
// true.
JobPtr job(const QString& input, const OutputType& type, bool removeInput = false,
           const QString& format = QString(), OutputFolder folder = OutputFolder::same,
           const QString& customFolder = QString()) {
    return std::make_shared<Job>(QUrl::fromLocalFile(input), type, folder, customFolder, format,
                                 removeInput);
}

const ImageOutput toJpg{ImageQuality::good, ImageFormat::jpg, ImageDimension::same};
// A PNG made from a HEIC goes through the tool (the JPEG encoder reads stand-ins in process).
const ImageOutput toPng{ImageQuality::good, ImageFormat::png, ImageDimension::same};
const ImageOutput samePicture{ImageQuality::good, ImageFormat::same, ImageDimension::same};
const ImageOutput toWebP{ImageQuality::good, ImageFormat::webp, ImageDimension::same};

// Both runners, the background one building its commands with the same stand-in tool.
struct Runners {
    Runners() { background.setCommandBuilder(main.commands()); }
    FakeToolQueue main;
    JobQueue background{RunPolicy::background()};
};

// The jobs become the runner's whole list (a run always starts at the top of its list).
void give(JobQueue& runner, const QList<JobPtr>& jobs) {
    runner.setJobs(jobs);
}

bool runToEnd(JobQueue& runner, int timeoutMs = 60000) {
    QSignalSpy finished(&runner, &JobQueue::runFinished);
    return runner.run() && finished.wait(timeoutMs);
}

QString nameOf(const JobQueue& runner) {
    return runner.policy().progress == RunPolicy::Progress::launcherEntry ? u"main runner"_s
                                                                          : u"background runner"_s;
}

QStringList contents(const QString& folder) {
    return TestEnvironment::contentsOf(folder);
}

QStringList trashed() {
    return TestEnvironment::trashedNames();
}

// A picture of noise, slow enough to encode that a stop arrives while the encoder works.
QString noisyPicture(const QString& relative, int side) {
    const QString path = TestEnvironment::path(relative);
    QDir().mkpath(QFileInfo(path).absolutePath());
    EXPECT_TRUE(ImageSamples::noise(side, side).save(path, "PNG", 100));
    return path;
}

// Unblocks anything waiting to open `fifo` for reading (a regression that opens it), so a
// failing test ends instead of hanging.
void releaseReaders(const QString& fifo) {
    // With O_NONBLOCK, opening a pipe for writing fails at once when nobody is reading, so this
    // helper cannot hang itself. If a reader is waiting, the open completes its own, and the close
    // then gives it end of file.
    const int fd = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
    if (fd >= 0)
        ::close(fd);
}

// Runs the work on another thread and returns its result. After each period without a result it
// records a failure and frees the pipe's readers, then waits again; it cannot simply give up,
// because the future of std::async blocks in its destructor until the work ends.
template <typename F> auto withinSeconds(int seconds, const QString& fifo, F work) {
    auto result = std::async(std::launch::async, work);
    while (result.wait_for(std::chrono::seconds(seconds)) != std::future_status::ready) {
        ADD_FAILURE() << "still waiting after " << seconds << " s: " << fifo.toStdString();
        releaseReaders(fifo);
    }
    return result.get();
}

// Gives each test a fresh fake desktop and a settled history store. The store is one shared object
// for the whole process, so what a test leaves in it would otherwise show up in the next.
class RunSafetyTest : public ::testing::Test {
protected:
    void SetUp() override {
        desktop.install();
        // Tests with a plain JobManager run the ffmpeg found on the search path instead of
        // whatever an earlier test stored in the preferences.
        prefs::runner::ffmpegPath.write(QStandardPaths::findExecutable(u"ffmpeg"_s));
        CompressionHistoryStore::shared().reload();
        CompressionHistoryStore::shared().flush();
    }
    void TearDown() override {
        // Work for the history store may still be queued as posted events; delivering it before
        // the flush keeps it from arriving during the next test.
        QCoreApplication::sendPostedEvents();
        CompressionHistoryStore::shared().flush();
    }
    FakeDesktop desktop;
};

} // namespace

TEST_F(RunSafetyTest, TwoRunsOnTheSameInputBothSucceedWithTheirOwnResults) {
    // The application and a watched folder, say: both were told to compress p.png in place
    // (same format, empty name format), so both jobs were named "p 1.png" when they were made.
    const QString input = file(u"p.png"_s, 1000);
    const JobPtr first = job(input, samePicture, true);
    const JobPtr second = job(input, samePicture, true);
    ASSERT_EQ(first->outputFileURL(), second->outputFileURL());
    Runners runners;
    runners.main.toolArguments = [&](const Job& j) {
        // Both tools are at work at the same time, each writing its own result.
        return QStringList{u"--sleep"_s, u"600"_s, u"--bytes"_s,
                           j.id() == first->id() ? u"100"_s : u"200"_s};
    };
    give(runners.main, {first});
    give(runners.background, {second});
    QSignalSpy mainDone(&runners.main, &JobQueue::runFinished);
    QSignalSpy backgroundDone(&runners.background, &JobQueue::runFinished);
    ASSERT_TRUE(runners.main.run());
    ASSERT_TRUE(runners.background.run());
    ASSERT_TRUE(mainDone.wait(30000));
    ASSERT_TRUE(backgroundDone.count() == 1 || backgroundDone.wait(30000));

    EXPECT_FALSE(first->error());
    EXPECT_FALSE(second->error());
    EXPECT_NE(first->outputFileURL(), second->outputFileURL());
    EXPECT_EQ(QFileInfo(first->outputFileURL().toLocalFile()).size(), 100);
    EXPECT_EQ(QFileInfo(second->outputFileURL().toLocalFile()).size(), 200);
    // One of them replaced the input; the other found it gone and kept its result beside it.
    // When both reach the Trash at once, the loser's reservation may leave the input a
    // numbered Trash name: still one copy of it, restorable to where it was.
    const QStringList inTrash = trashed();
    ASSERT_EQ(inTrash.size(), 1);
    EXPECT_TRUE(QRegularExpression(u"^p(\\.\\d+)?\\.png$"_s).match(inTrash.first()).hasMatch())
        << inTrash.first().toStdString();
    const QStringList notes = first->notes() + second->notes();
    EXPECT_EQ(notes.filter(u"Not removed: "_s).size(), 1) << notes.join(u"; "_s).toStdString();
    EXPECT_EQ(contents(TestEnvironment::path(QString())).size(), 2); // two results, nothing else
}

TEST_F(RunSafetyTest, AFileAppearingAtTheOutputNameMeanwhileIsNeverReplaced) {
    Runners runners;
    for (JobQueue* runner :
         {static_cast<JobQueue*>(&runners.main), static_cast<JobQueue*>(&runners.background)}) {
        SCOPED_TRACE(nameOf(*runner).toStdString());
        const QString folder = nameOf(*runner);
        const JobPtr j =
            job(file(folder + u"/clip.mp4"_s), VideoOutput{K::acceptable}, false, u"_small"_s);
        const QString wanted = j->outputFileURL().toLocalFile();
        runners.main.toolArguments = [&](const Job&) {
            return QStringList{u"--create"_s, wanted, u"--bytes"_s, u"50"_s};
        };
        give(*runner, {j});
        ASSERT_TRUE(runToEnd(*runner));
        EXPECT_FALSE(j->error());
        QFile other(wanted);
        ASSERT_TRUE(other.open(QIODevice::ReadOnly));
        EXPECT_EQ(other.readAll(), "someone else's file");
        EXPECT_EQ(QFileInfo(j->outputFileURL().toLocalFile()).fileName(), u"clip 1.mp4"_s);
        EXPECT_EQ(QFileInfo(j->outputFileURL().toLocalFile()).size(), 50);
    }
}

TEST_F(RunSafetyTest, AnInProcessResultNeverReplacesAFileThatAppearedWhileItWasEncoded) {
    JobQueue manager;
    const JobPtr j = job(noisyPicture(u"noise.png"_s, 900), toWebP);
    const QString wanted = j->outputFileURL().toLocalFile();
    bool created = false;
    QObject::connect(&manager, &JobQueue::jobStatusChanged, &manager, [&](const JobPtr& changed) {
        QFile other(wanted);
        if (changed->status() == u"Compressing" && other.open(QIODevice::NewOnly)) {
            other.write("someone else's file");
            created = true;
        }
    });
    manager.addJobs({j});
    ASSERT_TRUE(runToEnd(manager));
    ASSERT_TRUE(created);
    EXPECT_FALSE(j->error());
    QFile other(wanted);
    ASSERT_TRUE(other.open(QIODevice::ReadOnly));
    EXPECT_EQ(other.readAll(), "someone else's file");
    EXPECT_EQ(QFileInfo(j->outputFileURL().toLocalFile()).fileName(), u"noise 1.webp"_s);
    EXPECT_EQ(QImage(j->outputFileURL().toLocalFile()).size(), QSize(900, 900));
}

// A download that goes on, or a recorder that appends after a pause, still has the file open:
// the half that was compressed is no replacement for it.
TEST_F(RunSafetyTest, AnInputThatAnotherProgramStillWritesIsKept) {
    const QString input = file(u"growing/photo.png"_s, 1000);
    QFile writer(input);
    ASSERT_TRUE(writer.open(QIODevice::WriteOnly | QIODevice::Append));
    FakeToolQueue tool;
    tool.toolArguments = [](const Job&) {
        return QStringList{u"--bytes"_s, u"100"_s};
    };
    const JobPtr j = job(input, toJpg, true);
    tool.setJobs({j});
    ASSERT_TRUE(runToEnd(tool));
    EXPECT_FALSE(j->error());
    EXPECT_TRUE(QFileInfo::exists(input));
    EXPECT_TRUE(trashed().isEmpty());
    EXPECT_EQ(j->notes(), QStringList{u"Not removed: the input was kept because another program "
                                      u"is still writing it"_s});

    // Once the writer is done, the same job removes it.
    writer.close();
    const JobPtr again = job(input, toJpg, true);
    tool.setJobs({again});
    ASSERT_TRUE(runToEnd(tool));
    EXPECT_FALSE(QFileInfo::exists(input));
    EXPECT_EQ(trashed(), QStringList{u"photo.png"_s});
}

// A file that changed while its job read it is not settled: whatever was made of it is of a
// file that no longer is, so nothing is published and the file stays as it is.
TEST_F(RunSafetyTest, AnInputThatChangedWhileItWasCompressedIsKeptAndItsResultDiscarded) {
    struct Case {
        QString change; // the fake tool's option
        QString said;
    };
    const QList<Case> cases{
        {u"--grow"_s, u"its size and its modification time changed"_s},
        {u"--retime"_s, u"its modification time changed"_s},
        {u"--swap"_s, u"it was replaced by another file"_s},
    };
    Runners runners;
    for (JobQueue* runner :
         {static_cast<JobQueue*>(&runners.main), static_cast<JobQueue*>(&runners.background)}) {
        for (const Case& c : cases) {
            SCOPED_TRACE((nameOf(*runner) + u' ' + c.change).toStdString());
            const QString input = file(nameOf(*runner) + c.change + u"/photo.png"_s, 1000);
            const JobPtr j = job(input, toJpg, true);
            runners.main.toolArguments = [&](const Job&) {
                return QStringList{c.change, input, u"--bytes"_s, u"100"_s};
            };
            give(*runner, {j});
            ASSERT_TRUE(runToEnd(*runner));
            EXPECT_EQ(j->error(), u"The input changed while it was being compressed ("_s + c.said +
                                      u"), so its result was discarded"_s);
            EXPECT_TRUE(j->inputChangedWhileRunning());
            EXPECT_TRUE(QFileInfo::exists(input));
            EXPECT_EQ(QDir(QFileInfo(input).absolutePath())
                          .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                      QStringList{u"photo.png"_s});
            EXPECT_TRUE(trashed().isEmpty()) << trashed().join(u", "_s).toStdString();
        }
    }
}

// Content that does not match its name takes no route its name would pick: a picture named like
// a video, an animation named like a still image, a video named .gif. The job says what the
// file holds, and with removal on the file stays where it is.
TEST_F(RunSafetyTest, AFileWhoseContentIsNotWhatItsNameSaysFailsAndStays) {
    const auto renamed = [](const QString& made, const QString& name) {
        const QString path = QFileInfo(made).absolutePath() + u'/' + name;
        EXPECT_TRUE(QFile::rename(made, path));
        return path;
    };
    const QString png =
        renamed(MediaFixtures::image(TestEnvironment::path(u"a/shot.png"_s)), u"clip.mp4"_s);
    const QString animation =
        renamed(MediaFixtures::animatedGif(TestEnvironment::path(u"b/anim.gif"_s)), u"photo.jpg"_s);
    const QString still =
        renamed(MediaFixtures::animatedGif(TestEnvironment::path(u"c/one.gif"_s), 64, 48, 1),
                u"still.jpg"_s);
    const QString movie =
        renamed(MediaFixtures::videoClip(TestEnvironment::path(u"d/movie.mp4"_s), 64, 48, 1.0),
                u"movie.gif"_s);
    const struct {
        QString input;
        OutputType type;
        QString says; // empty: the job runs
    } cases[] = {
        {png, VideoOutput{K::good},
         u"clip.mp4 is named as a video but holds a PNG image; give it the extension of what it "
         u"holds to compress it"_s},
        {animation, toJpg,
         u"photo.jpg is named as a still image but holds an animated GIF; give it the extension "
         u"of what it holds to compress it"_s},
        {movie, GifCompressOutput{K::good},
         u"movie.gif is named as a GIF but holds a video (MPEG-4 or QuickTime); give it the "
         u"extension of what it holds to compress it"_s},
        {still, toJpg, {}}, // one frame: nothing to lose
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input.toStdString());
        const QByteArray original = ImageSamples::readAll(c.input);
        FakeToolQueue tool;
        tool.toolArguments = [](const Job&) {
            return QStringList{u"--bytes"_s, u"10"_s};
        };
        const JobPtr j = job(c.input, c.type, true);
        tool.setJobs({j});
        ASSERT_TRUE(runToEnd(tool));
        EXPECT_EQ(j->error().value_or(QString()), c.says);
        if (!c.says.isEmpty()) {
            EXPECT_EQ(ImageSamples::readAll(c.input), original);
            EXPECT_FALSE(QFileInfo::exists(j->outputFileURL().toLocalFile()));
        }
    }
    EXPECT_EQ(trashed(), QStringList{u"still.jpg"_s});
}

// With the format "same", a BMP or a four-letter TIFF becomes a JPEG: a conversion the user did
// not choose, which replaces the input only when smaller and losing nothing the pixels held.
TEST_F(RunSafetyTest, AConversionTheUserDidNotChooseReplacesTheInputOnlyWhenNothingIsLost) {
    const auto picture = [](QImage::Format format, QSize size) {
        QImage image(size, format);
        image.fill(QColor(200, 100, 50, format == QImage::Format_ARGB32 ? 128 : 255));
        return image;
    };
    struct Case {
        QString input;
        QImage::Format format;
        QString resultBytes; // what the stand-in tool writes
        QString kept;        // the note's reason, empty when the input goes
        QSize size{40, 30};
    };
    // JPEG results are encoded in process, so their size is the picture's: a 2 × 2 BMP of 70
    // bytes makes a larger JPEG.
    const QList<Case> cases{
        {u"photo.bmp"_s, QImage::Format_RGB32, u"100"_s, {}},
        {u"photo.bmp"_s,
         QImage::Format_RGB32,
         u"90000"_s,
         u"the result is not smaller than the input, so the input was kept and the result is "
         u"beside it"_s,
         {2, 2}},
        // Named .png (transparent pixels), but the stand-in tool writes no pixels at all: it
        // stands for a result that lost them.
        {u"logo.tiff"_s, QImage::Format_ARGB32, u"100"_s,
         u"the input was kept because the result lost its transparency"_s},
        {u"scan.tiff"_s, QImage::Format_RGBX64, u"100"_s,
         u"the input was kept because the result lost its colour depth"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.input + u' ' + c.resultBytes).toStdString());
        const QString input = TestEnvironment::path(c.resultBytes + u'/' + c.input);
        QDir().mkpath(QFileInfo(input).absolutePath());
        ASSERT_TRUE(picture(c.format, c.size).save(input));
        FakeToolQueue tool;
        tool.toolArguments = [&](const Job&) {
            return QStringList{u"--bytes"_s, c.resultBytes};
        };
        const JobPtr j = job(input, samePicture, true);
        tool.setJobs({j});
        ASSERT_TRUE(runToEnd(tool));
        ASSERT_FALSE(j->error()) << j->error()->toStdString();
        EXPECT_TRUE(j->outputFileURL().toLocalFile().endsWith(
            c.format == QImage::Format_ARGB32 ? u".png"_s : u".jpg"_s));
        EXPECT_EQ(QFileInfo::exists(input), !c.kept.isEmpty());
        EXPECT_EQ(j->notes(),
                  c.kept.isEmpty() ? QStringList() : QStringList{u"Not removed: "_s + c.kept});
    }
}

TEST_F(RunSafetyTest, ACompressionThatKeepsTheFormatReplacesTheInputOnlyWhenSmaller) {
    struct Case {
        QString input;
        OutputType type;
        QString resultBytes;
        bool inputRemoved;
    };
    const QList<Case> cases{
        {u"same.png"_s, samePicture, u"1000"_s, false}, // not smaller
        {u"larger.jpeg"_s, toJpg, u"1500"_s, false},    // .jpeg and .jpg are one format
        {u"smaller.png"_s, samePicture, u"400"_s, true},
        {u"converted.png"_s, toJpg, u"1500"_s, true}, // another format: the user's choice
        {u"anim.gif"_s, GifCompressOutput{K::acceptable}, u"1200"_s, false},
        {u"clip.mov"_s, GifOutput{K::high, 10}, u"5000"_s, true}, // a video made a GIF
    };
    // The background runner: it retries no GIF compression, so each result is the first one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input.toStdString());
        FakeToolQueue tool;
        tool.toolArguments = [&](const Job&) {
            return QStringList{u"--bytes"_s, c.resultBytes};
        };
        JobQueue background(RunPolicy::background());
        background.setCommandBuilder(tool.commands());
        const QString input = file(c.input, 1000);
        const JobPtr j = job(input, c.type, true);
        background.setJobs({j});
        ASSERT_TRUE(runToEnd(background));
        EXPECT_FALSE(j->error());
        EXPECT_EQ(!QFileInfo::exists(input) || QFileInfo(input).size() != 1000, c.inputRemoved);
        EXPECT_EQ(trashed().contains(c.input), c.inputRemoved);
        EXPECT_EQ(QFileInfo(j->outputFileURL().toLocalFile()).size(), c.resultBytes.toLongLong());
        // Marked as Ovalith's own, so no watched folder takes it for a new input.
        EXPECT_TRUE(FileAttributes::isMarkedAsResult(j->outputFileURL().toLocalFile()));
        if (!c.inputRemoved) {
            EXPECT_EQ(j->notes(), QStringList{u"Not removed: the result is not smaller than the "
                                              "input, so the input was kept and the result is "
                                              "beside it"_s});
        }
    }
}

TEST_F(RunSafetyTest, AStopDuringAnInProcessEncodeWritesRemovesAndRecordsNothing) {
    JobQueue commands;
    JobQueue background(RunPolicy::background());
    for (JobQueue* runner :
         {static_cast<JobQueue*>(&commands), static_cast<JobQueue*>(&background)}) {
        SCOPED_TRACE(nameOf(*runner).toStdString());
        const QString folder = TestEnvironment::path(nameOf(*runner));
        const QString input = noisyPicture(nameOf(*runner) + u"/noise.png"_s, 1200);
        const JobPtr j = job(input, toWebP, true);
        QObject stopper; // the connection ends with this case
        QObject::connect(runner, &JobQueue::jobStatusChanged, &stopper, [&](const JobPtr& changed) {
            if (changed == j && changed->status() == u"Compressing")
                runner->terminate();
        });
        give(*runner, {j});
        ASSERT_TRUE(runToEnd(*runner));
        EXPECT_EQ(j->error(), u"Compression stopped"_s);
        EXPECT_EQ(contents(folder), QStringList{u"noise.png"_s}); // no result, no leftovers
        EXPECT_TRUE(trashed().isEmpty());
        QCoreApplication::sendPostedEvents();
        CompressionHistoryStore::shared().flush();
        EXPECT_TRUE(CompressionHistoryStore::shared().records().isEmpty());
        EXPECT_TRUE(CompressionHistoryStore::shared().counters().isZero());
    }
}

TEST_F(RunSafetyTest, StandInsAreDeletedNotTrashedAndMessagesNameTheUsersFile) {
    const QString first = TestEnvironment::path(u"one.heic"_s);
    ASSERT_TRUE(HeicFixture::write(first))
        << "libheif cannot encode HEIC here (scripts/setup installs libheif with its x265 encoder)";
    const QString second = TestEnvironment::path(u"two.heic"_s);
    const QString third = TestEnvironment::path(u"three.heic"_s);
    QFile::copy(first, second);
    QFile::copy(first, third);
    const QString temporary = QDir::tempPath();
    const QStringList before = contents(temporary);

    FakeToolQueue manager;
    const JobPtr done = job(first, toPng, true);
    const JobPtr failing = job(second, toPng);
    QStringList toolInputs;
    QMutex toolInputsMutex; // the two jobs build their commands on their own slot threads
    manager.toolArguments = [&](const Job& j) {
        {
            QMutexLocker lock(&toolInputsMutex);
            toolInputs.append(j.inputFileURL().toLocalFile());
        }
        if (j.userInputURL() == failing->userInputURL())
            return QStringList{u"--exit"_s, u"1"_s, u"--stderr"_s,
                               j.inputFileURL().toLocalFile() + u": Invalid data found"_s};
        return QStringList{u"--bytes"_s, u"10"_s};
    };
    manager.addJobs({done, failing});
    ASSERT_TRUE(runToEnd(manager));
    EXPECT_FALSE(done->error());
    EXPECT_EQ(failing->error(), u"ovalith-fake-tool failed with exit status 1: "_s + second +
                                    u": Invalid data found"_s);
    EXPECT_EQ(done->inputFileURL().toLocalFile(), first);
    ASSERT_EQ(toolInputs.size(), 2);
    EXPECT_NE(toolInputs[0], first);                  // the tool read a stand-in
    EXPECT_EQ(trashed(), QStringList{u"one.heic"_s}); // the user's file, never the stand-in
    EXPECT_EQ(contents(temporary), before);

    // Stopped during the first of two jobs: both stand-ins go, the second job never ran.
    FakeToolQueue stopped;
    const JobPtr running = job(second, toPng);
    const JobPtr waiting = job(third, toPng);
    stopped.toolArguments = [&](const Job&) {
        return QStringList{u"--sleep"_s, u"20000"_s, u"--bytes"_s, u"10"_s};
    };
    QObject::connect(&stopped, &JobQueue::jobStatusChanged, &stopped, [&] { stopped.terminate(); });
    stopped.addJobs({running, waiting});
    ASSERT_TRUE(runToEnd(stopped));
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(running->error(), u"Compression stopped"_s);
    EXPECT_EQ(running->inputFileURL().toLocalFile(), second);
    EXPECT_EQ(waiting->inputFileURL().toLocalFile(), third);
    EXPECT_EQ(contents(temporary), before);
    EXPECT_EQ(trashed(), QStringList{u"one.heic"_s});
}

TEST_F(RunSafetyTest, AFileNamedSeveralWaysIsCompressedOnce) {
    const QString input = file(u"a.jpg"_s);
    QDir().mkpath(TestEnvironment::path(u"sub"_s));
    const QString viaParent = TestEnvironment::path(u"sub/../a.jpg"_s);
    const QString link = TestEnvironment::path(u"link.jpg"_s);
    const QString hard = TestEnvironment::path(u"hard.jpg"_s);
    ASSERT_TRUE(QFile::link(input, link));
    ASSERT_EQ(::link(QFile::encodeName(input).constData(), QFile::encodeName(hard).constData()), 0);
    const QList<QUrl> names{QUrl::fromLocalFile(input), QUrl::fromLocalFile(viaParent),
                            QUrl::fromLocalFile(link), QUrl::fromLocalFile(hard)};
    const QString record = TestEnvironment::path(u"runs.txt"_s);

    Runners runners;
    runners.main.toolArguments = [&](const Job&) {
        return QStringList{u"--record"_s, record, u"--bytes"_s, u"10"_s};
    };
    // The factory, then jobs made one by one and added.
    EXPECT_EQ(JobFactory::makeJobs(names, OptionSet{}).size(), 1);
    QList<JobPtr> separate;
    for (const QUrl& url : names)
        separate.append(job(url.toLocalFile(), toJpg, false, u"_%1"_s.arg(separate.size())));
    runners.main.addJobs(separate);
    runners.main.addJobs({job(link, toJpg)});
    EXPECT_EQ(runners.main.jobs().size(), 1);
    ASSERT_TRUE(runToEnd(runners.main));
    EXPECT_EQ(RunnerHarness::runCount(record), 1);

    // The background runner: one hand-over, then the same file again while it still waits.
    QList<JobPtr> handed;
    for (const QUrl& url : names)
        handed.append(job(url.toLocalFile(), toJpg, false, u"_b"_s));
    runners.main.toolArguments = [&](const Job&) {
        return QStringList{u"--record"_s, record, u"--sleep"_s, u"300"_s, u"--bytes"_s, u"10"_s};
    };
    QSignalSpy finished(&runners.background, &JobQueue::runFinished);
    runners.background.submit(handed);
    runners.background.submit({job(hard, toJpg, false, u"_c"_s)});
    EXPECT_EQ(runners.background.jobs().size(), 1);
    ASSERT_TRUE(finished.wait(30000));
    EXPECT_EQ(RunnerHarness::runCount(record), 2);
}

TEST_F(RunSafetyTest, PipesAndSocketsNamedLikeMediaGetAClearErrorInsteadOfHanging) {
    const QStringList fifos{u"clip.mp4"_s, u"still.png"_s, u"photo.heic"_s};
    QStringList paths;
    for (const QString& name : fifos) {
        paths.append(TestEnvironment::path(name));
        ASSERT_EQ(::mkfifo(QFile::encodeName(paths.last()).constData(), 0600), 0);
    }
    // A socket named like a video.
    paths.append(TestEnvironment::path(u"socket.mov"_s));
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray socketPath = QFile::encodeName(paths.last());
    ASSERT_LT(size_t(socketPath.size()), sizeof address.sun_path);
    std::memcpy(address.sun_path, socketPath.constData(), size_t(socketPath.size()));
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);

    const QString expected =
        u"Input is not a regular file (a pipe, device or socket) and cannot be compressed"_s;
    Runners runners;
    for (const QString& path : std::as_const(paths)) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_FALSE(withinSeconds(10, path, [&] { return MediaProbe::probe(path); }).readable);
        for (JobQueue* runner :
             {static_cast<JobQueue*>(&runners.main), static_cast<JobQueue*>(&runners.background)}) {
            const JobPtr j = withinSeconds(10, path, [&] {
                return path.endsWith(u".mp4"_s) || path.endsWith(u".mov"_s)
                           ? job(path, VideoOutput{K::acceptable})
                           : job(path, toJpg);
            });
            give(*runner, {j});
            QSignalSpy finished(runner, &JobQueue::runFinished);
            ASSERT_TRUE(runner->run());
            while (!finished.wait(10000)) {
                ADD_FAILURE() << "the run is still waiting on " << path.toStdString();
                releaseReaders(path);
            }
            EXPECT_EQ(j->error(), expected);
        }
    }
    ::close(sock);
}

TEST_F(RunSafetyTest, ANameTooLongForTheFileSystemIsShortenedAtACharacterBoundary) {
    // 125 two-byte letters: 250 bytes, so ".png" fits but "_compressed.jpg" would not.
    const QString base = QString(125, QChar(0xe9));
    const QString input = MediaFixtures::image(TestEnvironment::path(base + u".png"_s), 64, 48);
    ASSERT_TRUE(QFileInfo::exists(input));
    JobQueue manager;
    const JobPtr first = job(input, toJpg, false, u"_compressed"_s);
    const JobPtr second = job(input, toJpg, false, u"_compressed"_s); // collides, "name N"
    manager.addJobs({first});
    ASSERT_TRUE(runToEnd(manager));
    JobQueue background(RunPolicy::background());
    background.setJobs({second});
    ASSERT_TRUE(runToEnd(background));
    for (const JobPtr& j : {first, second}) {
        ASSERT_FALSE(j->error()) << j->error()->toStdString();
        const QString name = QFileInfo(j->outputFileURL().toLocalFile()).fileName();
        EXPECT_LE(QFile::encodeName(name).size(), 255);
        EXPECT_EQ(QString::fromUtf8(QFile::encodeName(name)), name); // cut between characters
        EXPECT_TRUE(name.startsWith(QString(100, QChar(0xe9))));
        EXPECT_FALSE(QImage(j->outputFileURL().toLocalFile()).isNull());
    }
    EXPECT_TRUE(
        QFileInfo(first->outputFileURL().toLocalFile()).fileName().endsWith(u"_compressed.jpg"_s));
    EXPECT_TRUE(QFileInfo(second->outputFileURL().toLocalFile()).fileName().endsWith(u" 1.jpg"_s));
    EXPECT_EQ(first->notes(), QStringList{u"The result's name was shortened to fit the file "
                                          "system's limit of 255 bytes"_s});
}

TEST_F(RunSafetyTest, AReadOnlyInputIsKeptAndTheJobSaysSo) {
    const QString input = file(u"locked.png"_s, 1000);
    ASSERT_TRUE(QFile::setPermissions(input, QFile::ReadOwner | QFile::ReadGroup));
    FakeToolQueue manager;
    manager.toolArguments = [&](const Job&) {
        return QStringList{u"--bytes"_s, u"100"_s};
    };
    const JobPtr j = job(input, toJpg, true);
    manager.addJobs({j});
    ASSERT_TRUE(runToEnd(manager));
    EXPECT_FALSE(j->error());
    EXPECT_TRUE(QFileInfo::exists(input));
    EXPECT_EQ(j->notes(),
              QStringList{u"Not removed: the input was kept because it is read-only"_s});

    if (::geteuid() == 0)
        return; // the superuser writes into read-only folders
    const QString lockedFolder = TestEnvironment::path(u"locked"_s);
    const QString inside = file(u"locked/inside.png"_s, 1000);
    const JobPtr other =
        job(inside, toJpg, true, QString(), OutputFolder::custom, TestEnvironment::path(u"out"_s));
    ASSERT_TRUE(QFile::setPermissions(lockedFolder, QFile::ReadOwner | QFile::ExeOwner));
    manager.addJobs({other});
    ASSERT_TRUE(runToEnd(manager));
    QFile::setPermissions(lockedFolder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_FALSE(other->error());
    EXPECT_TRUE(QFileInfo::exists(inside));
    ASSERT_EQ(other->notes().size(), 1);
    EXPECT_TRUE(other->notes().first().contains(u"is read-only"_s));
}

TEST_F(RunSafetyTest, OutputFoldersAndNameFormatsThatNameNoLocalFolderFailTheJob) {
    struct Case {
        QString folder;
        QString format;
        QString error;
    };
    const QList<Case> cases{
        {u"ftp://example.com/out"_s,
         {},
         u"The output folder \"ftp://example.com/out\" is not an absolute local folder (it must "
         "start with \"/\")"_s},
        {u"http://127.0.0.1:9/x"_s, {}, {}},
        {u"udp:127.0.0.1:9"_s, {}, {}},
        {u"relative/out"_s, {}, {}},
        {u"~/out"_s, {}, {}},
        {{},
         u"_a/b"_s,
         u"The output file name format \"_a/b\" may not contain \"/\" or control characters"_s},
        {{},
         u"x"_s + QChar(u'\0') + u"y"_s,
         u"The output file name format \"x\\000y\" may not contain \"/\" or control characters"_s},
        {{},
         u"_\x1b[31mred\nline"_s,
         u"The output file name format \"_\\033[31mred\\nline\" may not contain \"/\" or "
         "control characters"_s},
        {{}, u"_\u009bx"_s, {}},
    };
    // Relative names would land wherever the program runs: here, an empty folder.
    const QString cwd = TestEnvironment::path(u"cwd"_s);
    QDir().mkpath(cwd);
    const QString previous = QDir::currentPath();
    QDir::setCurrent(cwd);
    const QString input = file(u"in/photo.png"_s);
    Runners runners;
    runners.main.toolArguments = [&](const Job&) {
        return QStringList{u"--bytes"_s, u"10"_s};
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.folder + u" | "_s + c.format).toStdString());
        const OutputFolder folder = c.folder.isEmpty() ? OutputFolder::same : OutputFolder::custom;
        // Every way a job is made: directly (drop zone, URL commands), by the factory from the
        // stored preferences, from a watched-folder record.
        prefs::outputFolder.write(folder);
        prefs::customOutputFolder.write(c.folder);
        prefs::outputFileNameFormat.write(c.format);
        WatchSetting record;
        record.folder = QFileInfo(input).absolutePath();
        record.outputFolder = folder;
        record.customOutputFolder = c.folder;
        record.outputFileNameFormat = c.format;
        record.fileType = WatchSetting::FileType::all;
        const QList<JobPtr> jobs{
            job(input, toJpg, true, c.format, folder, c.folder),
            JobFactory::makeJobs({QUrl::fromLocalFile(input)}, OptionSources::mainWindow()).first(),
            Watcher::jobForNewFile(input, record)};
        for (const JobPtr& j : jobs) {
            ASSERT_TRUE(j);
            for (JobQueue* runner : {static_cast<JobQueue*>(&runners.main),
                                     static_cast<JobQueue*>(&runners.background)}) {
                give(*runner, {j});
                ASSERT_TRUE(runToEnd(*runner));
                ASSERT_TRUE(j->error());
                if (!c.error.isEmpty()) {
                    EXPECT_EQ(*j->error(), c.error);
                }
                EXPECT_TRUE(j->error()->startsWith(u"The output "_s));
            }
        }
        EXPECT_TRUE(contents(cwd).isEmpty()) << contents(cwd).join(u", "_s).toStdString();
        EXPECT_EQ(contents(QFileInfo(input).absolutePath()), QStringList{u"photo.png"_s});
    }
    QDir::setCurrent(previous);
}

TEST_F(RunSafetyTest, ARunWritesThroughOnePrivateFolderPerOutputFolderAndLeavesNoneBehind) {
    // Four jobs into one folder: a plain success, a success whose tool also left a stray file
    // beside its result, a failure that left a partial result, and a last success. One after
    // another, so one slot's folder passes from job to job.
    prefs::maxConcurrentJobs.write(1);
    const QString folder = TestEnvironment::path(u"run"_s);
    QList<JobPtr> jobs;
    for (const QString& name : {u"a"_s, u"b"_s, u"c"_s, u"d"_s})
        jobs.append(job(file(u"run/"_s + name + u".mp4"_s), VideoOutput{K::acceptable}, false,
                        u"_small"_s));
    QHash<QString, QString> usedFolder; // job name -> the private folder it wrote into
    QHash<QString, bool> startedEmpty;
    Runners runners;
    runners.main.toolArguments = [&](const Job& j) {
        const QString name = QFileInfo(j.userInputURL().toLocalFile()).baseName();
        const QString privateFolder = QFileInfo(j.outputFileURL().toLocalFile()).absolutePath();
        usedFolder.insert(name, privateFolder);
        startedEmpty.insert(name, QDir(privateFolder).isEmpty());
        if (name == u"b")
            return QStringList{u"--create"_s, privateFolder + u"/.stray.log"_s, u"--bytes"_s,
                               u"50"_s};
        if (name == u"c")
            return QStringList{u"--bytes"_s, u"50"_s, u"--exit"_s, u"1"_s};
        return QStringList{u"--bytes"_s, u"50"_s};
    };
    give(runners.main, jobs);
    ASSERT_TRUE(runToEnd(runners.main));

    for (const QString& name : {u"a"_s, u"b"_s, u"c"_s, u"d"_s}) {
        EXPECT_TRUE(startedEmpty.value(name)) << name.toStdString();
        EXPECT_EQ(QFileInfo(usedFolder.value(name)).absolutePath(), folder) << name.toStdString();
        EXPECT_TRUE(QFileInfo(usedFolder.value(name)).fileName().startsWith(u".ovalith-"_s));
    }
    EXPECT_EQ(usedFolder.value(u"a"_s), usedFolder.value(u"b"_s)); // kept from job to job
    EXPECT_NE(usedFolder.value(u"c"_s), usedFolder.value(u"b"_s)); // the stray went with it
    EXPECT_NE(usedFolder.value(u"d"_s), usedFolder.value(u"c"_s)); // the partial went with it
    EXPECT_FALSE(jobs[0]->error());
    EXPECT_FALSE(jobs[1]->error());
    EXPECT_TRUE(jobs[2]->error());
    EXPECT_FALSE(jobs[3]->error());
    EXPECT_EQ(contents(folder),
              (QStringList{u"a.mp4"_s, u"a_small.mp4"_s, u"b.mp4"_s, u"b_small.mp4"_s, u"c.mp4"_s,
                           u"d.mp4"_s, u"d_small.mp4"_s}));
}

TEST_F(RunSafetyTest, AnOutputFolderThatCannotHoldAPrivateFolderFailsTheJobWithTheReason) {
    // A regular file where the output folder should be.
    const QString notAFolder = file(u"blocked"_s, 10);
    const JobPtr j = job(file(u"in/p.mp4"_s), VideoOutput{K::acceptable}, false, u"_small"_s,
                         OutputFolder::custom, notAFolder);
    Runners runners;
    give(runners.main, {j});
    ASSERT_TRUE(runToEnd(runners.main));
    ASSERT_TRUE(j->error());
    // Only the beginning is compared, since the reason after the colon is not fixed by this test.
    EXPECT_TRUE(
        j->error()->startsWith(u"Cannot write into the output folder "_s + notAFolder + u": "_s))
        << j->error()->toStdString();
    // The job does not fall back to writing next to the input, which is left as it was.
    EXPECT_EQ(contents(TestEnvironment::path(u"in"_s)), QStringList{u"p.mp4"_s});
}
