#include "codecs/MediaProbe.h"

#include "media/LiteralMediaFile.h"
#include "platform/FileAttributes.h"

#include <QFile>
#include <QImageReader>
#include <QThreadPool>

#include <cmath>
#include <memory>
#include <vector>

#include "media/FFmpegLibraries.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/display.h>
#include <libavutil/pixdesc.h>
}

namespace MediaProbe {

namespace {

// Bound by the entry points below before anything here runs.
const FFmpegLibraries& ffmpeg() {
    return *FFmpegLibraries::get();
}

struct ContextCloser {
    void operator()(AVFormatContext* context) const { ffmpeg().avformat_close_input(&context); }
};

struct DictionaryFree {
    AVDictionary* dictionary = nullptr;
    ~DictionaryFree() { ffmpeg().av_dict_free(&dictionary); }
};

bool isPicture(const AVStream* stream) {
    return stream->disposition & AV_DISPOSITION_ATTACHED_PIC;
}

// VP8 and VP9 keep alpha in a side layer the Matroska header announces; their decoders
// report a plain pixel format, so the pixel format alone misses it.
bool carriesAlpha(const AVStream* stream) {
    const auto* descriptor =
        ffmpeg().av_pix_fmt_desc_get(static_cast<AVPixelFormat>(stream->codecpar->format));
    if (descriptor && (descriptor->flags & AV_PIX_FMT_FLAG_ALPHA))
        return true;
    const AVDictionaryEntry* mode =
        ffmpeg().av_dict_get(stream->metadata, "alpha_mode", nullptr, 0);
    return mode && qstrcmp(mode->value, "1") == 0;
}

std::optional<double> positiveRate(AVRational rate) {
    if (rate.num > 0 && rate.den > 0)
        return av_q2d(rate);
    return std::nullopt;
}

// The clockwise turn a player applies, from the track's display matrix, as ffmpeg's own
// automatic rotation computes it.
int displayRotation(const AVStream* stream) {
    size_t size = 0;
    const uint8_t* matrix =
        ffmpeg().av_stream_get_side_data(stream, AV_PKT_DATA_DISPLAYMATRIX, &size);
    if (!matrix || size < 9 * sizeof(int32_t))
        return 0;
    const double degrees =
        -ffmpeg().av_display_rotation_get(reinterpret_cast<const int32_t*>(matrix));
    if (!std::isfinite(degrees))
        return 0;
    const int quarter = int(std::lround(degrees / 90.0)) % 4;
    return (quarter + 4) % 4 * 90;
}

MediaStream describe(const AVStream* stream) {
    MediaStream described;
    switch (stream->codecpar->codec_type) {
    case AVMEDIA_TYPE_VIDEO:
        described.kind = MediaStream::Kind::video;
        break;
    case AVMEDIA_TYPE_AUDIO:
        described.kind = MediaStream::Kind::audio;
        break;
    case AVMEDIA_TYPE_SUBTITLE:
        described.kind = MediaStream::Kind::subtitle;
        break;
    case AVMEDIA_TYPE_ATTACHMENT:
        described.kind = MediaStream::Kind::attachment;
        break;
    default:
        described.kind = MediaStream::Kind::data;
        break;
    }
    described.codec = QString::fromLatin1(ffmpeg().avcodec_get_name(stream->codecpar->codec_id));
    described.attachedPicture = isPicture(stream);
    const AVCodecDescriptor* descriptor =
        ffmpeg().avcodec_descriptor_get(stream->codecpar->codec_id);
    described.textSubtitle = descriptor && (descriptor->props & AV_CODEC_PROP_TEXT_SUB);
    return described;
}

} // namespace

MediaInfo probe(const QString& path) {
    MediaInfo info;
    if (!FFmpegLibraries::get()) // without FFmpeg nothing is readable
        return info;
    static const bool quiet = [] {
        ffmpeg().av_log_set_level(AV_LOG_QUIET); // unreadable files are reported by the callers
        return true;
    }();
    Q_UNUSED(quiet);

    // Opening a pipe or device named like a video would wait for a writer forever.
    if (!FileAttributes::isRegularFile(path))
        return info;
    AVFormatContext* raw = nullptr;
    if (LiteralMediaFile::open(&raw, QFile::encodeName(path).toStdString()) < 0)
        return info;
    const std::unique_ptr<AVFormatContext, ContextCloser> context(raw);

    // One decoding thread per stream: the few frames this looks at are not worth starting a
    // thread pool for.
    std::vector<DictionaryFree> options(context->nb_streams);
    std::vector<AVDictionary*> optionPointers(context->nb_streams);
    for (unsigned i = 0; i < context->nb_streams; ++i) {
        ffmpeg().av_dict_set(&options[i].dictionary, "threads", "1", 0);
        optionPointers[i] = options[i].dictionary;
    }
    const int found = ffmpeg().avformat_find_stream_info(context.get(), optionPointers.data());
    for (unsigned i = 0; i < context->nb_streams; ++i)
        options[i].dictionary = optionPointers[i]; // unused entries come back to be freed
    if (found < 0)
        return info;
    info.readable = true;

    const AVStream* video = nullptr;
    for (unsigned i = 0; i < context->nb_streams; ++i) {
        const AVStream* stream = context->streams[i];
        const AVMediaType type = stream->codecpar->codec_type;
        info.streams.push_back(describe(stream));
        if (type == AVMEDIA_TYPE_AUDIO)
            ++info.audioTrackCount;
        else if (type == AVMEDIA_TYPE_VIDEO && !video && !isPicture(stream))
            video = stream;
    }

    if (context->duration != AV_NOPTS_VALUE && context->duration > 0)
        info.duration = static_cast<double>(context->duration) / AV_TIME_BASE;

    if (!video)
        return info;
    const AVCodecParameters* parameters = video->codecpar;
    if (parameters->width > 0 && parameters->height > 0) {
        info.width = parameters->width;
        info.height = parameters->height;
    }
    info.frameRate = positiveRate(video->avg_frame_rate);
    if (!info.frameRate)
        info.frameRate = positiveRate(video->r_frame_rate);
    if (!info.duration && video->duration != AV_NOPTS_VALUE && video->duration > 0)
        info.duration = static_cast<double>(video->duration) * av_q2d(video->time_base);
    info.hasAlpha = carriesAlpha(video);
    info.rotation = displayRotation(video);
    info.videoCodec = QString::fromLatin1(ffmpeg().avcodec_get_name(parameters->codec_id));
    return info;
}

void loadLibrariesInBackground(bool withFFmpeg) {
    QThreadPool::globalInstance()->start([withFFmpeg] {
        // Qt loads all its image plugins the first time anything reads an image, and one
        // library load waits for another: a first image job that came while FFmpeg was being
        // bound waited some 50 ms for its plugins. Loaded first, they are there by then.
        QImageReader::supportedImageFormats();
        if (withFFmpeg)
            FFmpegLibraries::get();
    });
}

} // namespace MediaProbe
