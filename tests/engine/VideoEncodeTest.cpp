/*
 * Runs real ffmpeg encodes on small generated clips and probes the files that come out. A test
 * writes its preferences, makes clips and jobs, and passes the jobs to runJobs(), which drives
 * them through a JobQueue of its own and returns once the run has ended. Results are then read
 * from three places: the job's error and output path, the probed output file, and the statuses and
 * highest progress the fixture noted on the way. The run depends on the Qt event loop, which turns
 * only while runJobs() waits.
 */
#include "codecs/MediaProbe.h"
#include "engine/JobQueue.h"
#include "engine/TransparentExport.h"
#include "settings/Preferences.h"
#include "support/MediaFixtures.h"
#include "support/TestEnvironment.h"
#include "support/VideoFixtures.h"

#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QStandardPaths>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using K = VideoQuality::Kind;

namespace {

QString work(const char* name) {
    return TestEnvironment::path(QString::fromUtf8(name));
}

// A file that cannot be opened gives the same empty array as a file without content.
QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

VideoOutput video(VideoQuality quality = K::good, VideoDimension dimension = VideoDimension::same,
                  VideoFormat format = VideoFormat::same) {
    VideoOutput options;
    options.videoQuality = quality;
    options.videoDimension = dimension;
    options.videoFormat = format;
    options.hasAudio = true;
    return options;
}

// GoogleTest makes a new object for each test, so the noted statuses and progress start empty
// every time. Within one test they add up over several runJobs() calls.
class VideoEncode : public ::testing::Test {
protected:
    void SetUp() override {
        ffmpeg = QStandardPaths::findExecutable(u"ffmpeg"_s);
        // A fatal failure in SetUp() keeps the test body from running, so a machine without ffmpeg
        // reports this one cause instead of a row of failed encodes.
        ASSERT_FALSE(ffmpeg.isEmpty()) << "ffmpeg is needed on the PATH";
        prefs::runner::ffmpegPath.write(ffmpeg);
    }

    static JobPtr makeJob(const QString& input, const VideoOutput& options) {
        return std::make_shared<Job>(QUrl::fromLocalFile(input), options, OutputFolder::same,
                                     QString(), QString(), false);
    }

    // Runs the jobs on a runner of their own and waits for the end of the run. Every status a
    // job passes through is noted.
    void runJobs(const QList<JobPtr>& jobs, const std::function<void(JobQueue&)>& during = {}) {
        JobQueue manager;
        // Connected before the run starts, so the first status of the first job is noted too.
        QObject::connect(&manager, &JobQueue::jobStatusChanged, &manager,
                         [this](const JobPtr& job) { statuses[job.get()] << job->status(); });
        QObject::connect(
            &manager, &JobQueue::currentProgressChanged, &manager,
            [this](double progress) { maxProgress = std::max(maxProgress, progress); });
        // Called after the fixture's own connections and before any job is added. Slots run in the
        // order they were connected, so a status is already noted when a slot added here reacts to
        // it.
        if (during)
            during(manager);
        QSignalSpy finished(&manager, &JobQueue::runFinished);
        manager.addJobs(jobs);
        // A fatal check leaves only this function, not the test that called it, so the test's own
        // checks still run afterwards.
        ASSERT_TRUE(manager.run());
        // wait() counts only signals that arrive while it is waiting, so the end of the run has to
        // come through the event loop and not from inside run(). The limit is four minutes for all
        // jobs of the call together.
        ASSERT_TRUE(finished.wait(240000));
    }

    QString ffmpeg;
    // The key is a bare pointer, which stays valid because the tests hold their JobPtr until the
    // end. Looking up a job that reported nothing yields an empty list.
    QHash<const Job*, QStringList> statuses;
    // The highest value over all jobs seen so far, not one value for each job.
    double maxProgress = 0;
};

} // namespace

