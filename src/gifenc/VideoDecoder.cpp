#include "VideoDecoder.h"

#include "EncodeError.h"
#include "media/LiteralMediaFile.h"

#include <algorithm>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/avutil.h>
#include <libavutil/mathematics.h>
#include <libavutil/rational.h>
#include <libavutil/version.h>
}

namespace gifenc {

// av_frame_free wants the pointer's address and nulls it; here that is only the local copy.
void FrameDeleter::operator()(AVFrame* frame) const {
    av_frame_free(&frame);
}

namespace {

int64_t frameDurationTicks(const AVFrame* frame) {
#if LIBAVUTIL_VERSION_INT >= AV_VERSION_INT(57, 30, 100)
    return frame->duration;
#else
    return frame->pkt_duration;
#endif
}

bool isUsable(AVRational rate) {
    return rate.num > 0 && rate.den > 0;
}

} // namespace

VideoDecoder::VideoDecoder(const std::string& path) {
    // The library's own chatter would bury the one line we print on failure.
    av_log_set_level(AV_LOG_QUIET);
    try {
        open(path);
    } catch (...) {
        release(); // no destructor runs for an object whose constructor failed
        throw;
    }
}

void VideoDecoder::open(const std::string& path) {
    // The name is the one file, never an image sequence or an address.
    if (LiteralMediaFile::open(&m_format, path) < 0) {
        m_format = nullptr;
        throw EncodeError("cannot read \"" + path + "\" as a video or GIF");
    }
    if (avformat_find_stream_info(m_format, nullptr) < 0)
        throw EncodeError("cannot read \"" + path + "\" as a video or GIF");

    const AVCodec* decoder = nullptr;
    m_streamIndex = av_find_best_stream(m_format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
    if (m_streamIndex < 0 || !decoder)
        throw EncodeError("\"" + path + "\" has no video stream that can be decoded");
    const AVStream* stream = m_format->streams[m_streamIndex];
    if (stream->codecpar->width <= 0 || stream->codecpar->height <= 0)
        throw EncodeError("\"" + path + "\" has a video stream without a picture size");

    m_codec = avcodec_alloc_context3(decoder);
    m_packet = av_packet_alloc();
    if (!m_codec || !m_packet)
        throw EncodeError("out of memory");
    if (avcodec_parameters_to_context(m_codec, stream->codecpar) < 0)
        throw EncodeError("cannot set up the decoder for \"" + path + "\"");
    m_codec->thread_count = 0; // as many decoding threads as the machine offers
    if (avcodec_open2(m_codec, decoder, nullptr) < 0)
        throw EncodeError("cannot open the decoder for \"" + path + "\"");

    if (!isUsable(stream->time_base))
        throw EncodeError("\"" + path + "\" has a video stream without a time base");
    m_timeBase = {stream->time_base.num, stream->time_base.den};
    if (stream->duration != AV_NOPTS_VALUE && stream->duration > 0)
        m_announcedTicks = stream->duration;
    else if (m_format->duration != AV_NOPTS_VALUE && m_format->duration > 0)
        m_announcedTicks = av_rescale_q(m_format->duration, AV_TIME_BASE_Q, stream->time_base);

    // A frame without a duration lasts as long as the average one; with no rate known, a tenth
    // of a second, as a GIF frame without a delay is shown.
    const AVRational average = isUsable(stream->avg_frame_rate) ? stream->avg_frame_rate
                               : isUsable(stream->r_frame_rate) ? stream->r_frame_rate
                                                                : AVRational{10, 1};
    m_nominalFrameTicks =
        std::max<int64_t>(1, av_rescale_q(1, av_inv_q(average), stream->time_base));
    // The base rate, not the average: the average of a variable-rate stream is lowered by its
    // quiet stretches, and a clip's short last frame raises it above a steady rate.
    const AVRational rate =
        isUsable(stream->r_frame_rate) ? stream->r_frame_rate : stream->avg_frame_rate;
    if (isUsable(rate))
        m_nominalRate = Ratio{rate.num, rate.den};
}

VideoDecoder::~VideoDecoder() {
    release();
}

// Also runs on a half-opened decoder: the FFmpeg free functions accept null pointers and null what
// they free.
void VideoDecoder::release() {
    av_packet_free(&m_packet);
    avcodec_free_context(&m_codec);
    if (m_format)
        avformat_close_input(&m_format);
}

int VideoDecoder::width() const {
    return m_format->streams[m_streamIndex]->codecpar->width;
}

int VideoDecoder::height() const {
    return m_format->streams[m_streamIndex]->codecpar->height;
}

// Each turn either returns a picture, sends more input or marks the decoder as done. After the
// end, further calls keep returning nothing.
std::optional<DecodedFrame> VideoDecoder::next() {
    DecodedFrame frame;
    while (!m_decoderDone) {
        if (receive(frame))
            return frame;
        if (!m_decoderDone)
            feed();
    }
    return std::nullopt;
}

bool VideoDecoder::receive(DecodedFrame& out) {
    FramePtr picture(av_frame_alloc());
    if (!picture)
        throw EncodeError("out of memory");
    const int status = avcodec_receive_frame(m_codec, picture.get());
    if (status == AVERROR(EAGAIN))
        return false;
    if (status < 0) { // the end, or a decoder that cannot go on
        m_decoderDone = true;
        return false;
    }

    int64_t ticks;
    if (picture->best_effort_timestamp != AV_NOPTS_VALUE)
        ticks = picture->best_effort_timestamp;
    else if (m_lastTicks)
        ticks = *m_lastTicks + m_nominalFrameTicks;
    else
        ticks = 0;
    m_lastTicks = ticks;

    out.durationTicks = std::max<int64_t>(0, frameDurationTicks(picture.get()));
    out.ticks = ticks;
    out.picture = std::move(picture);
    return true;
}

void VideoDecoder::feed() {
    if (m_inputEnded) { // drained, yet the decoder still asks for input: it has nothing more
        m_decoderDone = true;
        return;
    }
    for (;;) {
        const int status = av_read_frame(m_format, m_packet);
        if (status < 0) {
            // The end of the file, or a file cut short: decode what there is.
            m_inputEnded = true;
            // A null packet starts draining: the decoder gives out the pictures it still holds
            // back, for example for reordering.
            avcodec_send_packet(m_codec, nullptr);
            return;
        }
        // Packets of other streams, such as sound, are dropped and reading goes on.
        if (m_packet->stream_index != m_streamIndex) {
            av_packet_unref(m_packet);
            continue;
        }
        const int sent = avcodec_send_packet(m_codec, m_packet);
        // The decoder keeps its own reference to what it needs, so the packet can be reused for
        // the next read.
        av_packet_unref(m_packet);
        if (sent == AVERROR(EAGAIN) || sent >= 0 || sent == AVERROR_INVALIDDATA)
            return; // a damaged packet is skipped; the next ones may decode
        // Any other error ends the input, but pictures already in the decoder are still drained.
        m_inputEnded = true;
        avcodec_send_packet(m_codec, nullptr);
        return;
    }
}

} // namespace gifenc
