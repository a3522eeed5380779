/*
 * Turns a video file and a time into one scaled RGBA image. Both entry points build a Decoder of
 * their own for the call, open it and ask it for the frame nearest the time. The decoder seeks to
 * a point before that time, decodes forward while holding the best frame so far, and passes it to
 * the scaling and turning step. The FFmpeg functions are reached through a table that must be
 * bound first, so opening comes before everything else.
 */
#include "app/thumbnails/VideoFrameReader.h"

#include "app/thumbnails/ThumbnailRequest.h"
#include "media/FFmpegLibraries.h"
#include "media/FrameSlots.h"
#include "media/LiteralMediaFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QTransform>

#include <cmath>
#include <memory>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/display.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

namespace VideoFrameReader {

namespace {

// Bound by Decoder::open before anything here runs.
const FFmpegLibraries& ffmpeg() {
    return *FFmpegLibraries::get();
}

// The FFmpeg call wants the address of a pointer so that it can null it; here it nulls the
// deleter's own parameter.
struct FormatCloser {
    void operator()(AVFormatContext* context) const { ffmpeg().avformat_close_input(&context); }
};
struct CodecFree {
    void operator()(AVCodecContext* context) const { ffmpeg().avcodec_free_context(&context); }
};
struct FrameFree {
    void operator()(AVFrame* frame) const { ffmpeg().av_frame_free(&frame); }
};
struct PacketFree {
    void operator()(AVPacket* packet) const { ffmpeg().av_packet_free(&packet); }
};
struct ScalerFree {
    void operator()(SwsContext* context) const { ffmpeg().sws_freeContext(context); }
};
using Format = std::unique_ptr<AVFormatContext, FormatCloser>;
using Codec = std::unique_ptr<AVCodecContext, CodecFree>;
using Frame = std::unique_ptr<AVFrame, FrameFree>;
using Packet = std::unique_ptr<AVPacket, PacketFree>;

// A damaged or endless stream must not keep a worker busy for long.
constexpr int maximumFramesDecoded = 900;

QString unreadable() {
    return QCoreApplication::translate("PictureResult", "Unable to load file");
}

// The clockwise turn a player applies, from the track's display matrix.
int displayRotation(const AVStream* stream) {
    size_t size = 0;
    const uint8_t* matrix =
        ffmpeg().av_stream_get_side_data(stream, AV_PKT_DATA_DISPLAYMATRIX, &size);
    // The matrix is nine 32-bit integers, 36 bytes; a shorter block would be read past its end.
    if (!matrix || size < 9 * sizeof(int32_t))
        return 0;
    // FFmpeg reports the angle counterclockwise, hence the minus. A matrix that cannot be inverted
    // gives NaN, which must not reach the rounding.
    const double degrees =
        -ffmpeg().av_display_rotation_get(reinterpret_cast<const int32_t*>(matrix));
    if (!std::isfinite(degrees))
        return 0;
    // Rounds to the nearest quarter turn and folds negatives into 0 to 270: -90 gives -1, then 3,
    // so 270.
    const int quarter = int(std::lround(degrees / 90.0)) % 4;
    return (quarter + 4) % 4 * 90;
}

// The frame as shown: square pixels, turned, fitted into the box.
QImage picture(const AVFrame* frame, const AVStream* stream, const QSize& box) {
    if (frame->width <= 0 || frame->height <= 0)
        return {};
    double width = frame->width;
    const AVRational aspect = frame->sample_aspect_ratio.num > 0
                                  ? frame->sample_aspect_ratio
                                  : stream->codecpar->sample_aspect_ratio;
    // A zero numerator means the ratio is unknown, and the pixels count as square. Only the width
    // is stretched: 720x576 at 16:15 is shown as 768x576.
    if (aspect.num > 0 && aspect.den > 0)
        width *= av_q2d(aspect);
    const int rotation = displayRotation(stream);
    const bool turned = rotation == 90 || rotation == 270;
    const QSize shown(std::max(1, int(std::lround(width))), frame->height);
    // The box limits the picture as seen, but scaling runs before the turn, so a sideways size is
    // swapped back. For a 1920x1080 frame turned by 90, a fit of 180x320 means scaling to 320x180
    // first.
    const QSize fitted = ThumbnailRequest::fit(turned ? shown.transposed() : shown, box);
    const QSize scaled = turned ? fitted.transposed() : fitted;

    const std::unique_ptr<SwsContext, ScalerFree> scaler(ffmpeg().sws_getContext(
        frame->width, frame->height, static_cast<AVPixelFormat>(frame->format), scaled.width(),
        scaled.height(), AV_PIX_FMT_RGBA, SWS_AREA, nullptr, nullptr, nullptr));
    if (!scaler)
        return {};
    QImage image(scaled, QImage::Format_RGBA8888);
    if (image.isNull())
        return {};
    // RGBA is packed, so only the first plane is used. The stride comes from the image because its
    // rows may be padded.
    uint8_t* planes[4] = {image.bits(), nullptr, nullptr, nullptr};
    const int strides[4] = {int(image.bytesPerLine()), 0, 0, 0};
    if (ffmpeg().sws_scale(scaler.get(), frame->data, frame->linesize, 0, frame->height, planes,
                           strides) <= 0)
        return {};
    if (rotation != 0)
        image = image.transformed(QTransform().rotate(rotation));
    return image;
}

// Holds the open file and its decoder for one picture. The other methods dereference the stream,
// so they may be called only after open returned true.
class Decoder {
public:
    // False when the file has no video track this machine can decode.
    bool open(const QString& path) {
        if (!FFmpegLibraries::get())
            return false;
        // The log level is process-wide; the static sets it once, even with several workers, and
        // only after the libraries are bound.
        static const bool quiet = [] {
            ffmpeg().av_log_set_level(AV_LOG_QUIET); // an unreadable file shows as such in its cell
            return true;
        }();
        Q_UNUSED(quiet);
        AVFormatContext* raw = nullptr;
        if (LiteralMediaFile::open(&raw, QFile::encodeName(path).toStdString()) < 0)
            return false;
        m_format.reset(raw);
        if (ffmpeg().avformat_find_stream_info(m_format.get(), nullptr) < 0)
            return false;
        const AVCodec* codec = nullptr;
        m_index =
            ffmpeg().av_find_best_stream(m_format.get(), AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
        if (m_index < 0 || !codec)
            return false;
        // Borrowed from the format context, so it is valid only while m_format lives.
        m_stream = m_format->streams[m_index];
        m_codec.reset(ffmpeg().avcodec_alloc_context3(codec));
        if (!m_codec ||
            ffmpeg().avcodec_parameters_to_context(m_codec.get(), m_stream->codecpar) < 0)
            return false;
        // Thumbnails are made several at a time already; one thread each keeps memory low.
        m_codec->thread_count = 1;
        if (ffmpeg().avcodec_open2(m_codec.get(), codec, nullptr) < 0)
            return false;
        return true;
    }

    // In seconds: the track's own length first, then the container's, and 0 when neither is known.
    double duration() const {
        if (m_stream->duration != AV_NOPTS_VALUE && m_stream->duration > 0)
            return double(m_stream->duration) * av_q2d(m_stream->time_base);
        if (m_format->duration != AV_NOPTS_VALUE && m_format->duration > 0)
            return double(m_format->duration) / AV_TIME_BASE;
        return 0;
    }

    PictureResult frameAt(double seconds, const QSize& box) {
        const double timeBase = av_q2d(m_stream->time_base);
        // A track's timestamps need not begin at zero. With a time base of 1/90000 and a start of
        // 9000, two seconds is 9000 + 180000 = 189000.
        const int64_t origin = m_stream->start_time != AV_NOPTS_VALUE ? m_stream->start_time : 0;
        // The time asked for, at the stream's own precision, so the frame picked is the one a
        // GIF made of the video shows there (FrameSlots).
        const int64_t target = timeBase > 0 ? origin + std::llround(seconds / timeBase) : origin;
        // The seek lands on a keyframe at or before the target, since later frames need it to
        // decode. Flushing drops decoder state from the old position. If the seek fails, decoding
        // simply runs from the start.
        if (seconds > 0 && timeBase > 0) {
            if (ffmpeg().av_seek_frame(m_format.get(), m_index, target, AVSEEK_FLAG_BACKWARD) >= 0)
                ffmpeg().avcodec_flush_buffers(m_codec.get());
        }
        const Packet packet(ffmpeg().av_packet_alloc());
        Frame frame(ffmpeg().av_frame_alloc());
        Frame kept(ffmpeg().av_frame_alloc());
        if (!packet || !frame || !kept)
            return PictureResult::failure(unreadable());
        bool haveKept = false;
        bool inputEnded = false;
        // Counts decoded frames, not packets. When the limit is reached, the last frame kept is
        // the answer.
        for (int decoded = 0; decoded < maximumFramesDecoded;) {
            const int received = ffmpeg().avcodec_receive_frame(m_codec.get(), frame.get());
            if (received == 0) {
                ++decoded;
                // Read before the move below, which resets the frame. With a target of 100, a
                // frame at 90 is kept and decoding goes on; one at 120 is no nearer, so 90 stays.
                const int64_t stamp = frame->best_effort_timestamp;
                // Frames come in presentation order: once one is no nearer than the one kept,
                // none after it is either.
                if (haveKept && stamp != AV_NOPTS_VALUE &&
                    kept->best_effort_timestamp != AV_NOPTS_VALUE &&
                    !FrameSlots::isNearerTo(target, stamp, kept->best_effort_timestamp))
                    break;
                // Moving overwrites the destination without releasing it, so the older frame's
                // buffers must be released first.
                ffmpeg().av_frame_unref(kept.get());
                ffmpeg().av_frame_move_ref(kept.get(), frame.get());
                haveKept = true;
                // A frame without a time is taken; one at or past the target is the nearest
                // unless the one before was.
                if (stamp == AV_NOPTS_VALUE || stamp >= target)
                    break;
                continue;
            }
            // A decoding error ends the search too, but a frame already kept is still used.
            if (received == AVERROR_EOF || (received != AVERROR(EAGAIN) && received < 0))
                break;
            if (inputEnded)
                break;
            // The decoder wants more: the next packet of the video track, or the end.
            int read = 0;
            while ((read = ffmpeg().av_read_frame(m_format.get(), packet.get())) >= 0 &&
                   packet->stream_index != m_index)
                ffmpeg().av_packet_unref(packet.get());
            if (read < 0) {
                // Any read failure counts as the end. The null packet puts the decoder into
                // draining, so frames it held back still come out.
                inputEnded = true;
                ffmpeg().avcodec_send_packet(m_codec.get(), nullptr);
            } else {
                ffmpeg().avcodec_send_packet(m_codec.get(), packet.get());
                ffmpeg().av_packet_unref(packet.get());
            }
        }
        if (!haveKept)
            return PictureResult::failure(unreadable());
        return PictureResult::of(picture(kept.get(), m_stream, box));
    }

private:
    Format m_format;
    Codec m_codec;
    AVStream* m_stream = nullptr;
    int m_index = -1;
};

} // namespace

// A negative time is raised to 0, the start of the video.
PictureResult frameAt(const QString& path, double seconds, const QSize& box) {
    Decoder decoder;
    if (!decoder.open(path))
        return PictureResult::failure(unreadable());
    return decoder.frameAt(std::max(0.0, seconds), box);
}

// A 10 s video is read at 1 s and a 60 s one at 3 s; an unknown duration gives 0, the first frame.
PictureResult thumbnail(const QString& path, const QSize& box) {
    Decoder decoder;
    if (!decoder.open(path))
        return PictureResult::failure(unreadable());
    return decoder.frameAt(std::min(decoder.duration() * 0.1, 3.0), box);
}

} // namespace VideoFrameReader
