/*
 * Checks the exact ffmpeg argument lists that VideoCommand derives from an output choice, probed
 * facts about the input, and settings. Small builders shape those three inputs and wrap one
 * another, so that a table row reads as one nested expression. Whole lists are compared, which
 * makes the order of arguments part of the contract, not just their presence. The tables use paths
 * as plain text with hand-made facts, while one test near the end probes a real generated clip and
 * takes its settings from the stored preferences.
 */
#include "commands/VideoCommand.h"

#include "commands/Diagnostics.h"
#include "settings/Preferences.h"
#include "support/TestEnvironment.h"
#include "support/VideoFixtures.h"

#include <QStandardPaths>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using K = VideoQuality::Kind;

namespace {

// Both names contain a space, so a path that was ever joined and split again would show up as an
// extra argument.
const QString in = u"/videos/in put.mov"_s;
const QString out = u"/videos/out put.mov"_s;
// Paths reach ffmpeg as "file:" URLs, so a name is never a pattern, an address or an option.
const QString fin = u"file:"_s + in;

// Sets a track count but leaves the stream list empty. Rows that use this alone expect every
// stream to be copied with "-c:a copy -map 0", because nothing is known that would have to be
// converted or dropped.
MediaInfo facts(int width, int height, double fps = 30, int audio = 1) {
    MediaInfo info;
    info.readable = true;
    info.width = width;
    info.height = height;
    info.frameRate = fps;
    info.audioTrackCount = audio;
    return info;
}

// Rotation is kept beside the stored size and does not swap it. A 1920x1080 picture turned by 90
// is therefore expected to scale like a portrait one, to a width of 720.
MediaInfo turned(MediaInfo info, int rotation) {
    info.rotation = rotation;
    return info;
}

// Facts with the streams listed, each as "kind:codec" ("v:h264", "a:pcm_s16le", "s:subrip",
// "d:none", "p:mjpeg" for a cover picture).
MediaInfo withStreams(MediaInfo info, const QStringList& streams) {
    using S = MediaStream;
    // facts() has already put a count of 1 here, so it restarts from zero and the listed "a:"
    // entries alone decide it.
    info.audioTrackCount = 0;
    for (const QString& text : streams) {
        MediaStream stream;
        // An entry needs at least its letter and colon: the kind is read at index 0 and the codec
        // from index 2 on, so "a:aac" gives 'a' and "aac".
        const QChar kind = text.at(0);
        stream.codec = text.mid(2);
        // Both 'v' and 'p' fall through to video, as would an unknown letter. A cover picture
        // differs from a real video track by the attachedPicture flag alone.
        stream.kind = kind == u'a'   ? S::Kind::audio
                      : kind == u's' ? S::Kind::subtitle
                      : kind == u'd' ? S::Kind::data
                      : kind == u't' ? S::Kind::attachment
                                     : S::Kind::video;
        stream.attachedPicture = kind == u'p';
        // Bitmap subtitles such as hdmv_pgs_subtitle stay false here. That flag separates the
        // subtitles an MP4 result converts to mov_text from those it leaves out.
        stream.textSubtitle =
            kind == u's' &&
            (stream.codec == u"subrip" || stream.codec == u"ass" || stream.codec == u"mov_text");
        // The comparison adds 1 for a sound track and 0 for anything else, which keeps the count
        // equal to the number of audio streams in the list.
        info.audioTrackCount += kind == u'a';
        info.streams.push_back(stream);
    }
    return info;
}

// The quality shows up in the expected lists as the -crf value: high gives 17, good 23, medium 27,
// acceptable 30, and custom(28) gives 28 itself. Sound is present by default, so a row without it
// has to say so through one of the wrappers below.
VideoOutput video(VideoQuality quality = K::high, VideoDimension dimension = VideoDimension::same,
                  VideoFormat format = VideoFormat::same) {
    VideoOutput options;
    options.videoQuality = quality;
    options.videoDimension = dimension;
    options.videoFormat = format;
    options.hasAudio = true;
    return options;
}

// Sets both points, which the trim filters need. The times come back as decimal text, so 1.5 and 4
// appear as "start=1.5:end=4.0".
VideoOutput trimmed(VideoOutput options, double start, double end) {
    options.startTime = MediaTime::fromSeconds(start);
    options.endTime = MediaTime::fromSeconds(end);
    return options;
}

// Leaves hasAudio true, so the rows show that removal wins over existing sound. It must produce an
// explicit "-an", also when the video is trimmed.
VideoOutput withoutSound(VideoOutput options) {
    options.removeAudio = true;
    return options;
}

// Unlike withoutSound(), this asks for no removal. A trim then filters the picture alone through
// "-vf", and no "-an" is expected.
VideoOutput soundUnknown(VideoOutput options) {
    options.hasAudio = false;
    return options;
}

// The parameters are ordered by how often rows change them, while the braces follow the member
// order of Settings: path, hardware flag, codec, frame rate. Keep the two orders apart when adding
// a field.
VideoCommand::Settings settings(Codec codec = Codec::libx264,
                                TargetVideoFPS fps = TargetVideoFPS::same, bool hw = false) {
    return {u"/usr/bin/ffmpeg"_s, hw, codec, fps};
}

// The paths are put in after splitting because they contain spaces. Just the exact words IN and
// OUT are replaced. "OUT.mp4" passes through untouched and is resolved in the loop of the argument
// test. An argument with a space of its own cannot be written this way and has to be added as a
// separate list item.
QStringList split(const QString& text) {
    QStringList list = text.split(u' ', Qt::SkipEmptyParts);
    for (QString& item : list) {
        if (item == u"IN")
            item = fin;
        else if (item == u"OUT")
            item = u"file:"_s + out;
    }
    return list;
}

// The graph for a single sound track, which is addressed as [0:a] and labelled [a]. Two tracks use
// [0:a:0] and [0:a:1] with the labels [a0] and [a1]. The trim filters keep the original
// timestamps, so setpts and asetpts move them back to zero; without that the result would start
// with a gap of 1.5 seconds.
const QString trimGraph1 = u"[0:v]trim=start=1.5:end=4.0,setpts=PTS-STARTPTS[v];"
                           u"[0:a]atrim=start=1.5:end=4.0,asetpts=PTS-STARTPTS[a]"_s;

} // namespace

