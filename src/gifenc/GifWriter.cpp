/*
 * Turns finished palette frames into a looping GIF, built in a hidden temporary file that takes
 * the output's name only after everything has been written. add() holds one frame in m_pending;
 * the next frame that changes something, or finish(), supplies its delay and sends it through
 * writeFrame() to writeImage(), which crops it, compresses it with LossyLzw and hands the bytes to
 * giflib. The screen header goes out with the first frame written, so a shared palette must be set
 * before then. Failures end in discard(), directly or through the destructor, which closes and
 * deletes the temporary file.
 */
#include "GifWriter.h"

#include "EncodeError.h"
#include "Interruption.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <gif_lib.h>
#include <sys/stat.h>
#include <unistd.h>

namespace gifenc {

namespace {

constexpr int64_t longestDelay = 65535; // the GIF delay field is 16 bits of hundredths

// GIF colour tables hold a power of two entries, and giflib refuses a map of another size.
// Doubling from 2 gives 8 for 5 colours, and 2 for an empty palette.
int colorTableSize(size_t colors) {
    int size = 2;
    while (static_cast<size_t>(size) < colors)
        size *= 2;
    return size;
}

// "a.gif" gives ".", "/a.gif" gives "/" and "out/a.gif" gives "out". The temporary file has to
// share the output's folder, because rename() cannot cross file systems.
std::string folderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string gifErrorText(int error) {
    const char* text = GifErrorString(error);
    return text ? text : "unknown error";
}

std::string nameOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

GifWriter::GifWriter(const std::string& outputPath, int width, int height, double lzwTolerance)
    : m_outputPath(outputPath), m_width(width), m_height(height), m_lzw(lzwTolerance) {
    if (width > 65535 || height > 65535)
        throw EncodeError("the picture is too large for a GIF (" + std::to_string(width) + "x" +
                          std::to_string(height) + ")");

    // Hidden and without a media extension, so folder watchers do not take it for a result.
    std::string pattern = folderOf(outputPath) + "/." + nameOf(outputPath) + ".XXXXXX";
    const int fd = mkstemp(pattern.data());
    if (fd < 0)
        throw EncodeError("cannot write \"" + outputPath + "\": " + std::strerror(errno));
    m_temporaryPath = pattern;
    // Registered as soon as the file exists, so that an interruption from here on removes it.
    Interruption::setTemporaryFile(m_temporaryPath.c_str());

    // mkstemp makes the file private; the result gets the usual permissions.
    const mode_t mask = umask(0);
    // The mask can only be read by setting it, so it is put straight back. With a mask of 022 the
    // file becomes 0644.
    umask(mask);
    fchmod(fd, 0666 & ~mask);

    int error = 0;
    m_gif = EGifOpenFileHandle(fd, &error);
    if (!m_gif) {
        // No giflib handle owns the descriptor yet, so discard() cannot close it. The destructor
        // does not run when a constructor throws, so the clean-up has to happen here.
        close(fd);
        discard();
        throw EncodeError("cannot write \"" + outputPath + "\": " + gifErrorText(error));
    }
    // Selects GIF89a, which the loop and graphics control extensions need. The version stamp is
    // written with the screen description, so this comes first.
    EGifSetGifVersion(m_gif, true);
}

void GifWriter::setSharedPalette(const SharedPalette& palette) {
    // The extra entry's index equals the number of colours: with 200 colours, index 200 is the
    // transparent one. The palette may therefore hold at most 255 colours to fit the 256 entry
    // table in writeHeader().
    m_sharedPalette = palette.colors();
    m_sharedPalette.emplace_back(); // the transparent index
}

void GifWriter::writeHeader() {
    // Written with the first frame, once a shared palette is known.
    ColorMapObject* colorMap = nullptr;
    if (!m_sharedPalette.empty()) {
        // Zero-filled to the full 256 because giflib copies the rounded-up table size, which may
        // reach past the last palette entry.
        GifColorType colors[256] = {};
        for (size_t i = 0; i < m_sharedPalette.size(); ++i)
            colors[i] = {m_sharedPalette[i].red, m_sharedPalette[i].green, m_sharedPalette[i].blue};
        colorMap = GifMakeMapObject(colorTableSize(m_sharedPalette.size()), colors);
        if (!colorMap)
            throw EncodeError("out of memory");
    }
    const int written = EGifPutScreenDesc(m_gif, m_width, m_height, 8, 0, colorMap);
    GifFreeMapObject(colorMap);
    if (written == GIF_ERROR)
        fail("cannot write", m_gif->Error);
    writeLoopExtension();
    m_headerWritten = true;
}

GifWriter::~GifWriter() {
    if (!m_finished)
        discard();
}

// Can be called repeatedly: each half runs only while its handle or path is still set.
void GifWriter::discard() {
    if (m_gif) {
        int error = 0;
        EGifCloseFile(m_gif, &error);
        m_gif = nullptr;
    }
    if (!m_temporaryPath.empty()) {
        Interruption::setTemporaryFile(nullptr);
        unlink(m_temporaryPath.c_str());
        m_temporaryPath.clear();
    }
}

void GifWriter::fail(const std::string& what, int gifError) {
    // The reason is built before discard(), since closing and unlinking may overwrite errno. The
    // giflib error arrives by value because discard() also frees the handle it was read from.
    std::string reason = gifErrorText(gifError);
    if (gifError == E_GIF_ERR_WRITE_FAILED && errno != 0)
        reason = std::strerror(errno);
    discard();
    throw EncodeError(what + " \"" + m_outputPath + "\": " + reason);
}

void GifWriter::writeLoopExtension() {
    // The NETSCAPE2.0 application block: loop count 0, for ever.
    static const char application[] = "NETSCAPE2.0";
    // 1 is the sub-block's id; the other two bytes are the loop count, low byte first.
    static const unsigned char loop[] = {1, 0, 0};
    if (EGifPutExtensionLeader(m_gif, APPLICATION_EXT_FUNC_CODE) == GIF_ERROR ||
        EGifPutExtensionBlock(m_gif, 11, application) == GIF_ERROR ||
        EGifPutExtensionBlock(m_gif, 3, loop) == GIF_ERROR ||
        EGifPutExtensionTrailer(m_gif) == GIF_ERROR)
        fail("cannot write", m_gif->Error);
}

void GifWriter::add(IndexedFrame frame, int64_t start) {
    if (m_pending) {
        // The held frame keeps its start, so the skipped time falls to it: with starts 0, 10 (no
        // change) and 20, the first frame gets a delay of 20. A frame without pixels that clears
        // the screen is not skipped, because the wipe belongs to the frame before it.
        if (frame.changesNothing())
            return;
        m_pending->wipeAfter = frame.clearsScreen;
        writeFrame(*m_pending, start - m_pending->start);
    }
    m_pending = PendingFrame{std::move(frame), start, false};
}

void GifWriter::finish(int64_t end) {
    if (!m_pending)
        throw EncodeError("no picture could be decoded");
    writeFrame(*m_pending, end - m_pending->start);
    m_pending.reset();

    int error = 0;
    const int closed = EGifCloseFile(m_gif, &error);
    // Cleared before the result is checked, so that fail() and discard() do not close the handle a
    // second time.
    m_gif = nullptr;
    if (closed == GIF_ERROR)
        fail("cannot write", error);
    if (std::rename(m_temporaryPath.c_str(), m_outputPath.c_str()) != 0) {
        const std::string reason = std::strerror(errno);
        discard();
        throw EncodeError("cannot write \"" + m_outputPath + "\": " + reason);
    }
    // The temporary name no longer exists after the rename, so neither an interruption nor the
    // destructor has anything left to remove.
    Interruption::setTemporaryFile(nullptr);
    m_temporaryPath.clear();
    m_finished = true;
}

void GifWriter::writeFrame(const PendingFrame& pending, int64_t delay) {
    if (!m_headerWritten)
        writeHeader();
    // Frames whose starts round to the same hundredth would otherwise get a delay of 0.
    delay = std::max<int64_t>(delay, 1);
    const int disposal = pending.wipeAfter ? DISPOSE_BACKGROUND : DISPOSE_DO_NOT;
    if (pending.frame.indices.empty()) { // only the first frame can be empty: nothing painted
        IndexedFrame blank;
        blank.indices.assign(static_cast<size_t>(m_width) * m_height, 0);
        blank.palette.resize(2);
        blank.transparentIndex = 0;
        writeImage(blank, pending.wipeAfter, disposal,
                   static_cast<int>(std::min(delay, longestDelay)));
    } else {
        writeImage(pending.frame, pending.wipeAfter, disposal,
                   static_cast<int>(std::min(delay, longestDelay)));
    }
    // Longer than one delay can say: the rest is spent on frames that change nothing.
    IndexedFrame nothing;
    nothing.indices.assign(static_cast<size_t>(m_width) * m_height, 0);
    nothing.palette.resize(2);
    nothing.transparentIndex = 0;
    // A delay of 70000 puts 65535 on the image above and leaves 4465 for one filler; exactly 65535
    // needs none.
    for (delay -= longestDelay; delay > 0; delay -= longestDelay)
        writeImage(nothing, false, DISPOSE_DO_NOT, static_cast<int>(std::min(delay, longestDelay)));
}

void GifWriter::writeImage(const IndexedFrame& frame, bool fullScreen, int disposal, int delay) {
    // Only the rectangle that holds painted pixels is stored; a frame whose screen is wiped
    // afterwards covers the whole picture so that the wipe does too.
    int left = 0, top = 0, right = m_width - 1, bottom = m_height - 1;
    if (!fullScreen && frame.transparentIndex >= 0) {
        const auto transparent = static_cast<uint8_t>(frame.transparentIndex);
        // The bounds start inside out, so the first painted pixel sets all four, and right stays
        // -1 if there is none.
        left = m_width;
        top = m_height;
        right = -1;
        bottom = -1;
        for (int y = 0; y < m_height; ++y) {
            const uint8_t* row = &frame.indices[static_cast<size_t>(y) * m_width];
            for (int x = 0; x < m_width; ++x) {
                if (row[x] == transparent)
                    continue;
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
        // An image needs at least one pixel, so a wholly transparent frame is stored as the 1x1
        // top left corner.
        if (right < 0)
            left = right = top = bottom = 0;
    }

    // A graphics control block applies to the image after it, so it must precede the image
    // description.
    GraphicsControlBlock control{};
    control.DisposalMode = disposal;
    control.UserInputFlag = false;
    control.DelayTime = delay;
    control.TransparentColor =
        frame.transparentIndex >= 0 ? frame.transparentIndex : NO_TRANSPARENT_COLOR;
    GifByteType extension[4];
    const size_t length = EGifGCBToExtension(&control, extension);
    if (EGifPutExtension(m_gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension) ==
        GIF_ERROR)
        fail("cannot write", m_gif->Error);

    ColorMapObject* colorMap = nullptr; // none: the shared palette
    const std::vector<PaletteColor>& palette =
        frame.usesSharedPalette ? m_sharedPalette : frame.palette;
    if (!frame.usesSharedPalette) {
        GifColorType colors[256] = {};
        for (size_t i = 0; i < frame.palette.size(); ++i)
            colors[i] = {frame.palette[i].red, frame.palette[i].green, frame.palette[i].blue};
        colorMap = GifMakeMapObject(colorTableSize(frame.palette.size()), colors);
        if (!colorMap)
            throw EncodeError("out of memory");
    }
    // Both bounds are inclusive: painted columns 3 to 7 make a width of 5.
    const int width = right - left + 1;
    const int height = bottom - top + 1;
    const int described = EGifPutImageDesc(m_gif, left, top, width, height, false, colorMap);
    GifFreeMapObject(colorMap);
    if (described == GIF_ERROR)
        fail("cannot write", m_gif->Error);

    // giflib has written the code size for the colour table (never under 2 bits); the codes
    // come from our own LZW stage, in sub-blocks of up to 255 bytes.
    std::vector<uint8_t> pixels;
    pixels.reserve(static_cast<size_t>(width) * height);
    for (int y = top; y <= bottom; ++y) {
        const auto row = frame.indices.begin() + static_cast<ptrdiff_t>(y) * m_width + left;
        pixels.insert(pixels.end(), row, row + width);
    }
    // The table size is a power of two, so its trailing zero bits are its exponent: 8 colours give
    // 3, while 2 colours give 1 and are raised to 2.
    const int codeSize = std::max(2, std::countr_zero(unsigned(colorTableSize(palette.size()))));
    // The width passed is the cropped one, as LossyLzw uses it to find the pixels above and below.
    const std::vector<uint8_t> codes =
        m_lzw.encode(pixels, static_cast<size_t>(width), codeSize, palette, frame.transparentIndex);
    GifByteType block[256];
    // 600 bytes of codes go out as blocks of 255, 255 and 90, each led by its length byte.
    for (size_t at = 0; at < codes.size(); at += 255) {
        const size_t length = std::min<size_t>(255, codes.size() - at);
        block[0] = static_cast<GifByteType>(length);
        std::copy_n(codes.begin() + static_cast<ptrdiff_t>(at), length, block + 1);
        if ((at == 0 ? EGifPutCode(m_gif, codeSize, block) : EGifPutCodeNext(m_gif, block)) ==
            GIF_ERROR)
            fail("cannot write", m_gif->Error);
    }
    // A null block writes the zero length that ends the image data.
    if (EGifPutCodeNext(m_gif, nullptr) == GIF_ERROR)
        fail("cannot write", m_gif->Error);
}

} // namespace gifenc
