#pragma once

#include <libraw/libraw.h>

// The LibRaw functions (its C interface) a camera's raw picture is developed with, bound on first
// use like libheif's (see HeifLibrary.h): few launches open a raw file.
#define OVALITH_RAW_FUNCTIONS(F)                                                                   \
    F(libraw_init)                                                                                 \
    F(libraw_close)                                                                                \
    F(libraw_open_file)                                                                            \
    F(libraw_unpack)                                                                               \
    F(libraw_dcraw_process)                                                                        \
    F(libraw_dcraw_make_mem_image)                                                                 \
    F(libraw_dcraw_clear_mem)

struct RawLibrary {
    // The bound functions, or null when LibRaw or one of its functions is missing.
    static const RawLibrary* get();

#define OVALITH_RAW_MEMBER(name) decltype(&::name) name = nullptr;
    OVALITH_RAW_FUNCTIONS(OVALITH_RAW_MEMBER)
#undef OVALITH_RAW_MEMBER
};