// Each row is one full command. When all streams fit the container, "-map 0" takes them together.
// As soon as one has to go, the kept ones are mapped by index: in the MP4 row with seven streams,
// 0:0 to 0:3 stay, while the bitmap subtitles, the data track and the cover are left out. Sound
// tracks with different fates then get a codec each, "-c:a:0 copy" for AAC and "-c:a:1 aac" for
// Vorbis.
TEST(VideoCommand, ArgumentListsArgumentByArgument) {
    // The height is fixed and the width follows from the aspect ratio, halved, truncated and
    // doubled so that it is even. For 3840x2160 that is 1080 * 16/9 / 2 = 960, doubled to 1920.
    const QString scale1080 = u"scale='trunc(oh*a/2)*2:1080'"_s;
    const QString scale720 = u"scale='trunc(oh*a/2)*2:720'"_s;
    // The name is printed when a row fails and is the quickest way to find it, so it should stay
    // unique.
    const struct Case {
        const char* name;
        // The rows that keep a WebM a WebM leave the format at "same" and have .webm names on both
        // sides. Those that ask for WebM explicitly write to the .mov name, so there the choice
        // can come from the option alone.
        QString input;
        // A trim sends streams through filters, and filtered streams cannot be copied. That is why
        // trimmed rows with sound have no "-c:a copy" and map the filter labels instead of "-map
        // 0". For WebM the sound codec is named as libopus.
        VideoOutput options;
        // A default MediaInfo{} stands for a file that could not be probed. Size and frame rate
        // are then unknown, so neither a scale filter nor "-r" is expected, yet a trim still
        // assumes one sound track. A count of zero is different: it is known, and the trim leaves
        // sound out.
        MediaInfo facts;
        // The codec brings its own companions. The libx264 rows end with "-pix_fmt yuv420p", the
        // libx265 rows with "-tag:v hvc1". A WebM result ignores the codec setting, uses
        // libvpx-vp9 and adds "-b:v 0", which makes -crf a pure quality target instead of one
        // limited by a bit rate.
        VideoCommand::Settings settings;
        // Compared element by element, so a filter with its commas and quotes must be one item of
        // the list.
        QStringList expected;
    } cases[] = {
        {"defaults keep size, copy every stream", in, video(), facts(640, 360), settings(),
         split(u"-y -i IN -c:v libx264 -crf 17 -c:a copy -map 0 -pix_fmt yuv420p OUT"_s)},
        {"the complete example", in, video(K::high, VideoDimension::fullHD), facts(3840, 2160, 60),
         settings(Codec::libx265, TargetVideoFPS::thirdty, true),
         QStringList{u"-hwaccel"_s, u"auto"_s, u"-y"_s, u"-i"_s, fin, u"-filter:v"_s, scale1080} +
             split(u"-r 30 -c:v libx265 -crf 17 -c:a copy -map 0 -tag:v hvc1 OUT"_s)},
        {"sound removed", in, withoutSound(video(K::good)), facts(640, 360), settings(),
         split(u"-y -i IN -c:v libx264 -crf 23 -an -pix_fmt yuv420p OUT"_s)},
        {"custom quality", in, video(VideoQuality::custom(28)), facts(640, 360), settings(),
         split(u"-y -i IN -c:v libx264 -crf 28 -c:a copy -map 0 -pix_fmt yuv420p OUT"_s)},
        // The resolution names the short side: a portrait video keeps its orientation.
        {"portrait full HD stays full HD", in, video(K::medium, VideoDimension::fullHD),
         facts(1080, 1920), settings(),
         split(u"-y -i IN -c:v libx264 -crf 27 -c:a copy -map 0 -pix_fmt yuv420p OUT"_s)},
        {"portrait full HD made HD", in, video(K::medium, VideoDimension::HD), facts(1080, 1920),
         settings(),
         QStringList{u"-y"_s, u"-i"_s, fin, u"-filter:v"_s, u"scale='720:trunc(ow/a/2)*2'"_s} +
             split(u"-c:v libx264 -crf 27 -c:a copy -map 0 -pix_fmt yuv420p OUT"_s)},
        {"stored level, shown upright", in, video(K::medium, VideoDimension::HD),
         turned(facts(1920, 1080), 90), settings(),
         QStringList{u"-y"_s, u"-i"_s, fin, u"-filter:v"_s, u"scale='720:trunc(ow/a/2)*2'"_s} +
             split(u"-c:v libx264 -crf 27 -c:a copy -map 0 -pix_fmt yuv420p OUT"_s)},
        {"odd sides are made even for 4:2:0", in, video(K::high), facts(101, 57), settings(),
         QStringList{u"-y"_s, u"-i"_s, fin, u"-filter:v"_s, u"crop=trunc(iw/2)*2:trunc(ih/2)*2"_s} +
             split(u"-c:v libx264 -crf 17 -c:a copy -map 0 -pix_fmt yuv420p OUT"_s)},
        {"odd sides in WebM stay", in, video(K::high, VideoDimension::same, VideoFormat::webm),
         facts(101, 57), settings(),
         split(u"-y -i IN -c:v libvpx-vp9 -b:v 0 -crf 17 -c:a libopus OUT"_s)},
        // Streams the container cannot hold as they are: sound encoded to AAC, text subtitles
        // converted, the rest left out.
        {"PCM sound into MP4", in, video(K::high, VideoDimension::same, VideoFormat::mp4),
         withStreams(facts(64, 48), {u"v:h264"_s, u"a:pcm_s16le"_s}), settings(),
         split(u"-y -i IN -c:v libx264 -crf 17 -c:a aac -map 0 -pix_fmt yuv420p OUT.mp4"_s)},
        {"PCM sound stays in MOV", in, video(K::high),
         withStreams(facts(64, 48), {u"v:h264"_s, u"a:pcm_s16le"_s}), settings(),
         split(u"-y -i IN -c:v libx264 -crf 17 -c:a copy -map 0 -pix_fmt yuv420p OUT"_s)},
        {"subtitles and a timecode track into MP4", in,
         video(K::high, VideoDimension::same, VideoFormat::mp4),
         withStreams(facts(64, 48), {u"v:h264"_s, u"a:aac"_s, u"a:vorbis"_s, u"s:subrip"_s,
                                     u"s:hdmv_pgs_subtitle"_s, u"d:none"_s, u"p:mjpeg"_s}),
         settings(),
         split(u"-y -i IN -c:v libx264 -crf 17 -c:a:0 copy -c:a:1 aac -c:s mov_text "
               u"-map 0:0 -map 0:1 -map 0:2 -map 0:3 -pix_fmt yuv420p OUT.mp4"_s)},
        {"Matroska keeps subtitles and fonts", in, video(K::high),
         withStreams(facts(64, 48), {u"v:h264"_s, u"a:vorbis"_s, u"s:ass"_s, u"t:ttf"_s}),
         settings(),
         split(u"-y -i IN -c:v libx264 -crf 17 -c:a copy -c:s copy -map 0 -pix_fmt yuv420p "
               u"OUT.mkv"_s)},
        {"HD on full HD", in, video(K::high, VideoDimension::HD), facts(1920, 1080), settings(),
         QStringList{u"-y"_s, u"-i"_s, fin, u"-filter:v"_s, scale720} +
             split(u"-c:v libx264 -crf 17 -c:a copy -map 0 -pix_fmt yuv420p OUT"_s)},
        {"size unknown: no filter", in, video(K::high, VideoDimension::HD), MediaInfo{},
         settings(Codec::libx264, TargetVideoFPS::fifteen),
         split(u"-y -i IN -c:v libx264 -crf 17 -c:a copy -map 0 -pix_fmt yuv420p OUT"_s)},
        {"trim, one sound track", in, trimmed(video(), 1.5, 4), facts(640, 360), settings(),
         QStringList{u"-y"_s, u"-i"_s, fin, u"-filter_complex"_s, trimGraph1} +
             split(u"-map [v] -map [a] -c:v libx264 -crf 17 -pix_fmt yuv420p OUT"_s)},
        {"trim, sound count unreadable", in, trimmed(video(), 1.5, 4), MediaInfo{}, settings(),
         QStringList{u"-y"_s, u"-i"_s, fin, u"-filter_complex"_s, trimGraph1} +
             split(u"-map [v] -map [a] -c:v libx264 -crf 17 -pix_fmt yuv420p OUT"_s)},
        {"trim, two sound tracks", in, trimmed(video(), 1.5, 4), facts(640, 360, 30, 2), settings(),
         QStringList{u"-y"_s, u"-i"_s, fin, u"-filter_complex"_s,
                     u"[0:v]trim=start=1.5:end=4.0,setpts=PTS-STARTPTS[v];"
                     u"[0:a:0]atrim=start=1.5:end=4.0,asetpts=PTS-STARTPTS[a0];"
                     u"[0:a:1]atrim=start=1.5:end=4.0,asetpts=PTS-STARTPTS[a1]"_s} +
             split(u"-map [v] -map [a0] -map [a1] -c:v libx264 -crf 17 -pix_fmt yuv420p OUT"_s)},
        {"trim, no sound asked for", in, trimmed(soundUnknown(video()), 0.04, 3.5), facts(640, 360),
         settings(),
         QStringList{u"-y"_s, u"-i"_s, fin, u"-vf"_s,
                     u"trim=start=0.04:end=3.5,setpts=PTS-STARTPTS"_s} +
             split(u"-c:v libx264 -crf 17 -pix_fmt yuv420p OUT"_s)},
        {"trim, sound removed", in, trimmed(withoutSound(video()), 1.5, 4), facts(640, 360),
         settings(),
         QStringList{u"-y"_s, u"-i"_s, fin, u"-vf"_s,
                     u"trim=start=1.5:end=4.0,setpts=PTS-STARTPTS"_s} +
             split(u"-c:v libx264 -crf 17 -an -pix_fmt yuv420p OUT"_s)},
        {"trim of a file without sound", in, trimmed(video(), 1.5, 4), facts(640, 360, 30, 0),
         settings(),
         QStringList{u"-y"_s, u"-i"_s, fin, u"-vf"_s,
                     u"trim=start=1.5:end=4.0,setpts=PTS-STARTPTS"_s} +
             split(u"-c:v libx264 -crf 17 -pix_fmt yuv420p OUT"_s)},
        {"trim and scale share the filter", in,
         trimmed(video(K::high, VideoDimension::fullHD), 1.5, 4), facts(3840, 2160), settings(),
         QStringList{u"-y"_s, u"-i"_s, fin, u"-filter_complex"_s,
                     u"[0:v]trim=start=1.5:end=4.0,setpts=PTS-STARTPTS,"_s + scale1080 +
                         u"[v];[0:a]atrim=start=1.5:end=4.0,asetpts=PTS-STARTPTS[a]"_s} +
             split(u"-map [v] -map [a] -c:v libx264 -crf 17 -pix_fmt yuv420p OUT"_s)},
        // An MP4 result is H.264 or HEVC with MP4's sound, whatever the input was.
        {"WebM input in any letter case, mp4 result", u"/v/clip.WebM"_s,
         withoutSound(video(K::acceptable, VideoDimension::same, VideoFormat::mp4)),
         facts(640, 360, 60), settings(Codec::libx265, TargetVideoFPS::thirdty),
         QStringList{u"-y"_s, u"-i"_s, u"file:/v/clip.WebM"_s} +
             split(u"-r 30 -c:v libx265 -crf 30 -an -tag:v hvc1 OUT.mp4"_s)},
        {"WebM sound into MP4", u"/v/clip.webm"_s,
         video(K::good, VideoDimension::same, VideoFormat::mp4),
         withStreams(facts(640, 360), {u"v:vp9"_s, u"a:opus"_s}), settings(),
         QStringList{u"-y"_s, u"-i"_s, u"file:/v/clip.webm"_s} +
             split(u"-c:v libx264 -crf 23 -c:a aac -map 0 -pix_fmt yuv420p OUT.mp4"_s)},
        {"WebM kept WebM", u"/v/clip.webm"_s, video(K::good),
         withStreams(facts(640, 360), {u"v:vp9"_s, u"a:opus"_s}), settings(),
         QStringList{u"-y"_s, u"-i"_s, u"file:/v/clip.webm"_s} +
             split(u"-c:v libvpx-vp9 -b:v 0 -crf 23 -c:a copy OUT.webm"_s)},
        {"WebM result from another container encodes its sound", in,
         video(K::good, VideoDimension::HD, VideoFormat::webm), facts(1920, 1080), settings(),
         QStringList{u"-y"_s, u"-i"_s, fin, u"-filter:v"_s, scale720} +
             split(u"-c:v libvpx-vp9 -b:v 0 -crf 23 -c:a libopus OUT"_s)},
        {"a WebM result keeps every sound track", in,
         video(K::good, VideoDimension::same, VideoFormat::webm),
         withStreams(facts(640, 360), {u"v:h264"_s, u"a:aac"_s, u"a:ac3"_s}), settings(),
         QStringList{u"-y"_s, u"-i"_s, fin} +
             split(u"-map 0:V:0 -map 0:a? -c:v libvpx-vp9 -b:v 0 -crf 23 -c:a libopus OUT"_s)},
        {"a cover image is never taken for a WebM's picture", in,
         video(K::good, VideoDimension::same, VideoFormat::webm),
         withStreams(facts(640, 360), {u"p:mjpeg"_s, u"v:h264"_s, u"a:aac"_s}), settings(),
         QStringList{u"-y"_s, u"-i"_s, fin} +
             split(u"-map 0:V:0 -map 0:a? -c:v libvpx-vp9 -b:v 0 -crf 23 -c:a libopus OUT"_s)},
        {"a WebM result without sound when asked", in,
         withoutSound(video(K::good, VideoDimension::same, VideoFormat::webm)),
         withStreams(facts(640, 360), {u"v:h264"_s, u"a:aac"_s, u"a:ac3"_s}), settings(),
         QStringList{u"-y"_s, u"-i"_s, fin} + split(u"-c:v libvpx-vp9 -b:v 0 -crf 23 -an OUT"_s)},
        {"trimmed WebM keeps its filtered sound by encoding it", u"/v/a.webm"_s,
         trimmed(video(K::good), 1.5, 4), facts(640, 360), settings(),
         QStringList{u"-y"_s, u"-i"_s, u"file:/v/a.webm"_s, u"-filter_complex"_s, trimGraph1} +
             split(u"-map [v] -map [a] -c:v libvpx-vp9 -b:v 0 -crf 23 -c:a libopus OUT.webm"_s)},
    };
    // The output name depends on the row, since the container is partly judged by it: a .mkv name,
    // for example, lets ASS subtitles and attached fonts be copied.
    for (const Case& c : cases) {
        // "OUT.ext" names an output of that container.
        QString output = out;
        // A copy, because the row is const and its last item may have to be replaced by the real
        // output URL.
        QStringList expected = c.expected;
        // split() has already turned a bare OUT into a "file:" URL, so such rows skip this branch
        // and keep the .mov name. For "OUT.mp4", mid(4) leaves "mp4" and the output becomes
        // "/videos/out put.mp4".
        if (expected.last().startsWith(u"OUT."_s)) {
            output = u"/videos/out put."_s + expected.last().mid(4);
            expected.last() = u"file:"_s + output;
        }
        EXPECT_EQ(VideoCommand::arguments(c.input, output, c.options, c.facts, c.settings),
                  expected)
            << c.name;
    }
}