TEST_F(VideoEncode, ScaledCappedAndReencodedResultsKeepTheirSound) {
    // Affects just one of the three clips: 60 frames per second come down to 30, while 24 and 10
    // are below the cap and stay.
    prefs::targetVideoFPS.write(TargetVideoFPS::thirdty);
    // The values of a Clip are width, height, frame rate as text, seconds and number of sound
    // tracks. The portrait clip below leaves out the last one and so has no sound, which is why 0
    // tracks are expected of it.
    const JobPtr fullHD =
        makeJob(VideoFixtures::clip(work("full hd 60.mp4"),
                                    VideoFixtures::Clip{1920, 1080, u"60"_s, 0.2, 1}),
                video(K::good, VideoDimension::HD));
    const JobPtr portrait = makeJob(
        VideoFixtures::clip(work("portrait.mov"), VideoFixtures::Clip{1080, 1920, u"24"_s, 0.15}),
        video(K::medium, VideoDimension::fullHD));
    const JobPtr mkv = makeJob(
        VideoFixtures::clip(work("clip.mkv"), VideoFixtures::Clip{160, 120, u"10"_s, 1.0, 1}),
        video(K::acceptable));
    runJobs({fullHD, portrait, mkv});

    const struct {
        JobPtr job;
        int width, height;
        double fps;
        int audio;
        const char* extension;
    } expected[] = {
        {fullHD, 1280, 720, 30, 1, "mp4"},
        {portrait, 1080, 1920, 24, 0, "mov"}, // full HD held upright stays full HD
        {mkv, 160, 120, 10, 1, "mkv"},
    };
    for (const auto& e : expected) {
        const QString output = e.job->outputFileURL().toLocalFile();
        SCOPED_TRACE(output.toStdString());
        EXPECT_FALSE(e.job->error()) << e.job->error().value_or(QString()).toStdString();
        EXPECT_TRUE(output.endsWith(u'.' + QString::fromLatin1(e.extension)));
        const MediaInfo info = MediaProbe::probe(output);
        EXPECT_EQ(info.width, e.width);
        EXPECT_EQ(info.height, e.height);
        // The rate is optional, so it has to be checked before it is read on the next line.
        ASSERT_TRUE(info.frameRate);
        EXPECT_NEAR(*info.frameRate, e.fps, 0.05);
        EXPECT_EQ(info.audioTrackCount, e.audio);
        EXPECT_EQ(info.videoCodec, u"h264"_s);
    }
    // Progress came through ffmpeg's status line; the .mkv input shows none.
    EXPECT_TRUE(statuses[fullHD.get()].contains(u"Preparing"_s));
    // Taking the first entry shows that this job went straight to "Compressing", with no
    // "Preparing" before it. value(0) gives an empty string instead of failing if nothing was
    // noted.
    EXPECT_EQ(statuses[mkv.get()].value(0), u"Compressing"_s);
    EXPECT_GT(maxProgress, 0.5);
}

TEST_F(VideoEncode, HevcResultIsTaggedForPlayers) {
    prefs::encodingCodec.write(Codec::libx265);
    const JobPtr job =
        makeJob(VideoFixtures::clip(work("clip.mp4"), VideoFixtures::Clip{160, 120, u"10"_s, 0.3}),
                video());
    runJobs({job});
    EXPECT_FALSE(job->error());
    const MediaInfo info = MediaProbe::probe(job->outputFileURL().toLocalFile());
    // The probe names the format, not the encoder: libx265 shows up as hevc, as libx264 does as
    // h264 in the test above.
    EXPECT_EQ(info.videoCodec, u"hevc"_s);
    EXPECT_EQ(info.width, 160);
}

