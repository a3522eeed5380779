#pragma once

#include "FrameQuantiser.h"
#include "LossyLzw.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct GifFileType;

namespace gifenc {

// Writes a looping GIF with giflib. Frames are written into a temporary file beside the output
// and renamed into place only when the whole GIF is written; if anything fails on the way, or
// the writer is dropped unfinished, the temporary file is removed and no output appears.
//
// Each frame is held back until the next one arrives, because its delay, and whether the
// screen must be wiped after it, are only known then. A frame that changes nothing is not
// written: its time is added to the one before.
class GifWriter {
public:
    // Throws EncodeError when the output folder cannot be written. `lzwTolerance` is how far
    // (in RGB) a pixel's colour may move to make the compressed data shorter; 0 keeps every
    // pixel (see LossyLzw).
    GifWriter(const std::string& outputPath, int width, int height, double lzwTolerance = 0);
    ~GifWriter();
    GifWriter(const GifWriter&) = delete;
    GifWriter& operator=(const GifWriter&) = delete;

    // Frames that say `usesSharedPalette` index these colours, stored once for the whole GIF.
    // Only before the first frame.
    void setSharedPalette(const SharedPalette& palette);
    // `start` is when the frame appears, in hundredths of a second from the beginning.
    void add(IndexedFrame frame, int64_t start);
    // Writes the last frame up to `end` (hundredths of a second), closes and renames the file.
    void finish(int64_t end);

private:
    struct PendingFrame {
        IndexedFrame frame;
        int64_t start = 0;
        bool wipeAfter = false;
    };
    void writeFrame(const PendingFrame& pending, int64_t delay);
    void writeImage(const IndexedFrame& frame, bool fullScreen, int disposal, int delay);
    void writeHeader();
    void writeLoopExtension();
    [[noreturn]] void fail(const std::string& what, int gifError);
    void discard();

    std::string m_outputPath;
    std::string m_temporaryPath;
    int m_width;
    int m_height;
    GifFileType* m_gif = nullptr;
    std::optional<PendingFrame> m_pending;
    std::vector<PaletteColor> m_sharedPalette;
    LossyLzw m_lzw;
    bool m_headerWritten = false;
    bool m_finished = false;
};

} // namespace gifenc
