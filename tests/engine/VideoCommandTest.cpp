/*
 * Checks the ffmpeg command line for video conversions by comparing argument lists with expected
 * ones. The table tests hand VideoCommand made-up facts about a clip, so paths such as the two
 * below need not exist, while the last test starts from a Job and needs a real clip, an ffmpeg on
 * the PATH and stored preferences. Small helpers build the options, facts and settings. Those that
 * change options take them by value and return the changed copy, so they can be nested, as in
 * trimmed(withoutSound(video()), 1.5, 4).
 */
#include "engine/VideoCommand.h"

#include "model/Preferences.h"
#include "support/TestEnvironment.h"
#include "support/VideoFixtures.h"

#include <QStandardPaths>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using K = VideoQuality::Kind;

namespace {

// Both paths hold a space, so a command that was joined into one string and cut up again would no
// longer match the expected list.
const QString in = u"/videos/in put.mov"_s;
const QString out = u"/videos/out put.mov"_s;

// Stands for a probed clip, at 30 frames per second with one sound track unless told otherwise.
// Rows that need an unknown size or track count pass a default MediaInfo{} instead.
MediaInfo facts(int width, int height, double fps = 30, int audio = 1) {
    MediaInfo info;
    info.readable = true;
    info.width = width;
    info.height = height;
    info.frameRate = fps;
    info.audioTrackCount = audio;
    return info;
}

VideoOutput video(VideoQuality quality = K::high, VideoDimension dimension = VideoDimension::same,
                  VideoFormat format = VideoFormat::same) {
    VideoOutput options;
    options.videoQuality = quality;
    options.videoDimension = dimension;
    options.videoFormat = format;
    // With this set, a trimmed clip that may have sound gets an atrim chain next to its trim
    // chain. soundUnknown() clears it again, and then only the picture is filtered.
    options.hasAudio = true;
    return options;
}

VideoOutput trimmed(VideoOutput options, double start, double end) {
    options.startTime = MediaTime::fromSeconds(start);
    options.endTime = MediaTime::fromSeconds(end);
    return options;
}

VideoOutput withoutSound(VideoOutput options) {
    options.removeAudio = true;
    return options;
}

// Differs from withoutSound() in the expected command: clearing hasAudio adds no argument, while
// removing sound puts -an between the quality and the pixel format.
VideoOutput soundUnknown(VideoOutput options) {
    options.hasAudio = false;
    return options;
}

VideoCommand::Settings settings(Codec codec = Codec::libx264,
                                TargetVideoFPS fps = TargetVideoFPS::same, bool hw = false) {
    // The braces fill the members in their declared order: program, hardware flag, codec, rate.
    // The parameters above come in another order, so that callers can leave out the rarer ones.
    return {u"/usr/bin/ffmpeg"_s, hw, codec, fps};
}

// Lets an expected list be written as one line of text. IN and OUT are replaced only after the
// text is cut at its spaces, so "-y -i IN" becomes three items, the last of them a whole path with
// its space. Any other argument holding a space has to be added to the list separately.
QStringList split(const QString& text) {
    QStringList list = text.split(u' ', Qt::SkipEmptyParts);
    for (QString& item : list) {
        if (item == u"IN")
            item = in;
        else if (item == u"OUT")
            item = out;
    }
    return list;
}

// trim and atrim leave the old timestamps in place, so setpts and asetpts subtract the first one:
// the cut from 1.5 to 4.0 then runs from 0 to 2.5. The labels [v] and [a] are what the later -map
// arguments refer to.
const QString trimGraph1 = u"[0:v]trim=start=1.5:end=4.0,setpts=PTS-STARTPTS[v];"
                           u"[0:a]atrim=start=1.5:end=4.0,asetpts=PTS-STARTPTS[a]"_s;

} // namespace