TEST_F(VideoEncode, TrimmedResultsKeepEveryAudioTrack) {
    const QString twoTracks =
        VideoFixtures::clip(work("two tracks.mp4"), VideoFixtures::Clip{160, 120, u"10"_s, 2, 2});
    const QString oneTrack =
        VideoFixtures::clip(work("one track.mov"), VideoFixtures::Clip{160, 120, u"10"_s, 2, 1});
    const QString silent =
        VideoFixtures::clip(work("silent.mp4"), VideoFixtures::Clip{160, 120, u"10"_s, 2});
    const QString wide =
        VideoFixtures::clip(work("wide.mp4"), VideoFixtures::Clip{1920, 1080, u"5"_s, 2, 1});
    // Takes the options by value, so one set of options can be cut differently for several jobs.
    auto trimmed = [](VideoOutput options, double start, double end) {
        options.startTime = MediaTime::fromSeconds(start);
        options.endTime = MediaTime::fromSeconds(end);
        return options;
    };
    // hasAudio stays true here, so the clip has a sound track that the trim must drop on request,
    // unlike the silent clip, which has none to begin with.
    VideoOutput noSound = trimmed(video(), 0.5, 1.5);
    noSound.removeAudio = true;

    // The seconds are end minus start: 1.0 to 1.8 leaves 0.8. The last row combines a cut with
    // scaling from 1080 to 720 lines, which have to share one filter graph.
    const struct {
        JobPtr job;
        int audio;
        double seconds;
        int height;
    } cases[] = {
        {makeJob(twoTracks, trimmed(video(), 0.5, 1.5)), 2, 1.0, 120},
        {makeJob(oneTrack, trimmed(video(), 1.0, 1.8)), 1, 0.8, 120},
        {makeJob(silent, trimmed(video(), 0.5, 1.5)), 0, 1.0, 120},
        {makeJob(
             VideoFixtures::clip(work("to mute.mp4"), VideoFixtures::Clip{160, 120, u"10"_s, 2, 1}),
             noSound),
         0, 1.0, 120},
        {makeJob(wide, trimmed(video(K::good, VideoDimension::HD), 0.4, 1.4)), 1, 1.0, 720},
    };
    QList<JobPtr> jobs;
    for (const auto& c : cases)
        jobs << c.job;
    runJobs(jobs);
    for (const auto& c : cases) {
        const QString output = c.job->outputFileURL().toLocalFile();
        SCOPED_TRACE(output.toStdString());
        EXPECT_FALSE(c.job->error()) << c.job->error().value_or(QString()).toStdString();
        const MediaInfo info = MediaProbe::probe(output);
        EXPECT_EQ(info.audioTrackCount, c.audio);
        EXPECT_EQ(info.height, c.height);
        ASSERT_TRUE(info.duration);
        // The cuts fall on frame boundaries. At 5 frames per second a frame lasts 0.2 s, so 0.4 to
        // 1.4 holds exactly five frames, or 1.0 s. The tolerance leaves room for sound, which ends
        // on its own frame size.
        EXPECT_NEAR(*info.duration, c.seconds, 0.15);
    }
}

// A conversion to WebM kept only the first sound track, and with removal on the original with
// its others went to the Trash. Every track comes along now; sound removal is kept too.
TEST_F(VideoEncode, AWebMResultKeepsEverySoundTrackOrNoneWhenAsked) {
    const QString twoTracks =
        VideoFixtures::clip(work("two tracks.mkv"), VideoFixtures::Clip{64, 48, u"10"_s, 0.5, 2});
    VideoOutput mute = video(K::good, VideoDimension::same, VideoFormat::webm);
    mute.removeAudio = true;
    const JobPtr kept = makeJob(twoTracks, video(K::good, VideoDimension::same, VideoFormat::webm));
    const JobPtr silent = makeJob(twoTracks, mute);
    // Both jobs read the same file, and a queue takes each input once, so each job gets a run of
    // its own.
    runJobs({kept});
    runJobs({silent});
    // Probing starts after both runs, so the two results must exist side by side. Had the second
    // replaced the first, 0 tracks would be found where 2 are expected.
    for (const auto& [job, tracks] : {std::pair{kept, 2}, std::pair{silent, 0}}) {
        const QString output = job->outputFileURL().toLocalFile();
        SCOPED_TRACE(output.toStdString());
        // The message is evaluated only when the check fails, which is exactly when there is an
        // error to read.
        ASSERT_FALSE(job->error()) << job->error()->toStdString();
        EXPECT_TRUE(output.endsWith(u".webm"_s));
        EXPECT_EQ(MediaProbe::probe(output).audioTrackCount, tracks);
        EXPECT_TRUE(job->notes().isEmpty()) << job->notes().join(u"; "_s).toStdString();
    }
}

