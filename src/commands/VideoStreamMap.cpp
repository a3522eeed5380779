#include "commands/VideoStreamMap.h"

#include <QFile>

#include <algorithm>

#include "media/FFmpegLibraries.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

using namespace Qt::Literals::StringLiterals;

namespace VideoStreamMap {

namespace {

// Bound by the entry points below before anything here runs.
const FFmpegLibraries& ffmpeg() {
    return *FFmpegLibraries::get();
}

const AVOutputFormat* containerFor(const QString& outputPath) {
    if (!FFmpegLibraries::get())
        return nullptr;
    return ffmpeg().av_guess_format(nullptr, QFile::encodeName(outputPath).constData(), nullptr);
}

// The QuickTime family; "mov" itself also stores uncompressed PCM.
bool isQuickTimeFamily(const AVOutputFormat* container) {
    static const char* const names[] = {"mp4", "mov", "ipod", "3gp", "3g2", "psp", "ismv", "f4v"};
    for (const char* name : names) {
        if (qstrcmp(container->name, name) == 0)
            return true;
    }
    return false;
}

AVCodecID codecId(const QString& name) {
    const AVCodecDescriptor* descriptor =
        ffmpeg().avcodec_descriptor_get_by_name(name.toLatin1().constData());
    return descriptor ? descriptor->id : AV_CODEC_ID_NONE;
}

bool holds(const AVOutputFormat* container, AVCodecID codec) {
    return codec != AV_CODEC_ID_NONE &&
           ffmpeg().avformat_query_codec(container, codec, FF_COMPLIANCE_NORMAL) == 1;
}

bool canCopyAudioInto(const AVOutputFormat* container, const QString& codec) {
    if (!container)
        return false;
    if (isQuickTimeFamily(container)) {
        // MP4 files technically take Vorbis, Opus or FLAC too, but most players then play
        // no sound; these are the codecs MP4 players share.
        static const QStringList portable{u"aac"_s, u"mp3"_s, u"ac3"_s, u"eac3"_s, u"alac"_s};
        if (portable.contains(codec))
            return true;
        return qstrcmp(container->name, "mov") == 0 && codec.startsWith(u"pcm_") &&
               holds(container, codecId(codec));
    }
    return holds(container, codecId(codec));
}

// The encoder text subtitles are converted with when the container cannot take them as they
// are; empty when it takes no text subtitles at all.
QString textSubtitleEncoder(const AVOutputFormat* container) {
    if (isQuickTimeFamily(container))
        return u"mov_text"_s;
    const AVCodecDescriptor* descriptor =
        ffmpeg().avcodec_descriptor_get(container->subtitle_codec);
    if (descriptor && (descriptor->props & AV_CODEC_PROP_TEXT_SUB))
        return QString::fromLatin1(descriptor->name);
    return {};
}

struct Kept {
    int index = 0;
    QString codec; // "copy" or an encoder; empty for the picture
};

// "-c:a copy" when every entry is the same, otherwise one "-c:a:N" per output stream.
void appendCodecs(QStringList& arguments, const QString& option, const QList<QString>& codecs) {
    if (codecs.isEmpty())
        return;
    if (std::all_of(codecs.cbegin(), codecs.cend(),
                    [&](const QString& codec) { return codec == codecs.first(); })) {
        arguments << option << codecs.first();
        return;
    }
    for (qsizetype i = 0; i < codecs.size(); ++i)
        arguments << u"%1:%2"_s.arg(option).arg(i) << codecs.at(i);
}

} // namespace

bool canCopyAudio(const QString& outputPath, const QString& codec) {
    return canCopyAudioInto(containerFor(outputPath), codec);
}

QStringList arguments(const MediaInfo& input, const QString& outputPath) {
    const AVOutputFormat* container = containerFor(outputPath);
    if (!input.readable || input.streams.empty() || !container)
        return {u"-c:a"_s, u"copy"_s, u"-map"_s, u"0"_s};

    QList<int> mapped;
    QList<QString> audio;
    QList<QString> subtitles;
    const bool matroska = qstrcmp(container->name, "matroska") == 0;
    for (size_t i = 0; i < input.streams.size(); ++i) {
        const MediaStream& stream = input.streams[i];
        switch (stream.kind) {
        case MediaStream::Kind::video:
            if (stream.attachedPicture) // the picture encoder would turn it into a video frame
                continue;
            break;
        case MediaStream::Kind::audio:
            audio << (canCopyAudioInto(container, stream.codec) ? u"copy"_s : u"aac"_s);
            break;
        case MediaStream::Kind::subtitle: {
            const bool quickTime = isQuickTimeFamily(container);
            if (quickTime ? stream.codec == u"mov_text" : holds(container, codecId(stream.codec))) {
                subtitles << u"copy"_s;
                break;
            }
            const QString encoder =
                stream.textSubtitle ? textSubtitleEncoder(container) : QString();
            if (encoder.isEmpty())
                continue;
            subtitles << encoder;
            break;
        }
        case MediaStream::Kind::attachment:
            if (!matroska) // fonts and other attachments only have a place in Matroska
                continue;
            break;
        case MediaStream::Kind::data:
            continue;
        }
        mapped << int(i);
    }

    QStringList arguments;
    // The plain form whenever every stream is kept. Subtitles always name their codec: MP4 has
    // no default one, so even a copy has to be asked for.
    if (mapped.size() == qsizetype(input.streams.size())) {
        appendCodecs(arguments, u"-c:a"_s, audio.isEmpty() ? QList<QString>{u"copy"_s} : audio);
        appendCodecs(arguments, u"-c:s"_s, subtitles);
        return arguments << u"-map"_s << u"0"_s;
    }
    appendCodecs(arguments, u"-c:a"_s, audio);
    appendCodecs(arguments, u"-c:s"_s, subtitles);
    for (const int index : mapped)
        arguments << u"-map"_s << u"0:%1"_s.arg(index);
    return arguments;
}

} // namespace VideoStreamMap
