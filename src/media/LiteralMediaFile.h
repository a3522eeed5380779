#pragma once

#include <string>

struct AVFormatContext;

// Opens a media file with libavformat by its name alone. libavformat reads some names as
// patterns or addresses: "clip%d.jpg" as an image sequence (clip1.jpg, clip2.jpg, ...),
// "a*.png" as a glob, "http:x" as a network address. Here the name is always the one file:
// it goes through the "file:" protocol, and the reader is chosen from the content (with the
// extension as a hint) before opening, so the image-sequence reader, when it is the right one,
// is told to read exactly that file.
//
// Plain C++ on libavformat, shared by the core and the GIF encoder.
namespace LiteralMediaFile {

// "file:" + path, the form every tool and library call gets.
std::string url(const std::string& path);

// The name of the reader libavformat picks for the file's content, e.g. "jpeg_pipe",
// "png_pipe", "mov,mp4,m4a,3gp,3g2,mj2" or "image2"; empty when the file cannot be read or
// nothing recognises it.
std::string demuxerName(const std::string& path);

// The reader for a still picture. Two common cases are known from the first bytes, without
// binding FFmpeg or asking every reader: a PNG gets "png_pipe", which libavformat picks for
// anything that starts like one, and a JPEG named .jpg or .jpeg gets "image2", which then
// decodes it by that extension (libavformat picks it too for any JPEG bigger than its first
// look). Anything else is probed as by demuxerName().
std::string stillImageReaderName(const std::string& path);

// avformat_open_input for exactly this file; returns libavformat's status (0 on success).
int open(AVFormatContext** context, const std::string& path);

} // namespace LiteralMediaFile