TEST_F(VideoEncode, ResultCodecsFollowTheChosenContainer) {
    const QString webm =
        VideoFixtures::clip(work("clip.webm"), VideoFixtures::Clip{160, 120, u"10"_s, 0.5, 1});
    const QString mp4 =
        VideoFixtures::clip(work("clip.mp4"), VideoFixtures::Clip{160, 120, u"10"_s, 0.5, 1});
    VideoOutput transparent = video(K::good, VideoDimension::same, VideoFormat::webm);
    transparent.preserveTransparency = true; // WebM keeps alpha through ffmpeg itself
    // With the format left at "same", the result stays a WebM and is encoded as VP9, although no
    // codec preference asks for it.
    const JobPtr fromWebm = makeJob(webm, video());
    // A runner takes each input once, so the second WebM job gets a copy of its own.
    const QString webmCopy = work("copy.WebM");
    // QFile::copy() does not overwrite and returns false if the target exists. The mixed-case
    // extension also makes this job depend on the container being recognised in any letter case.
    ASSERT_TRUE(QFile::copy(webm, webmCopy));
    const JobPtr toMp4 = makeJob(webmCopy, video(K::good, VideoDimension::same, VideoFormat::mp4));
    const JobPtr toWebm = makeJob(mp4, video(K::good, VideoDimension::same, VideoFormat::webm));
    const JobPtr alpha = makeJob(VideoFixtures::alphaClip(work("alpha.mov")), transparent);
    runJobs({fromWebm, toMp4, toWebm, alpha});

    for (const JobPtr& job : {fromWebm, toMp4, toWebm, alpha}) {
        const QString output = job->outputFileURL().toLocalFile();
        SCOPED_TRACE(output.toStdString());
        EXPECT_FALSE(job->error()) << job->error().value_or(QString()).toStdString();
        const MediaInfo info = MediaProbe::probe(output);
        // an MP4 result holds MP4's codecs, whatever the input was
        EXPECT_EQ(info.videoCodec, job == toMp4 ? u"h264"_s : u"vp9"_s);
        // The alpha clip carries no sound, so its result must not have any either.
        EXPECT_EQ(info.audioTrackCount, job == alpha ? 0 : 1);
        if (job == toMp4) {
            // Has to be fatal, because the next line reads the second stream.
            ASSERT_EQ(info.streams.size(), 2u);
            EXPECT_EQ(info.streams[1].codec, u"aac"_s);
        }
    }
    EXPECT_TRUE(toMp4->outputFileURL().toLocalFile().endsWith(u".mp4"_s));
    EXPECT_TRUE(toWebm->outputFileURL().toLocalFile().endsWith(u".webm"_s));
    // The codec check alone would not notice a lost alpha channel, since VP9 is expected with or
    // without one.
    EXPECT_TRUE(MediaProbe::probe(alpha->outputFileURL().toLocalFile()).hasAlpha);
}

TEST_F(VideoEncode, ResultNotSmallerIsEncodedAgainAtLowerQuality) {
    // A clip squeezed as hard as x264 goes: an encode at "Highest" comes out larger.
    const QString input = VideoFixtures::clip(
        work("squeezed.mp4"), VideoFixtures::Clip{160,
                                                  120,
                                                  u"10"_s,
                                                  1,
                                                  0,
                                                  {u"-c:v"_s, u"libx264"_s, u"-crf"_s, u"51"_s,
                                                   u"-pix_fmt"_s, u"yuv420p"_s}});
    const JobPtr job = makeJob(input, video(K::highest));
    runJobs({job});

    EXPECT_FALSE(job->error()) << job->error().value_or(QString()).toStdString();
    // Shows that a second encode took place. Without it the job could have ended with its first,
    // larger result.
    EXPECT_TRUE(statuses[job.get()].contains(u"Retrying"_s));
    // The job's own options change with each retry, so after the run they hold the quality of the
    // last attempt.
    const VideoQuality last = std::get<VideoOutput>(job->outputType()).videoQuality;
    EXPECT_NE(last, VideoQuality(K::highest));
    const QFileInfo output(job->outputFileURL().toLocalFile());
    // QFileInfo reports a size of 0 for a missing file, which would pass the "smaller" check
    // below.
    ASSERT_TRUE(output.exists());
    // Either a smaller result ended the ladder, or the ladder ran out and the last result stays.
    EXPECT_TRUE(output.size() < QFileInfo(input).size() || last == VideoQuality::custom(40));
    EXPECT_EQ(contents(input).size(), QFileInfo(input).size());
}