// A cap is written out when the source is faster than it. 29.97 against 24 gives "-r 24", while 60
// against 60 and 24 against 30 give nothing, so a slow video is never filled up with repeated
// frames.
TEST(VideoCommand, FrameRateCapOnlyLowersTheRate) {
    const struct {
        double fps;
        TargetVideoFPS cap;
        // No value means that "-r" must be missing altogether, not that it repeats the source
        // rate.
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
            // This has to stop the test: with r at -1 the next two checks would read items 0 and 1
            // and report misleading differences.
            ASSERT_GE(r, 0) << c.fps;
            EXPECT_EQ(args.at(r + 1), QString::fromLatin1(*c.expected));
            // The position matters to ffmpeg. After the input, "-r" sets the rate of the result;
            // before "-i" it would reinterpret the timing of the source.
            EXPECT_EQ(args.at(r + 2), u"-c:v"_s);
        } else {
            EXPECT_EQ(r, -1) << c.fps << " " << rawValue(c.cap).toStdString();
        }
    }
    // The same 640x360 video at its default 30 fps would get "-r 15". With the rate unset there is
    // nothing to compare the cap with, so it is left out.
    MediaInfo unknownRate = facts(640, 360);
    unknownRate.frameRate.reset();
    EXPECT_FALSE(VideoCommand::arguments(in, out, video(), unknownRate,
                                         settings(Codec::libx264, TargetVideoFPS::fifteen))
                     .contains(u"-r"_s));
}

