/*
 * Turns one pass of a two-pass encode into an ffmpeg command. `arguments` builds the list in the
 * order ffmpeg needs: the trim, the input, the chosen tracks, the picture filters and the encoder,
 * then either a discarded output (pass 1) or the sound and the result (pass 2). `build` wraps that
 * list with the program and its path check. Both passes must get the same settings, rates and log
 * prefix, because pass 2 reads the log pass 1 wrote.
 */
#include "commands/BitrateVideoCommand.h"

#include "commands/Diagnostics.h"

using namespace Qt::Literals::StringLiterals;

namespace BitrateVideoCommand {

// A missing, zero or negative rate counts as 30. The cap only lowers: 60 under a cap of 30 gives
// 30, while 24 stays 24.
double resultFrameRate(const MediaInfo& input, const VideoCommand::Settings& settings) {
    double rate = input.frameRate && *input.frameRate > 0 ? *input.frameRate : 30.0;
    if (const auto cap = fpsCap(settings.targetFPS); cap && rate > *cap)
        rate = *cap;
    return rate;
}

QStringList arguments(const QString& inputPath, const QString& outputPath,
                      const VideoOutput& options, const MediaInfo& input,
                      const VideoCommand::Settings& settings, const Rates& rates, int pass,
                      const QString& logPrefix) {
    QStringList args{u"-y"_s};
    // A trim needs both ends; with one alone the whole input is read. The options stand before
    // "-i", so both are positions in the input.
    if (options.startTime && options.endTime)
        args << u"-ss"_s << VideoCommand::timeText(options.startTime->seconds()) << u"-to"_s
             << VideoCommand::timeText(options.endTime->seconds());
    args << u"-i"_s << VideoCommand::literalPath(inputPath);

    const bool toWebM = VideoCommand::writesWebM(inputPath, options.videoFormat);
    const bool withSound = pass == 2 && rates.audioKbps > 0;
    // The capital V passes over cover art and thumbnails, which a small v could pick as the
    // picture. The "?" below lets an input without sound through.
    args << u"-map"_s << u"0:V:0"_s;
    if (withSound)
        args << u"-map"_s << u"0:a:0?"_s;

    // Sides must be even for 4:2:0 H.264 and HEVC, so an unscaled 853x480 input gets a filter and
    // 854x480 does not.
    if (rates.shortSide)
        args << u"-vf"_s << VideoCommand::scaleFilter(*rates.shortSide, input.isPortrait());
    else if (!toWebM && input.width && input.height && (*input.width % 2 || *input.height % 2))
        args << u"-vf"_s << VideoCommand::evenSizeFilter();
    if (const auto cap = fpsCap(settings.targetFPS);
        cap && input.frameRate && *input.frameRate > *cap)
        args << u"-r"_s << QString::number(*cap);

    const QString bitrate = QString::number(rates.videoKbps) + u'k';
    const QString passText = QString::number(pass);
    if (toWebM) {
        args << u"-c:v"_s << u"libvpx-vp9"_s << u"-b:v"_s << bitrate << u"-row-mt"_s << u"1"_s
             << u"-pass"_s << passText << u"-passlogfile"_s << logPrefix;
    } else if (settings.codec == Codec::libx265) {
        // x265 takes the pass and its log through its own parameters, not "-pass". Some players
        // refuse HEVC in MP4 without the "hvc1" tag.
        args << u"-c:v"_s << u"libx265"_s << u"-b:v"_s << bitrate << u"-x265-params"_s
             << u"pass=%1:stats=%2:log-level=error"_s.arg(passText, logPrefix + u".log"_s)
             << u"-tag:v"_s << u"hvc1"_s;
    } else {
        args << u"-c:v"_s << u"libx264"_s << u"-b:v"_s << bitrate << u"-pass"_s << passText
             << u"-passlogfile"_s << logPrefix << u"-pix_fmt"_s << u"yuv420p"_s;
    }

    // Everything above is shared, so pass 1 measures the same frames that pass 2 encodes.
    if (pass == 1) {
        args << u"-an"_s << u"-f"_s << u"null"_s << u"/dev/null"_s;
        return args;
    }
    if (withSound)
        args << u"-c:a"_s << (toWebM ? u"libopus"_s : u"aac"_s) << u"-b:a"_s
             << QString::number(rates.audioKbps) + u'k';
    else
        args << u"-an"_s;
    args << u"-sn"_s << u"-dn"_s << VideoCommand::literalPath(outputPath);
    return args;
}

BuiltCommand build(const QString& inputPath, const QString& outputPath, const VideoOutput& options,
                   const MediaInfo& input, const VideoCommand::Settings& settings,
                   const Rates& rates, int pass, const QString& logPrefix) {
    BuiltCommand command{
        settings.ffmpegPath,
        arguments(inputPath, outputPath, options, input, settings, rates, pass, logPrefix),
        VideoCommand::pathProblem(settings.ffmpegPath)};
    Diagnostics::write(VideoCommand::diagnosticLine(command.arguments));
    return command;
}

} // namespace BitrateVideoCommand