TEST_F(VideoEncode, BadInputsFailClearlyAndStayUntouched) {
    const QString whole =
        VideoFixtures::clip(work("whole.mp4"), VideoFixtures::Clip{160, 120, u"10"_s, 1});
    const QString truncated = MediaFixtures::truncatedCopy(whole, work("truncated.mp4"));
    const QString empty = MediaFixtures::emptyFile(work("empty.mov"));
    const QString text = MediaFixtures::textFile(work("notes.mkv"));
    // Read before the run, so the comparison at the end notices any write to the inputs.
    const QByteArray truncatedBytes = contents(truncated);
    const QByteArray textBytes = contents(text);

    const JobPtr truncatedJob = makeJob(truncated, video());
    const JobPtr emptyJob = makeJob(empty, video());
    const JobPtr textJob = makeJob(text, video());
    // All three go into one run, so it also has to carry on after a failed job: the later ones
    // must report errors of their own.
    runJobs({truncatedJob, emptyJob, textJob});

    ASSERT_TRUE(truncatedJob->error());
    // Only the start is fixed, because the text after it depends on what the tool reported.
    EXPECT_TRUE(truncatedJob->error()->startsWith(u"ffmpeg failed"_s))
        << truncatedJob->error()->toStdString();
    // An empty file gets a message of its own instead of the ffmpeg failure the other two end in.
    EXPECT_EQ(emptyJob->error(), u"Input file is empty"_s);
    ASSERT_TRUE(textJob->error());
    EXPECT_TRUE(textJob->error()->startsWith(u"ffmpeg failed"_s));

    EXPECT_EQ(contents(truncated), truncatedBytes);
    EXPECT_EQ(contents(text), textBytes);
    EXPECT_TRUE(QFileInfo::exists(empty));
    for (const JobPtr& job : {truncatedJob, emptyJob, textJob})
        EXPECT_FALSE(QFileInfo::exists(job->outputFileURL().toLocalFile()));
}

TEST_F(VideoEncode, ToolLocationNotNamedFfmpegRunsButReportsTheSetting) {
    // A tool under another name that notes each run, then is ffmpeg.
    const QString alias = work("encoder");
    const QString runs = work("runs.txt");
    {
        // The inner block closes the script before it is used. Buffered text is written out then,
        // and Linux refuses to execute a file that is still open for writing.
        QFile script(alias);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        // exec replaces the shell with ffmpeg, so the process the queue started is the encoder
        // itself, with its input, output and exit code. "$@" in quotes passes each argument on
        // whole, even a path with a space.
        script.write("#!/bin/sh\necho run >> '" + QFile::encodeName(runs) + "'\nexec '" +
                     QFile::encodeName(ffmpeg) + "' \"$@\"\n");
    }
    // The owner needs the right to read as well as to execute, because the shell has to open the
    // script to run it.
    ASSERT_TRUE(QFile::setPermissions(alias, QFile::ReadOwner | QFile::ExeOwner));
    // Replaces the location that SetUp() stored; jobs of this test are meant to find the script
    // instead.
    prefs::runner::ffmpegPath.write(alias);
    const JobPtr job =
        makeJob(VideoFixtures::clip(work("clip.mp4"), VideoFixtures::Clip{160, 120, u"10"_s, 0.3}),
                video());
    runJobs({job});
    // The same message VideoCommand attaches to a tool path that does not end in ffmpeg. Here it
    // becomes the job's error, even though the encode behind it was carried out.
    EXPECT_EQ(job->error(), u"FFmpeg setting is not correct"_s);
    EXPECT_TRUE(QFileInfo(runs).size() > 0); // it did run
    // A job that failed leaves no result behind, whatever its tool wrote.
    EXPECT_FALSE(QFileInfo::exists(job->outputFileURL().toLocalFile()));
}