// Checks the decision apart from the filter text. The result is the new length of the short side,
// or nothing when the picture stays as it is, and swapping width and height must not change it.
// Smaller pictures are not enlarged: 640x360 stays for full HD.
TEST(VideoCommand, ScaleRuleByTheShortSide) {
    const struct {
        VideoDimension dimension;
        int width, height;
        // The short side alone does not decide. 1921x1080 already has a short side of 1080 and is
        // still scaled for full HD, as its long side is one pixel over. 4096x2160, on the other
        // hand, passes as ultra HD unscaled.
        std::optional<int> expected;
    } cases[] = {
        {VideoDimension::same, 7680, 4320, std::nullopt},
        {VideoDimension::fullHD, 1920, 1080, std::nullopt},
        {VideoDimension::fullHD, 1080, 1920, std::nullopt},
        {VideoDimension::fullHD, 1921, 1080, 1080},
        {VideoDimension::fullHD, 1080, 1921, 1080},
        {VideoDimension::fullHD, 2160, 3840, 1080},
        {VideoDimension::fullHD, 640, 360, std::nullopt},
        {VideoDimension::HD, 1280, 720, std::nullopt},
        {VideoDimension::HD, 720, 1280, std::nullopt},
        {VideoDimension::HD, 1920, 1080, 720},
        {VideoDimension::HD, 1080, 1920, 720},
        {VideoDimension::ultraHD, 1920, 1080, std::nullopt},
        {VideoDimension::ultraHD, 3840, 2160, std::nullopt},
        {VideoDimension::ultraHD, 4096, 2160, std::nullopt},
        {VideoDimension::ultraHD, 2560, 1440, std::nullopt},
        {VideoDimension::ultraHD, 7680, 4320, 2160},
        {VideoDimension::ultraHD, 2160, 3840, std::nullopt},
        {VideoDimension::ultraHD, 4320, 7680, 2160},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VideoCommand::scaledShortSide(c.dimension, c.width, c.height), c.expected)
            << rawValue(c.dimension).toStdString() << " " << c.width << "x" << c.height;
    // The flag selects which side is fixed. With false it is the height; with true it is the
    // width, for portrait pictures. A 1080x1920 video made 720 wide gets the height 720 / 0.5625 =
    // 1280, again rounded down to an even number.
    EXPECT_EQ(VideoCommand::scaleFilter(2160, false), u"scale='trunc(oh*a/2)*2:2160'"_s);
    EXPECT_EQ(VideoCommand::scaleFilter(720, true), u"scale='720:trunc(ow/a/2)*2'"_s);
}

