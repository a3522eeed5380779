#pragma once

#include <cstdint>
#include <vector>

struct AVFrame;
struct SwsContext;

namespace gifenc {

// The output picture size: the source's, or narrower when a width is asked for. A GIF is never
// made larger than its source, and the aspect ratio is kept.
struct OutputSize {
    int width = 0;
    int height = 0;
};
OutputSize outputSizeFor(int sourceWidth, int sourceHeight, int requestedWidth);

// Converts decoded pictures of any size and pixel format to RGBA at the output size, with
// Lanczos filtering.
class FrameScaler {
public:
    explicit FrameScaler(OutputSize size) : m_size(size) {}
    ~FrameScaler();
    FrameScaler(const FrameScaler&) = delete;
    FrameScaler& operator=(const FrameScaler&) = delete;

    // Rows of width * 4 bytes, no padding. Throws EncodeError when the picture cannot be
    // converted.
    std::vector<uint8_t> toRgba(const AVFrame& picture);

private:
    OutputSize m_size;
    SwsContext* m_context = nullptr;
};

} // namespace gifenc