TEST_F(VideoEncode, TerminateMidEncodeLeavesNoPartialResult) {
    prefs::encodingCodec.write(Codec::libx265); // slow enough to be caught in the middle
    // 30 seconds at 25 frames per second make 750 frames to encode, which keeps the encoder busy
    // when the stop arrives.
    const QString input =
        VideoFixtures::clip(work("long.mp4"), VideoFixtures::Clip{320, 240, u"25"_s, 30});
    const QByteArray before = contents(input);
    const JobPtr job = makeJob(input, video(K::highest));
    const JobPtr next =
        makeJob(VideoFixtures::clip(work("next.mp4"), VideoFixtures::Clip{160, 120, u"10"_s, 0.3}),
                video());

    runJobs({job, next}, [&](JobQueue& manager) {
        QObject::connect(&manager, &JobQueue::jobStatusChanged, &manager,
                         [&manager](const JobPtr& changed) {
                             // terminate() is called from inside the queue's own status signal, so
                             // the queue has to cope with being stopped while it is still
                             // announcing a change. It must also still emit runFinished, or
                             // runJobs() would wait until its limit.
                             if (changed->status() == u"Compressing")
                                 manager.terminate();
                         });
    });

    EXPECT_TRUE(statuses[job.get()].contains(u"Compressing"_s));
    // A stopped job counts as failed and carries this text as its error, so a caller can tell it
    // from one that finished.
    EXPECT_EQ(job->error(), u"Compression stopped"_s);
    EXPECT_FALSE(QFileInfo::exists(job->outputFileURL().toLocalFile()));
    EXPECT_EQ(contents(input), before);
    EXPECT_TRUE(statuses[next.get()].isEmpty()); // the next job never started
    EXPECT_FALSE(QFileInfo::exists(next->outputFileURL().toLocalFile()));
}

TEST_F(VideoEncode, TransparencyInMp4NeedsAnFfmpegThatEncodesHevcWithAlpha) {
    const QString input = VideoFixtures::alphaClip(work("alpha.mov"));
    const QByteArray before = contents(input);
    VideoOutput options = video(VideoQuality::custom(28));
    options.preserveTransparency = true;
    options.startTime = MediaTime::fromSeconds(0.1); // ignored on this route
    options.endTime = MediaTime::fromSeconds(0.2);
    const JobPtr job = makeJob(input, options);
    runJobs({job});

    // Asks the same ffmpeg the job used, so the expected outcome follows what the installed build
    // can do. The test has something to check on either kind of machine.
    const auto capability = TransparentExport::capability(ffmpeg);
    const QString output = job->outputFileURL().toLocalFile();
    EXPECT_TRUE(output.endsWith(u".mov"_s));
    if (capability == TransparentExport::Capability::alphaHevc) {
        EXPECT_FALSE(job->error()) << job->error().value_or(QString()).toStdString();
        const MediaInfo info = MediaProbe::probe(output);
        EXPECT_EQ(info.videoCodec, u"hevc"_s);
        ASSERT_TRUE(info.duration);
        // The cut set above would leave 0.1 s. A length near 0.5 s shows that the whole clip was
        // exported.
        EXPECT_NEAR(*info.duration, 0.5, 0.1);
    } else {
        EXPECT_EQ(job->error(), TransparentExport::unavailableMessage(ffmpeg, capability));
        // The message has to point to WebM, the other format that can keep transparency.
        EXPECT_TRUE(job->error().value_or(QString()).contains(u"WebM"_s));
        EXPECT_FALSE(QFileInfo::exists(output));
    }
    EXPECT_TRUE(statuses[job.get()].isEmpty()); // this route shows no status
    EXPECT_EQ(contents(input), before);
}

