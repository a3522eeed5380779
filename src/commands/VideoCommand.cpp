/*
 * Turns a video job into an ffmpeg argument list, plus notes on what the result loses. The target
 * overload of build() unpacks the job and logs the arguments; the explicit overload combines
 * arguments(), pathProblem() and webmLosses(). In arguments() order matters: input options precede
 * -i, then come filters, maps and codecs, with the output path last. WebM results return early, so
 * the frame rate cap, the codec setting and VideoStreamMap apply only to other containers.
 */
#include "commands/VideoCommand.h"

#include "commands/Diagnostics.h"
#include "commands/VideoStreamMap.h"
#include "model/PathNames.h"

#include <QCoreApplication>
#include <QLocale>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace VideoCommand {

namespace {

// trim leaves the original timestamps on the frames, so setpts shifts them: a cut from 12.0 to
// 15.5 then starts at 0 instead of 12.
QString videoTrim(const QString& start, const QString& end) {
    return u"trim=start=%1:end=%2,setpts=PTS-STARTPTS"_s.arg(start, end);
}

QString audioTrim(const QString& start, const QString& end) {
    return u"atrim=start=%1:end=%2,asetpts=PTS-STARTPTS"_s.arg(start, end);
}

// Whether a WebM result must name the streams it keeps (see arguments()).
bool webmNeedsMaps(const MediaInfo& input) {
    // A true result makes arguments() map 0:V:0, where the capital V skips attached pictures, and
    // 0:a?, where the ? lets a silent clip with a cover through.
    if (input.audioTrackCount > 1)
        return true;
    return std::any_of(input.streams.cbegin(), input.streams.cend(),
                       [](const MediaStream& stream) { return stream.attachedPicture; });
}

} // namespace

QStringList webmLosses(const QString& inputPath, const VideoOutput& options,
                       const MediaInfo& input) {
    QStringList lost;
    if (!writesWebM(inputPath, options.videoFormat))
        return lost;
    int pictures = 0;
    bool cover = false;
    bool subtitles = false;
    for (const MediaStream& stream : input.streams) {
        // A cover is left out of the count, so a file with one film track and a cover gets the
        // cover note but not the one about video tracks.
        if (stream.kind == MediaStream::Kind::video && !stream.attachedPicture)
            ++pictures;
        cover = cover || stream.attachedPicture;
        subtitles = subtitles || stream.kind == MediaStream::Kind::subtitle;
    }
    if (pictures > 1)
        lost << QCoreApplication::translate("VideoCommand", "Only the first video track was kept");
    if (cover)
        lost << QCoreApplication::translate("VideoCommand",
                                            "The cover image was left out: WebM cannot hold one");
    if (subtitles)
        lost << QCoreApplication::translate("VideoCommand", "The subtitles were left out");
    return lost;
}

Settings Settings::of(const RunSettings& run) {
    // Filled by position, so the order here must follow the fields of Settings.
    return {run.tools.ffmpeg, run.hardwareAcceleration, run.codec, run.targetFPS};
}

std::optional<int> scaledShortSide(VideoDimension dimension, int width, int height) {
    // The resolution names the short side, so a portrait video is judged like the same
    // video held level.
    const int longSide = std::max(width, height);
    // Portrait 1080 x 1920 gives sides 1920 and 1080, so fullHD leaves it alone; 1440 x 2560 comes
    // down to 1080.
    const int shortSide = std::min(width, height);
    switch (dimension) {
    case VideoDimension::same:
        return std::nullopt;
    case VideoDimension::fullHD:
        if (longSide <= 1920 && shortSide <= 1080)
            return std::nullopt;
        return 1080;
    case VideoDimension::HD:
        if (longSide <= 1280 && shortSide <= 720)
            return std::nullopt;
        return 720;
    case VideoDimension::ultraHD:
        if (longSide <= 1920 && shortSide <= 1080)
            return std::nullopt;
        if (shortSide <= 2160)
            return std::nullopt;
        return 2160;
    }
    return std::nullopt;
}