TEST(VideoCommand, ArgumentListsArgumentByArgument) {
    // Only the height is fixed; the width follows from the aspect ratio and is rounded down to an
    // even number, which yuv420p needs. For a 1921x1080 source, oh*a is 1921, half of it is 960.5,
    // cut to 960 and doubled to 1920.
    const QString scale1080 = u"scale='trunc(oh*a/2)*2:1080'"_s;
    const QString scale720 = u"scale='trunc(oh*a/2)*2:720'"_s;
    // Sound decides the shape of a trimmed command. With one track, or a count that could not be
    // read, the graph uses [0:a]; two tracks need an atrim chain and a -map each; with none, or
    // none wanted, a plain -vf is enough. Filtered sound cannot be stream-copied, so the trimmed
    // rows have no -c:a copy, and the trimmed WebM asks for libopus.
    const struct Case {
        const char* name;
        QString input;
        VideoOutput options;
        MediaInfo facts;
        VideoCommand::Settings settings;
        // Compared item by item, so order counts: -hwaccel has to come before -i to apply to the
        // input. In the VP9 rows -b:v 0 stands beside -crf because libvpx-vp9 treats the value as
        // pure constant quality only with a bitrate of zero.
        QStringList expected;
    } cases[] = {
        {"defaults keep size, copy every stream", in, video(), facts(640, 360), settings(),
         split(u"-y -i IN -c:v libx264 -crf 17 -c:a copy -map 0 -pix_fmt yuv420p OUT"_s)},
        {"the complete example", in, video(K::high, VideoDimension::fullHD), facts(3840, 2160, 60),
         settings(Codec::libx265, TargetVideoFPS::thirdty, true),
         QStringList{u"-hwaccel"_s, u"auto"_s, u"-y"_s, u"-i"_s, in, u"-filter:v"_s, scale1080} +
             split(u"-r 30 -c:v libx265 -crf 17 -c:a copy -map 0 -tag:v hvc1 OUT"_s)},
        {"sound removed", in, withoutSound(video(K::good)), facts(640, 360), settings(),
         split(u"-y -i IN -c:v libx264 -crf 23 -an -pix_fmt yuv420p OUT"_s)},
        {"custom quality", in, video(VideoQuality::custom(28)), facts(640, 360), settings(),
         split(u"-y -i IN -c:v libx264 -crf 28 -c:a copy -map 0 -pix_fmt yuv420p OUT"_s)},
        {"portrait over full HD", in, video(K::medium, VideoDimension::fullHD), facts(1080, 1920),
         settings(),
         QStringList{u"-y"_s, u"-i"_s, in, u"-filter:v"_s, scale1080} +
             split(u"-c:v libx264 -crf 27 -c:a copy -map 0 -pix_fmt yuv420p OUT"_s)},
        {"HD on full HD", in, video(K::high, VideoDimension::HD), facts(1920, 1080), settings(),
         QStringList{u"-y"_s, u"-i"_s, in, u"-filter:v"_s, scale720} +
             split(u"-c:v libx264 -crf 17 -c:a copy -map 0 -pix_fmt yuv420p OUT"_s)},
        {"size unknown: no filter", in, video(K::high, VideoDimension::HD), MediaInfo{},
         settings(Codec::libx264, TargetVideoFPS::fifteen),
         split(u"-y -i IN -c:v libx264 -crf 17 -c:a copy -map 0 -pix_fmt yuv420p OUT"_s)},
        {"trim, one sound track", in, trimmed(video(), 1.5, 4), facts(640, 360), settings(),
         QStringList{u"-y"_s, u"-i"_s, in, u"-filter_complex"_s, trimGraph1} +
             split(u"-map [v] -map [a] -c:v libx264 -crf 17 -pix_fmt yuv420p OUT"_s)},
        {"trim, sound count unreadable", in, trimmed(video(), 1.5, 4), MediaInfo{}, settings(),
         QStringList{u"-y"_s, u"-i"_s, in, u"-filter_complex"_s, trimGraph1} +
             split(u"-map [v] -map [a] -c:v libx264 -crf 17 -pix_fmt yuv420p OUT"_s)},
        {"trim, two sound tracks", in, trimmed(video(), 1.5, 4), facts(640, 360, 30, 2), settings(),
         QStringList{u"-y"_s, u"-i"_s, in, u"-filter_complex"_s,
                     u"[0:v]trim=start=1.5:end=4.0,setpts=PTS-STARTPTS[v];"
                     u"[0:a:0]atrim=start=1.5:end=4.0,asetpts=PTS-STARTPTS[a0];"
                     u"[0:a:1]atrim=start=1.5:end=4.0,asetpts=PTS-STARTPTS[a1]"_s} +
             split(u"-map [v] -map [a0] -map [a1] -c:v libx264 -crf 17 -pix_fmt yuv420p OUT"_s)},
        {"trim, no sound asked for", in, trimmed(soundUnknown(video()), 0.04, 3.5), facts(640, 360),
         settings(),
         QStringList{u"-y"_s, u"-i"_s, in, u"-vf"_s,
                     u"trim=start=0.04:end=3.5,setpts=PTS-STARTPTS"_s} +
             split(u"-c:v libx264 -crf 17 -pix_fmt yuv420p OUT"_s)},
        {"trim, sound removed", in, trimmed(withoutSound(video()), 1.5, 4), facts(640, 360),
         settings(),
         QStringList{u"-y"_s, u"-i"_s, in, u"-vf"_s,
                     u"trim=start=1.5:end=4.0,setpts=PTS-STARTPTS"_s} +
             split(u"-c:v libx264 -crf 17 -an -pix_fmt yuv420p OUT"_s)},
        {"trim of a file without sound", in, trimmed(video(), 1.5, 4), facts(640, 360, 30, 0),
         settings(),
         QStringList{u"-y"_s, u"-i"_s, in, u"-vf"_s,
                     u"trim=start=1.5:end=4.0,setpts=PTS-STARTPTS"_s} +
             split(u"-c:v libx264 -crf 17 -pix_fmt yuv420p OUT"_s)},
        {"trim and scale share the filter", in,
         trimmed(video(K::high, VideoDimension::fullHD), 1.5, 4), facts(3840, 2160), settings(),
         QStringList{u"-y"_s, u"-i"_s, in, u"-filter_complex"_s,
                     u"[0:v]trim=start=1.5:end=4.0,setpts=PTS-STARTPTS,"_s + scale1080 +
                         u"[v];[0:a]atrim=start=1.5:end=4.0,asetpts=PTS-STARTPTS[a]"_s} +
             split(u"-map [v] -map [a] -c:v libx264 -crf 17 -pix_fmt yuv420p OUT"_s)},
        {"WebM input in any letter case, mp4 result", u"/v/clip.WebM"_s,
         withoutSound(video(K::acceptable, VideoDimension::same, VideoFormat::mp4)),
         facts(640, 360, 60), settings(Codec::libx265, TargetVideoFPS::thirdty),
         QStringList{u"-y"_s, u"-i"_s, u"/v/clip.WebM"_s} +
             split(u"-c:v libvpx-vp9 -b:v 0 -crf 30 -c:a copy OUT"_s)},
        {"WebM result from another container encodes its sound", in,
         video(K::good, VideoDimension::HD, VideoFormat::webm), facts(1920, 1080), settings(),
         QStringList{u"-y"_s, u"-i"_s, in, u"-filter:v"_s, scale720} +
             split(u"-c:v libvpx-vp9 -b:v 0 -crf 23 -c:a libopus OUT"_s)},
        {"trimmed WebM keeps its filtered sound by encoding it", u"/v/a.webm"_s,
         trimmed(video(K::good), 1.5, 4), facts(640, 360), settings(),
         QStringList{u"-y"_s, u"-i"_s, u"/v/a.webm"_s, u"-filter_complex"_s, trimGraph1} +
             split(u"-map [v] -map [a] -c:v libvpx-vp9 -b:v 0 -crf 23 -c:a libopus OUT"_s)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(VideoCommand::arguments(c.input, out, c.options, c.facts, c.settings), c.expected)
            << c.name;
    }
}

// The cap is an upper limit. A source of 29.97 under a cap of 24 gets -r 24, but 24 under a cap of
// 24 or 30 gets no -r, since raising the rate would only repeat frames.
TEST(VideoCommand, FrameRateCapOnlyLowersTheRate) {
    const struct {
        double fps;
        TargetVideoFPS cap;
        std::optional<const char*> expected;
    } cases[] = {
        {24, TargetVideoFPS::thirdty, std::nullopt}, {24, TargetVideoFPS::twentyFour, std::nullopt},
        {29.97, TargetVideoFPS::twentyFour, "24"},   {60, TargetVideoFPS::sixty, std::nullopt},
        {120, TargetVideoFPS::sixty, "60"},          {30, TargetVideoFPS::fifteen, "15"},
        {240, TargetVideoFPS::same, std::nullopt},
    };
    for (const auto& c : cases) {
        const QStringList args = VideoCommand::arguments(in, out, video(), facts(640, 360, c.fps),
                                                         settings(Codec::libx264, c.cap));
        const qsizetype r = args.indexOf(u"-r"_s);
        if (c.expected) {
            // This must stop the test: with r at -1 the next two checks would read items 0 and 1
            // instead of what follows -r.
            ASSERT_GE(r, 0) << c.fps;
            EXPECT_EQ(args.at(r + 1), QString::fromLatin1(*c.expected));
            EXPECT_EQ(args.at(r + 2), u"-c:v"_s);
        } else {
            EXPECT_EQ(r, -1) << c.fps << " " << rawValue(c.cap).toStdString();
        }
    }
    // Without a known rate there is nothing to compare the cap with, so even the lowest cap used
    // here adds no -r.
    MediaInfo unknownRate = facts(640, 360);
    unknownRate.frameRate.reset();
    EXPECT_FALSE(VideoCommand::arguments(in, out, video(), unknownRate,
                                         settings(Codec::libx264, TargetVideoFPS::fifteen))
                     .contains(u"-r"_s));
}

// No value means the picture is left alone, so small clips are not enlarged: 640x360 stays as it
// is under fullHD. Either side can trigger scaling, as 1921x1080 shows with one column too many.
// Under ultraHD, 4096x2160 still passes although it is wider than 3840.
TEST(VideoCommand, ScaleRuleByDimension) {
    const struct {
        VideoDimension dimension;
        int width, height;
        std::optional<int> expected;
    } cases[] = {
        {VideoDimension::same, 7680, 4320, std::nullopt},
        {VideoDimension::fullHD, 1920, 1080, std::nullopt},
        {VideoDimension::fullHD, 1080, 1920, 1080},
        {VideoDimension::fullHD, 1921, 1080, 1080},
        {VideoDimension::fullHD, 640, 360, std::nullopt},
        {VideoDimension::HD, 1280, 720, std::nullopt},
        {VideoDimension::HD, 720, 1280, 720},
        {VideoDimension::HD, 1920, 1080, 720},
        {VideoDimension::ultraHD, 1920, 1080, std::nullopt},
        {VideoDimension::ultraHD, 3840, 2160, std::nullopt},
        {VideoDimension::ultraHD, 4096, 2160, std::nullopt},
        {VideoDimension::ultraHD, 2560, 1440, std::nullopt},
        {VideoDimension::ultraHD, 7680, 4320, 2160},
        {VideoDimension::ultraHD, 2160, 3840, 2160},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VideoCommand::scaledHeight(c.dimension, c.width, c.height), c.expected)
            << rawValue(c.dimension).toStdString() << " " << c.width << "x" << c.height;
    EXPECT_EQ(VideoCommand::scaleFilter(2160), u"scale='trunc(oh*a/2)*2:2160'"_s);
}

// Each time is a value over a timescale, so 24 over 600 is 0.04. The text is the shortest decimal
// that reads back as the same double, with ".0" added to whole numbers and no exponent for small
// ones: 0.00001, not 1e-05. A timescale of zero gives "0.0" rather than a division result.
TEST(VideoCommand, TimesAreShortestDecimalsWithAFraction) {
    const struct {
        MediaTime time;
        const char* expected;
    } cases[] = {
        {{12, 1}, "12.0"},
        {{7, 2}, "3.5"},
        {{24, 600}, "0.04"},
        {{0, 600}, "0.0"},
        {{1, 3}, "0.3333333333333333"},
        {{1, 100000}, "0.00001"},
        {{123456789, 1}, "123456789.0"},
        {{5, 0}, "0.0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VideoCommand::timeText(c.time.seconds()), QString::fromLatin1(c.expected));
}

// The last part of the path is compared without regard to letter case and as a whole, so "FFmpeg"
// passes and "ffmpeg.sh" does not. A refused path only adds a message; program and arguments are
// still filled in, so the caller can run the command and report the setting afterwards.
TEST(VideoCommand, ToolLocationMustEndInFfmpegButIsUsedAnyway) {
    const struct {
        QString path;
        bool accepted;
    } cases[] = {
        {u"/usr/bin/ffmpeg"_s, true},         {u"/Opt/Tools/FFmpeg"_s, true},
        {u"/home/u/.ovalith/ffmpeg"_s, true}, {u"/usr/bin/ffprobe"_s, false},
        {u"/usr/bin/ffmpeg.sh"_s, false},     {u""_s, false},
    };
    for (const auto& c : cases) {
        const VideoCommand::Settings s{c.path, false, Codec::libx264, TargetVideoFPS::same};
        const BuiltCommand command = VideoCommand::build(in, out, video(), facts(64, 48), s);
        EXPECT_EQ(command.program, c.path);
        EXPECT_FALSE(command.arguments.isEmpty());
        if (c.accepted) {
            EXPECT_FALSE(command.message) << c.path.toStdString();
        } else {
            EXPECT_EQ(command.message, u"FFmpeg setting is not correct"_s) << c.path.toStdString();
        }
    }
}

TEST(VideoCommand, BuildFromAJobReadsPreferencesProbesTheFileAndPrintsTheLine) {
    const QString input = VideoFixtures::clip(TestEnvironment::path(u"clip one.mp4"_s),
                                              VideoFixtures::Clip{320, 240, u"50"_s, 0.2, 1});
    const QString ffmpeg = QStandardPaths::findExecutable(u"ffmpeg"_s);
    // This form of build() is given no settings, so the preferences have to be written before the
    // call.
    prefs::runner::ffmpegPath.write(ffmpeg);
    prefs::runner::hardwareAccelerationEnabled.write(true);
    prefs::encodingCodec.write(Codec::libx265);
    prefs::targetVideoFPS.write(TargetVideoFPS::twentyFour);

    Job job(QUrl::fromLocalFile(input), video(K::good, VideoDimension::HD), OutputFolder::same, {},
            {}, false);
    // The capture encloses just the build() call, so that nothing printed while the clip or the
    // job is made ends up in the compared text.
    testing::internal::CaptureStdout();
    const BuiltCommand command = VideoCommand::build(job);
    const std::string printed = testing::internal::GetCapturedStdout();

    const QString output = job.outputFileURL().toLocalFile();
    EXPECT_EQ(command.program, ffmpeg);
    EXPECT_FALSE(command.message);
    // The 320x240 clip is below HD, hence no scale filter, and its 50 frames per second are cut to
    // 24. libx265 brings the hvc1 tag and, unlike the libx264 rows, no -pix_fmt.
    EXPECT_EQ(command.arguments,
              (QStringList{u"-hwaccel"_s, u"auto"_s, u"-y"_s, u"-i"_s, input, u"-r"_s, u"24"_s,
                           u"-c:v"_s, u"libx265"_s, u"-crf"_s, u"23"_s, u"-c:a"_s, u"copy"_s,
                           u"-map"_s, u"0"_s, u"-tag:v"_s, u"hvc1"_s, output}));
    // The printed line holds the arguments without the program, separated by single spaces and
    // ended by a newline.
    EXPECT_EQ(QString::fromStdString(printed),
              u"\U0001F602 "_s + command.arguments.join(u' ') + u'\n');
}