namespace {

// Lists the codecs in the order of the streams in the file and includes subtitle and other tracks,
// so comparing the list checks number, order and format at once.
QStringList codecsOf(const QString& path) {
    QStringList codecs;
    for (const MediaStream& stream : MediaProbe::probe(path).streams)
        codecs << stream.codec;
    return codecs;
}

} // namespace

// Recordings as cameras, phones and screen recorders write them, made MP4: sound MP4 cannot
// hold is encoded to AAC, text subtitles converted, a timecode track left to the container,
// and odd picture sizes made even.
TEST_F(VideoEncode, CameraAndScreenRecordingsBecomeMp4) {
    const QString pcm = work("camera.mov");
    // Both generators are endless, so -t is what ends the file. It stands after the inputs and
    // therefore limits the output to 0.5 s. PCM sound in a MOV is the case that cannot be copied
    // into the MP4.
    ASSERT_TRUE(MediaFixtures::ffmpeg(
        {u"-f"_s, u"lavfi"_s, u"-i"_s, u"testsrc2=size=96x64:rate=10"_s, u"-f"_s, u"lavfi"_s,
         u"-i"_s, u"sine=sample_rate=22050"_s, u"-t"_s, u"0.5"_s, u"-c:v"_s, u"libx264"_s,
         u"-preset"_s, u"ultrafast"_s, u"-c:a"_s, u"pcm_s16le"_s, pcm}));
    const QString srt = work("words.srt");
    {
        // Closed at the end of the block, so the text is on disk before ffmpeg opens it as an
        // input.
        QFile file(srt);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("1\n00:00:00,000 --> 00:00:00,400\nHello\n\n");
    }
    const QString subtitled = work("film.mkv");
    // -f applies only to the input that follows it, so the subtitle file between the generators is
    // recognised by its content or name. The inputs are numbered 0 video, 1 subtitles, 2 sound,
    // and the -map order makes the file hold video, sound, subtitles.
    ASSERT_TRUE(MediaFixtures::ffmpeg({u"-f"_s,      u"lavfi"_s,
                                       u"-i"_s,      u"testsrc2=size=96x64:rate=10"_s,
                                       u"-i"_s,      srt,
                                       u"-f"_s,      u"lavfi"_s,
                                       u"-i"_s,      u"sine=sample_rate=22050"_s,
                                       u"-map"_s,    u"0:v"_s,
                                       u"-map"_s,    u"2:a"_s,
                                       u"-map"_s,    u"1:s"_s,
                                       u"-t"_s,      u"0.5"_s,
                                       u"-c:v"_s,    u"libx264"_s,
                                       u"-preset"_s, u"ultrafast"_s,
                                       u"-c:a"_s,    u"libvorbis"_s,
                                       u"-c:s"_s,    u"srt"_s,
                                       subtitled}));
    const QString timecode = work("edit.mov");
    // The -timecode option makes the MOV writer add a separate timecode track, so this clip has
    // two streams without having sound.
    ASSERT_TRUE(
        MediaFixtures::ffmpeg({u"-f"_s, u"lavfi"_s, u"-i"_s, u"testsrc2=size=96x64:rate=10"_s,
                               u"-t"_s, u"0.5"_s, u"-c:v"_s, u"libx264"_s, u"-preset"_s,
                               u"ultrafast"_s, u"-timecode"_s, u"00:00:00:00"_s, timecode}));
    // yuv444p keeps full colour resolution and so allows odd sizes. With yuv420p, x264 would
    // refuse 101x57 and the clip could not be made.
    const QString odd = VideoFixtures::clip(
        work("odd.mp4"),
        VideoFixtures::Clip{
            101, 57, u"10"_s, 0.5, 1, {u"-c:v"_s, u"libx264"_s, u"-pix_fmt"_s, u"yuv444p"_s}});
    // These checks make sure the inputs really hold the awkward streams. Otherwise the conversions
    // could succeed without having had anything to convert.
    ASSERT_EQ(codecsOf(pcm), (QStringList{u"h264"_s, u"pcm_s16le"_s}));
    ASSERT_EQ(codecsOf(subtitled), (QStringList{u"h264"_s, u"vorbis"_s, u"subrip"_s}));
    ASSERT_EQ(codecsOf(timecode).size(), 2);

    const JobPtr fromPcm = makeJob(pcm, video(K::good, VideoDimension::same, VideoFormat::mp4));
    const JobPtr fromMkv =
        makeJob(subtitled, video(K::good, VideoDimension::same, VideoFormat::mp4));
    const JobPtr fromTimecode =
        makeJob(timecode, video(K::good, VideoDimension::same, VideoFormat::mp4));
    const JobPtr oddSized = makeJob(odd, video(K::good));
    runJobs({fromPcm, fromMkv, fromTimecode, oddSized});

    for (const JobPtr& job : {fromPcm, fromMkv, fromTimecode, oddSized})
        EXPECT_FALSE(job->error()) << job->error().value_or(QString()).toStdString();
    EXPECT_EQ(codecsOf(fromPcm->outputFileURL().toLocalFile()), (QStringList{u"h264"_s, u"aac"_s}));
    EXPECT_EQ(codecsOf(fromMkv->outputFileURL().toLocalFile()),
              (QStringList{u"h264"_s, u"aac"_s, u"mov_text"_s}));
    // Only the video is checked, because whether a timecode track follows it is up to the
    // container.
    EXPECT_EQ(codecsOf(fromTimecode->outputFileURL().toLocalFile()).first(), u"h264"_s);
    const MediaInfo even = MediaProbe::probe(oddSized->outputFileURL().toLocalFile());
    // Each side loses one pixel to become even: 101 to 100 and 57 to 56.
    EXPECT_EQ(even.width, 100);
    EXPECT_EQ(even.height, 56);
    EXPECT_EQ(even.audioTrackCount, 1);
}