QString scaleFilter(int shortSide, bool portrait) {
    // Portrait fixes the width, landscape the height. Halving, truncating and doubling keeps the
    // other side even: 2048 x 858 at 720 gives 1718.6, then 859, then 1718.
    if (portrait)
        return u"scale='%1:trunc(ow/a/2)*2'"_s.arg(shortSide);
    return u"scale='trunc(oh*a/2)*2:%1'"_s.arg(shortSide);
}

QString evenSizeFilter() {
    return u"crop=trunc(iw/2)*2:trunc(ih/2)*2"_s;
}

QString timeText(double seconds) {
    // QString::number ignores the user's locale, so the separator is a dot. 'f' rules out
    // exponents, and 12 comes out as "12" and gets its ".0" below.
    QString text = QString::number(seconds, 'f', QLocale::FloatingPointShortest);
    if (!text.contains(u'.'))
        text += u".0"_s;
    return text;
}

QString literalPath(const QString& path) {
    // Without the prefix, -x.mp4 would be read as an option and a:b.mp4 as an address with
    // protocol "a".
    return u"file:"_s + path;
}

bool writesWebM(const QString& inputPath, VideoFormat format) {
    return format == VideoFormat::webm ||
           (format == VideoFormat::same && PathNames::extension(inputPath).toLower() == u"webm");
}

std::optional<QString> pathProblem(const QString& ffmpegPath) {
    // Only the ending is checked, in any letter case, not whether the file exists; an empty path
    // fails.
    if (ffmpegPath.toLower().endsWith(u"ffmpeg"_s))
        return std::nullopt;
    return QCoreApplication::translate("VideoCommand", "FFmpeg setting is not correct");
}

QString diagnosticLine(const QStringList& arguments) {
    return u"\U0001F602 "_s + arguments.join(u' ');
}

