/*
 * Finds out which libavformat reader fits a file's content and opens the file with that reader.
 * probe() does the detection for both demuxerName() and open(); stillImageReaderName() looks at
 * the first bytes and falls back on demuxerName(). FFmpeg is handed the path only in the form made
 * by url(), and the probe's name hint comes from hintName().
 */
#include "media/LiteralMediaFile.h"

#include "media/FFmpegLibraries.h"

#include <cctype>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

extern "C" {
#include <libavutil/error.h>
}

namespace LiteralMediaFile {

namespace {

// Readers look at the name only for its extension; a stand-in name with the same extension
// and nothing else gives every reader the same hint without patterns.
std::string hintName(const std::string& path) {
    // "/a/clip%d.JPG" gives "input.JPG", while ".png", "clip." and "clip.a*b" all give plain
    // "input".
    const size_t slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.find_last_of('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == name.size())
        return "input";
    const std::string extension = name.substr(dot + 1);
    for (const char c : extension) {
        if (!std::isalnum(static_cast<unsigned char>(c)))
            return "input";
    }
    return "input." + extension;
}

const AVInputFormat* probe(const FFmpegLibraries& ffmpeg, const std::string& path) {
    AVIOContext* io = nullptr;
    if (ffmpeg.avio_open(&io, url(path).c_str(), AVIO_FLAG_READ) < 0)
        return nullptr;
    const AVInputFormat* format = nullptr;
    if (ffmpeg.av_probe_input_buffer2(io, &format, hintName(path).c_str(), nullptr, 0, 0) < 0)
        format = nullptr;
    // The format is one of libavformat's own static descriptions, so it stays valid after the file
    // is closed.
    ffmpeg.avio_closep(&io);
    return format;
}

bool isImageSequenceReader(const AVInputFormat* format) {
    return format && std::strcmp(format->name, "image2") == 0;
}

} // namespace

std::string url(const std::string& path) {
    return "file:" + path;
}

std::string demuxerName(const std::string& path) {
    const FFmpegLibraries* ffmpeg = FFmpegLibraries::get();
    const AVInputFormat* format = ffmpeg ? probe(*ffmpeg, path) : nullptr;
    return format ? std::string(format->name) : std::string();
}

std::string stillImageReaderName(const std::string& path) {
    unsigned char head[8] = {};
    ssize_t got = 0;
    if (const int file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC); file >= 0) {
        // got stays 0 when the file cannot be opened and becomes -1 when reading fails; neither
        // passes the checks below, so the file goes on to the full probe.
        got = ::read(file, head, sizeof head);
        ::close(file);
    }
    static constexpr unsigned char pngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (got == sizeof head && std::memcmp(head, pngSignature, sizeof head) == 0)
        return "png_pipe";
    if (got >= 3 && head[0] == 0xff && head[1] == 0xd8 && head[2] == 0xff) {
        // "photo.JPEG" becomes "input.jpeg" after lower-casing and matches; a JPEG named
        // "photo.jpe" does not and is probed.
        std::string extension = hintName(path);
        for (char& c : extension)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (extension == "input.jpg" || extension == "input.jpeg")
            return "image2";
    }
    return demuxerName(path);
}

int open(AVFormatContext** context, const std::string& path) {
    // Without a reader chosen here, libavformat would choose again by the full name.
    const FFmpegLibraries* ffmpeg = FFmpegLibraries::get();
    if (!ffmpeg)
        return AVERROR(ENOSYS);
    const AVInputFormat* format = probe(*ffmpeg, path);
    if (!format)
        return AVERROR_INVALIDDATA;
    AVDictionary* options = nullptr;
    if (isImageSequenceReader(format))
        ffmpeg->av_dict_set(&options, "pattern_type", "none", 0);
    const int status = ffmpeg->avformat_open_input(context, url(path).c_str(), format, &options);
    // avformat_open_input leaves the options it did not use in the dictionary, so it is freed
    // after success and failure alike.
    ffmpeg->av_dict_free(&options);
    return status;
}

} // namespace LiteralMediaFile