// The text goes straight into the trim filters. It keeps a fraction for whole seconds ("12.0"),
// uses no exponent for tiny values ("0.00001" instead of 1e-05), and has as many digits as the
// double needs.
TEST(VideoCommand, TimesAreShortestDecimalsWithAFraction) {
    const struct {
        // Written as value and timescale, so {24, 600} is 24/600 = 0.04 seconds. A timescale of
        // zero must give 0.0, not infinity or a crash.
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

// The check looks at the last path component without regard to letter case: "FFmpeg" passes,
// "ffmpeg.sh" and "ffprobe" do not, and neither does an empty path.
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
        // Filled in directly because settings() always uses the same path.
        const VideoCommand::Settings s{c.path, false, Codec::libx264, TargetVideoFPS::same};
        const BuiltCommand command = VideoCommand::build(in, out, video(), facts(64, 48), s);
        // A rejected path still yields a complete command with that very path as its program. The
        // message is the sole sign of the problem, so a caller that wants to stop has to look at
        // it.
        EXPECT_EQ(command.program, c.path);
        EXPECT_FALSE(command.arguments.isEmpty());
        if (c.accepted) {
            EXPECT_FALSE(command.message) << c.path.toStdString();
        } else {
            EXPECT_EQ(command.message, u"FFmpeg setting is not correct"_s) << c.path.toStdString();
        }
    }
}