// "HD" names the short side: a portrait phone video keeps its orientation, whether it is
// stored upright or stored level with a turn for display.
TEST_F(VideoEncode, PortraitVideosKeepTheirOrientationsResolution) {
    // Already at the HD size when measured by its short side of 720, so it has to come out
    // unscaled.
    const JobPtr hd = makeJob(
        VideoFixtures::clip(work("phone hd.mp4"), VideoFixtures::Clip{720, 1280, u"10"_s, 0.2}),
        video(K::acceptable, VideoDimension::HD));
    // ffmpeg 5.1 writes the turn for display only when copying the stream
    const QString level =
        VideoFixtures::clip(work("phone level.mp4"), VideoFixtures::Clip{1920, 1080, u"10"_s, 0.2});
    const QString turned = work("phone turned.mp4");
    ASSERT_TRUE(MediaFixtures::ffmpeg(
        {u"-i"_s, level, u"-c"_s, u"copy"_s, u"-metadata:s:v:0"_s, u"rotate=90"_s, turned}));
    // Confirms that the turn was stored and is seen by the probe. Without it the clip would be
    // plain landscape and the sizes below would test nothing about orientation.
    ASSERT_TRUE(MediaProbe::probe(turned).isPortrait());
    const JobPtr fullHD = makeJob(turned, video(K::acceptable, VideoDimension::HD));
    runJobs({hd, fullHD});

    for (const JobPtr& job : {hd, fullHD}) {
        const QString output = job->outputFileURL().toLocalFile();
        SCOPED_TRACE(output.toStdString());
        EXPECT_FALSE(job->error()) << job->error().value_or(QString()).toStdString();
        const MediaInfo info = MediaProbe::probe(output);
        // Both jobs end at the same size by different routes. The turned clip is stored as
        // 1920x1080 but shown as 1080x1920, so its short side goes from 1080 to 720 and its long
        // side from 1920 to 1280.
        EXPECT_EQ(info.width, 720);
        EXPECT_EQ(info.height, 1280);
    }
}
