#pragma once

#include "media/FrameSlots.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVPacket;

namespace gifenc {

struct FrameDeleter {
    void operator()(AVFrame* frame) const;
};
using FramePtr = std::unique_ptr<AVFrame, FrameDeleter>;

// One decoded picture with its place in time, in the stream's own ticks (timeBase()): kept
// exact, so a millisecond container's rounding is never mistaken for a gap.
struct DecodedFrame {
    FramePtr picture;
    int64_t ticks = 0;
    int64_t durationTicks = 0; // how long it stays on screen; 0 when the file does not say
};

// Reads the first video stream of a file (a video or an animated GIF) with libavformat and
// libavcodec, in presentation order. Times come from the file itself, so a GIF keeps its own
// frame delays.
class VideoDecoder {
public:
    // Throws EncodeError when the file cannot be opened or has no video stream.
    explicit VideoDecoder(const std::string& path);
    ~VideoDecoder();
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    int width() const;
    int height() const;
    // Seconds a tick.
    Ratio timeBase() const { return m_timeBase; }
    // The length the file announces, in ticks, for the progress bar; the real end is known at
    // the end.
    std::optional<int64_t> announcedTicks() const { return m_announcedTicks; }
    // The rate the stream says it runs at (its base rate, which every timestamp fits), or its
    // average when it names none; nothing when unknown.
    std::optional<Ratio> nominalRate() const { return m_nominalRate; }
    // How long one frame lasts at that rate, for frames that carry no duration (at least a
    // tick).
    int64_t nominalFrameTicks() const { return m_nominalFrameTicks; }

    // The next frame, or nothing at the end of the stream. A damaged stretch of the file is
    // skipped; the decode ends where the file can no longer be read.
    std::optional<DecodedFrame> next();

private:
    void open(const std::string& path);
    void release();
    bool receive(DecodedFrame& out);
    void feed();

    AVFormatContext* m_format = nullptr;
    AVCodecContext* m_codec = nullptr;
    AVPacket* m_packet = nullptr;
    int m_streamIndex = -1;
    Ratio m_timeBase;
    std::optional<int64_t> m_announcedTicks;
    std::optional<Ratio> m_nominalRate;
    int64_t m_nominalFrameTicks = 1;
    std::optional<int64_t> m_lastTicks;
    bool m_inputEnded = false;  // no more packets to read
    bool m_decoderDone = false; // the decoder has given its last frame
};

} // namespace gifenc
