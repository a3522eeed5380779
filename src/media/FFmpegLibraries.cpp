/*
 * Opens four FFmpeg libraries by versioned name and fills one table of function pointers from
 * them. get() runs load() on its first call and keeps the result for the rest of the process, so a
 * failed load is not tried again and later calls report the same error.
 */
#include "media/FFmpegLibraries.h"

#include "media/SharedLibrary.h"

#include <memory>
#include <string>

namespace {

// The libraries whose headers Ovalith was built against: the major version names the ABI.
std::string soname(const char* library, int major) {
    // For example, "avutil" and 58 give "libavutil.so.58".
    return "lib" + std::string(library) + ".so." + std::to_string(major);
}

struct Loaded {
    std::unique_ptr<FFmpegLibraries> functions;
    std::string error;
};

Loaded load() {
    static SharedLibrary avutil(soname("avutil", LIBAVUTIL_VERSION_MAJOR));
    static SharedLibrary avcodec(soname("avcodec", LIBAVCODEC_VERSION_MAJOR));
    static SharedLibrary avformat(soname("avformat", LIBAVFORMAT_VERSION_MAJOR));
    static SharedLibrary swscale(soname("swscale", LIBSWSCALE_VERSION_MAJOR));
    Loaded loaded;
    auto functions = std::make_unique<FFmpegLibraries>();
// Expands to one bind per listed function. The first failure returns while loaded.functions is
// still null, so callers get a complete table or none.
#define OVALITH_FFMPEG_BIND(library, name)                                                         \
    if (!library.bind(functions->name, #name)) {                                                   \
        loaded.error = "FFmpeg: " + library.error();                                               \
        return loaded;                                                                             \
    }
    OVALITH_FFMPEG_FUNCTIONS(OVALITH_FFMPEG_BIND)
#undef OVALITH_FFMPEG_BIND
    loaded.functions = std::move(functions);
    return loaded;
}

} // namespace

const FFmpegLibraries* FFmpegLibraries::get(std::string* error) {
    static const Loaded loaded = load();
    if (error)
        *error = loaded.error;
    return loaded.functions.get();
}
