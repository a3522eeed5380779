/*
 * Opens a media file with libavformat, reads enough of it to learn its streams, then fills a
 * MediaInfo from the container and one chosen video stream. A failed step returns what is known so
 * far. The container's duration is taken first because the stream's own is only a fallback.
 */
#include "engine/MediaProbe.h"

#include <QFile>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/pixdesc.h>
}

namespace MediaProbe {

MediaInfo probe(const QString& path) {
    static const bool quiet = [] {
        av_log_set_level(AV_LOG_QUIET); // unreadable files are reported by the callers
        return true;
    }();
    Q_UNUSED(quiet);
    MediaInfo info;
    AVFormatContext* context = nullptr;
    if (avformat_open_input(&context, QFile::encodeName(path).constData(), nullptr, nullptr) < 0)
        return info;
    // Closes the container on each return below; a failed open has already freed its context.
    struct Closer {
        AVFormatContext*& c;
        ~Closer() { avformat_close_input(&c); }
    } closer{context};

    if (avformat_find_stream_info(context, nullptr) < 0)
        return info;

    // Cover art is stored as a video stream, so attached pictures are passed over: a song with a
    // cover has no video.
    const AVStream* video = nullptr;
    for (unsigned i = 0; i < context->nb_streams; ++i) {
        const AVStream* stream = context->streams[i];
        const AVCodecParameters* parameters = stream->codecpar;
        if (parameters->codec_type == AVMEDIA_TYPE_AUDIO)
            ++info.audioTrackCount;
        else if (parameters->codec_type == AVMEDIA_TYPE_VIDEO && !video &&
                 !(stream->disposition & AV_DISPOSITION_ATTACHED_PIC))
            video = stream;
    }

    // Counted in microseconds: 2500000 becomes 2.5 seconds.
    if (context->duration != AV_NOPTS_VALUE && context->duration > 0)
        info.duration = static_cast<double>(context->duration) / AV_TIME_BASE;

    if (video) {
        const AVCodecParameters* parameters = video->codecpar;
        if (parameters->width > 0 && parameters->height > 0) {
            info.width = parameters->width;
            info.height = parameters->height;
        }
        // The average can be unknown (0/0), and dividing by it would be meaningless.
        AVRational rate = video->avg_frame_rate;
        if (rate.num <= 0 || rate.den <= 0)
            rate = video->r_frame_rate;
        if (rate.num > 0 && rate.den > 0)
            info.frameRate = av_q2d(rate);
        // Counted in the stream's own time base: 180000 ticks of 1/90000 are 2 seconds.
        if (!info.duration && video->duration != AV_NOPTS_VALUE && video->duration > 0)
            info.duration = static_cast<double>(video->duration) * av_q2d(video->time_base);
        // An unknown pixel format has no descriptor and counts as opaque.
        const auto* descriptor =
            av_pix_fmt_desc_get(static_cast<AVPixelFormat>(parameters->format));
        info.hasAlpha = descriptor && (descriptor->flags & AV_PIX_FMT_FLAG_ALPHA);
    }
    return info;
}

} // namespace MediaProbe
