#pragma once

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

// One decoded picture with its place in time, in seconds from the start of the stream.
struct DecodedFrame {
    FramePtr picture;
    double time = 0;
    double duration = 0; // how long it stays on screen; 0 when the file does not say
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
    // The length the file announces, for the progress bar; the real end is known at the end.
    std::optional<double> announcedDuration() const { return m_announcedDuration; }
    // How long one frame lasts at the stream's nominal rate, for frames that carry no duration.
    double nominalFrameDuration() const { return m_nominalFrameDuration; }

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
    double m_timeBase = 0;
    std::optional<double> m_announcedDuration;
    double m_nominalFrameDuration = 0.1;
    std::optional<double> m_lastTime;
    bool m_inputEnded = false;  // no more packets to read
    bool m_decoderDone = false; // the decoder has given its last frame
};

} // namespace gifenc