QStringList arguments(const QString& inputPath, const QString& outputPath,
                      const VideoOutput& options, const MediaInfo& input,
                      const Settings& settings) {
    QStringList args;
    // -hwaccel is an input option and works on decoding, so it must stand before the -i it applies
    // to.
    if (settings.hardwareAcceleration)
        args << u"-hwaccel"_s << u"auto"_s;
    // Names are only ever the one file: never an image sequence, an address or an option.
    args << u"-y"_s << u"-i"_s << literalPath(inputPath);

    const bool toWebM = writesWebM(inputPath, options.videoFormat);
    std::optional<QString> scale;
    if (input.width && input.height) {
        if (const auto side = scaledShortSide(options.videoDimension, *input.width, *input.height))
            scale = scaleFilter(*side, input.isPortrait());
        else if (!toWebM && (*input.width % 2 || *input.height % 2))
            scale = evenSizeFilter(); // H.264 and HEVC in 4:2:0 need even sides
    }

    // Both ends are needed; with just one set the whole video is encoded.
    const bool trimmed = options.startTime && options.endTime;
    bool audioFiltered = false;
    if (!trimmed) {
        if (scale)
            args << u"-filter:v"_s << *scale;
    } else {
        // ffmpeg applies only one filter per output stream, so the scale joins the trim.
        const QString start = timeText(options.startTime->seconds());
        const QString end = timeText(options.endTime->seconds());
        QString video = videoTrim(start, end);
        if (scale)
            video += u',' + *scale;
        // A file known to have no sound has nothing for an audio trim to work on.
        const bool knownSilent = input.readable && input.audioTrackCount == 0;
        if (options.hasAudio && !options.removeAudio && !knownSilent) {
            audioFiltered = true;
            const int count = input.audioTrackCount;
            // A count of 0 gets here only for an unreadable input, where options.hasAudio is the
            // sole word that there is sound.
            if (count < 2) {
                args << u"-filter_complex"_s
                     << u"[0:v]"_s + video + u"[v];[0:a]"_s + audioTrim(start, end) + u"[a]"_s
                     << u"-map"_s << u"[v]"_s << u"-map"_s << u"[a]"_s;
            } else {
                // Each track needs its own atrim: two tracks give [a0] and [a1]. Labelled outputs
                // reach the file only through -map, hence the second loop.
                QString graph = u"[0:v]"_s + video + u"[v]"_s;
                for (int i = 0; i < count; ++i)
                    graph += u";[0:a:%1]"_s.arg(i) + audioTrim(start, end) + u"[a%1]"_s.arg(i);
                args << u"-filter_complex"_s << graph << u"-map"_s << u"[v]"_s;
                for (int i = 0; i < count; ++i)
                    args << u"-map"_s << u"[a%1]"_s.arg(i);
            }
        } else {
            args << u"-vf"_s << video;
        }
    }

    const QString crf = options.videoQuality.crfValue();
    if (toWebM) {
        // Left to itself ffmpeg keeps one picture and one sound track: with several sound
        // tracks, or a cover image it might take for the picture, the streams are named: the
        // first real picture and every sound track.
        if (!trimmed && !options.removeAudio && webmNeedsMaps(input))
            args << u"-map"_s << u"0:V:0"_s << u"-map"_s << u"0:a?"_s;
        // WebM holds only Opus or Vorbis sound: a WebM input's own sound is copied, anything
        // else (or sound that went through the trim filter) is encoded to Opus.
        const bool copyAudio =
            PathNames::extension(inputPath).toLower() == u"webm" && !audioFiltered;
        // The zero bitrate makes libvpx-vp9 treat -crf as constant quality rather than as a limit
        // within a target bitrate.
        args << u"-c:v"_s << u"libvpx-vp9"_s << u"-b:v"_s << u"0"_s << u"-crf"_s << crf;
        if (options.removeAudio)
            args << u"-an"_s;
        else
            args << u"-c:a"_s << (copyAudio ? u"copy"_s : u"libopus"_s);
        args << literalPath(outputPath);
        return args;
    }

    // The cap only lowers: at 30, a 60 fps input gets -r 30, while a 24 fps one is left alone,
    // since -r would repeat frames. An unknown rate is not capped.
    if (const auto cap = fpsCap(settings.targetFPS);
        cap && input.frameRate && *input.frameRate > *cap)
        args << u"-r"_s << QString::number(*cap);

    args << u"-c:v"_s << rawValue(settings.codec) << u"-crf"_s << crf;

    // A trimmed video skips the stream map: its filtered sound cannot be stream-copied, and
    // mapping the input's streams would bring in untrimmed ones.
    if (options.removeAudio)
        args << u"-an"_s;
    else if (!trimmed)
        args << VideoStreamMap::arguments(input, outputPath);

    // hvc1 is the tag QuickTime players expect for HEVC. Other codecs are set to 8-bit 4:2:0, so a
    // 10-bit source loses depth there.
    if (settings.codec == Codec::libx265)
        args << u"-tag:v"_s << u"hvc1"_s;
    else
        args << u"-pix_fmt"_s << u"yuv420p"_s;

    args << literalPath(outputPath);
    return args;
}

BuiltCommand build(const QString& inputPath, const QString& outputPath, const VideoOutput& options,
                   const MediaInfo& input, const Settings& settings) {
    // A wrong tool path does not stop the build; its message travels in the command beside the
    // complete arguments.
    BuiltCommand command{settings.ffmpegPath,
                         arguments(inputPath, outputPath, options, input, settings),
                         pathProblem(settings.ffmpegPath)};
    command.notes = webmLosses(inputPath, options, input);
    return command;
}

BuiltCommand build(const CommandTarget& target, const RunSettings& run) {
    const auto* options = std::get_if<VideoOutput>(&target.type);
    if (!options)
        return {};
    // The facts are fetched after the type check and once, so the arguments and the notes rest on
    // the same probe.
    const BuiltCommand command =
        build(target.input, target.output, *options, target.inputFacts(), Settings::of(run));
    Diagnostics::write(diagnosticLine(command.arguments));
    return command;
}

} // namespace VideoCommand