// Covers the overload that takes a job, where the facts about the input come from the file itself.
// The clip's small picture and its rate are what the expected list depends on.
TEST(VideoCommand, BuildFromAJobReadsPreferencesProbesTheFileAndWritesTheDiagnosticLine) {
    const QString input = VideoFixtures::clip(TestEnvironment::path(u"clip one.mp4"_s),
                                              VideoFixtures::Clip{320, 240, u"50"_s, 0.2, 1});
    // The search gives an empty string when ffmpeg is not on the PATH. The command would then
    // carry the settings message and the test would fail further down.
    const QString ffmpeg = QStandardPaths::findExecutable(u"ffmpeg"_s);
    // Preferences are shared state and RunSettings::fromPreferences() reads them, so they must be
    // written before either build below.
    prefs::runner::ffmpegPath.write(ffmpeg);
    prefs::runner::hardwareAccelerationEnabled.write(true);
    prefs::encodingCodec.write(Codec::libx265);
    prefs::targetVideoFPS.write(TargetVideoFPS::twentyFour);

    const CommandTarget job{input, TestEnvironment::path(u"clip one_result.mp4"_s),
                            video(K::good, VideoDimension::HD), std::nullopt};
    // Nothing is printed unless a front end asks for the lines.
    testing::internal::CaptureStdout();
    // The result is dropped on purpose, since this first build is about standard output staying
    // empty while no sink is set.
    VideoCommand::build(job, RunSettings::fromPreferences());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

    QStringList lines;
    Diagnostics::setSink([&](const QString& line) { lines.append(line); });
    const BuiltCommand command = VideoCommand::build(job, RunSettings::fromPreferences());
    // The sink refers to a local list, so it has to be removed before the test returns; a later
    // build would otherwise write into a destroyed object.
    Diagnostics::setSink({});

    const QString output = job.output;
    EXPECT_EQ(command.program, ffmpeg);
    EXPECT_FALSE(command.message);
    // HD is asked for, but 320x240 is already smaller and gets no filter. "-r 24" appears because
    // the clip runs faster than the preferred cap, which is known from probing alone.
    EXPECT_EQ(
        command.arguments,
        (QStringList{u"-hwaccel"_s, u"auto"_s, u"-y"_s, u"-i"_s, u"file:"_s + input, u"-r"_s,
                     u"24"_s, u"-c:v"_s, u"libx265"_s, u"-crf"_s, u"23"_s, u"-c:a"_s, u"copy"_s,
                     u"-map"_s, u"0"_s, u"-tag:v"_s, u"hvc1"_s, u"file:"_s + output}));
    // Exactly one line, holding the arguments without the program. The build made before the sink
    // was set must not turn up here afterwards.
    EXPECT_EQ(lines, QStringList{u"\U0001F602 "_s + command.arguments.join(u' ')});
}

