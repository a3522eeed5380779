/*
 * Decides whether a video can be exported with its transparency and builds the ffmpeg command for
 * it. Control starts in prepare, which turns away other outputs, asks capability about the
 * configured ffmpeg, and then returns either a command or a text for the user. The capability is
 * found by running ffmpeg itself, and the answers are shared between threads in a table guarded by
 * a mutex.
 */
#include "engine/TransparentExport.h"

#include <QCoreApplication>
#include <QHash>
#include <QMutex>
#include <QProcess>
#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

namespace TransparentExport {

namespace {

// The encoder's quality for the "highest quality" export: visually lossless for most footage.
constexpr int crf = 16;

// Applies to starting and to finishing separately, so one probe can hold its caller for about 60
// seconds, and detect makes up to two.
constexpr int probeTimeoutMs = 30000;

// Runs ffmpeg briefly; the standard output and error together, or nothing when it failed.
std::optional<QByteArray> runBriefly(const QString& ffmpegPath, const QStringList& arguments) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    // ffmpeg reads commands from standard input; on the null device it meets the end at once and
    // cannot wait for a key.
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(ffmpegPath, arguments, QIODevice::ReadOnly);
    if (!process.waitForStarted(probeTimeoutMs))
        return std::nullopt;
    if (!process.waitForFinished(probeTimeoutMs)) {
        process.kill();
        // Lets the killed process end before the QProcess object is destroyed.
        process.waitForFinished();
        return std::nullopt;
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return std::nullopt;
    // Empty output is still a success: the encode probe prints only errors, and its caller asks
    // only whether a value came back.
    return process.readAll();
}

// Goes from the cheap question to the costly one: the encoder's help text first, then one 64x64
// frame encoded to nowhere. The two failures mean different things: without help the tool is
// notRunnable, which capability does not remember, while a failed encode gives noAlpha, which it
// does.
Capability detect(const QString& ffmpegPath) {
    const auto help = runBriefly(ffmpegPath, {u"-hide_banner"_s, u"-h"_s, u"encoder=libx265"_s});
    if (!help)
        return Capability::notRunnable;
    if (!listsAlphaPixelFormat(*help))
        return Capability::noAlpha;
    // The listing follows ffmpeg's build; x265 itself may still lack its alpha layer, which
    // only an encode shows.
    const auto encoded = runBriefly(
        ffmpegPath,
        {u"-hide_banner"_s, u"-nostdin"_s, u"-v"_s, u"error"_s, u"-f"_s, u"lavfi"_s, u"-i"_s,
         u"color=c=red@0.5:s=64x64:d=0.1,format=yuva420p"_s, u"-frames:v"_s, u"1"_s, u"-c:v"_s,
         u"libx265"_s, u"-pix_fmt"_s, u"yuva420p"_s, u"-f"_s, u"null"_s, u"-"_s});
    return encoded ? Capability::alphaHevc : Capability::noAlpha;
}

} // namespace

std::optional<QSize> sizeLimit(const VideoQuality& quality) {
    switch (quality.kind()) {
    case VideoQuality::Kind::ultraHD:
        return QSize(3840, 2160);
    case VideoQuality::Kind::fullHD:
        return QSize(1920, 1080);
    default:
        return std::nullopt;
    }
}

// Compares long side with long side and short with short, so orientation does not matter. For a
// 1920x1080 box, a 2160x3840 portrait clip gets min(1, 1920/3840, 1080/2160) = 0.5 and becomes
// 1080x1920.
QString fitFilter(const QSize& box) {
    const int longSide = std::max(box.width(), box.height());
    const int shortSide = std::min(box.width(), box.height());
    const QString factor =
        u"min(1,min(%1/max(iw,ih),%2/min(iw,ih)))"_s.arg(longSide).arg(shortSide);
    // Halving, truncating and doubling makes both sides even, as the 4:2:0 pixel format needs: a
    // 641x361 clip at factor 1 becomes 640x360. The quotes keep the commas inside the expression
    // from being read as filter separators.
    return u"scale=w='trunc(iw*%1/2)*2':h='trunc(ih*%1/2)*2'"_s.arg(factor);
}

// Takes the first video stream and whatever audio there is; the question mark lets a silent input
// pass. The "file:" prefix keeps a name with a colon from being read as a protocol, and -y
// overwrites an existing output without asking. The hvc1 tag is the one Apple's players expect for
// HEVC.
QStringList arguments(const QString& inputPath, const QString& outputPath,
                      const VideoQuality& quality) {
    QStringList args{u"-y"_s,   u"-i"_s,  u"file:"_s + inputPath, u"-map"_s, u"0:v:0"_s,
                     u"-map"_s, u"0:a?"_s};
    if (const auto box = sizeLimit(quality))
        args << u"-vf"_s << fitFilter(*box);
    // MPEG-4 whatever the file is called, laid out for playback while downloading.
    args << u"-c:v"_s << u"libx265"_s << u"-pix_fmt"_s << u"yuva420p"_s << u"-crf"_s
         << QString::number(crf) << u"-tag:v"_s << u"hvc1"_s << u"-c:a"_s << u"aac"_s << u"-f"_s
         << u"mp4"_s << u"-movflags"_s << u"+faststart"_s << u"file:"_s + outputPath;
    return args;
}

// Looks only at the rest of the line that holds the formats, so "yuva" elsewhere in the help does
// not count. A list of "yuv420p yuva420p" passes, "yuv420p gray" does not.
bool listsAlphaPixelFormat(const QByteArray& encoderHelp) {
    static const QRegularExpression line(u"Supported pixel formats:([^\\n]*)"_s);
    const auto match = line.match(QString::fromUtf8(encoderHelp));
    if (!match.hasMatch())
        return false;
    const QStringList formats = match.captured(1).split(u' ', Qt::SkipEmptyParts);
    return std::any_of(formats.cbegin(), formats.cend(),
                       [](const QString& format) { return format.startsWith(u"yuva"_s); });
}

// Two threads that ask about a new path at the same moment may both probe it; the later insert
// then replaces the earlier answer.
Capability capability(const QString& ffmpegPath) {
    if (ffmpegPath.isEmpty())
        return Capability::notRunnable;
    static QMutex mutex;
    static QHash<QString, Capability> known;
    {
        QMutexLocker lock(&mutex);
        // The value is copied out while the lock is held, since an insert by another thread may
        // move the entries.
        if (const auto it = known.constFind(ffmpegPath); it != known.cend())
            return *it;
    }
    // Found out outside the lock: a slow ffmpeg must not hold up the other paths.
    const Capability found = detect(ffmpegPath);
    if (found != Capability::notRunnable) { // a tool installed later is looked at again
        QMutexLocker lock(&mutex);
        known.insert(ffmpegPath, found);
    }
    return found;
}

// Each capability other than notRunnable gets the alpha wording, so this is for a capability that
// has ruled the export out. The advice begins with a space because it is appended directly to the
// sentence before it.
QString unavailableMessage(const QString& ffmpegPath, Capability capability) {
    const QString advice = QCoreApplication::translate(
        "TransparentExport", " Choose WebM as the output format to keep transparency.");
    if (capability == Capability::notRunnable)
        return QCoreApplication::translate(
                   "TransparentExport",
                   "Keeping transparency in an MP4 or MOV file needs ffmpeg, and no working ffmpeg "
                   "is set up.") +
               advice;
    return QCoreApplication::translate(
               "TransparentExport",
               "Keeping transparency in an MP4 or MOV file needs ffmpeg 7.1 or later with an x265 "
               "4 encoder built with alpha support; the ffmpeg at %1 cannot encode HEVC with "
               "alpha.")
               .arg(ffmpegPath) +
           advice;
}

std::variant<BuiltCommand, QString> prepare(const Job& job, const QString& ffmpegPath) {
    // The options pointer below points into this copy, which therefore has to live until the
    // arguments are built.
    const OutputType type = job.outputType();
    const auto* options = std::get_if<VideoOutput>(&type);
    if (!options)
        return QCoreApplication::translate("TransparentExport",
                                           "Only videos can be exported with transparency");
    // The first question about a path runs ffmpeg and blocks until it is answered.
    if (const Capability found = capability(ffmpegPath); found != Capability::alphaHevc)
        return unavailableMessage(ffmpegPath, found);
    return BuiltCommand{ffmpegPath,
                        arguments(job.inputFileURL().toLocalFile(),
                                  job.outputFileURL().toLocalFile(), options->videoQuality),
                        std::nullopt};
}

} // namespace TransparentExport