// There is one message per kind of loss, not per stream, and they come in a fixed order: extra
// video tracks, cover image, subtitles. The sound is not mentioned, because it is encoded for WebM
// and not lost.
TEST(VideoCommand, AWebMResultSaysWhatItCannotCarry) {
    const VideoOutput toWebM = video(K::good, VideoDimension::same, VideoFormat::webm);
    EXPECT_EQ(
        VideoCommand::webmLosses(u"/v/a.mkv"_s, toWebM,
                                 withStreams(facts(64, 48), {u"v:h264"_s, u"v:h264"_s, u"p:mjpeg"_s,
                                                             u"a:aac"_s, u"s:subrip"_s})),
        (QStringList{u"Only the first video track was kept"_s,
                     u"The cover image was left out: WebM cannot hold one"_s,
                     u"The subtitles were left out"_s}));
    // Neither H.264 nor AAC can stay as it is in a WebM, yet both survive by being encoded, so
    // there is nothing to report.
    EXPECT_TRUE(VideoCommand::webmLosses(u"/v/a.mkv"_s, toWebM,
                                         withStreams(facts(64, 48), {u"v:h264"_s, u"a:aac"_s}))
                    .isEmpty());
    EXPECT_TRUE(VideoCommand::webmLosses(u"/v/a.mkv"_s, video(K::good),
                                         withStreams(facts(64, 48), {u"v:h264"_s, u"p:mjpeg"_s}))
                    .isEmpty()); // a Matroska result is no WebM
}
