#pragma once

#include <libheif/heif.h>

// The libheif functions a HEIC picture is decoded with, bound on first use: libheif brings its
// codecs (x265, libde265, aom, dav1d, SVT-AV1), whose loading and start-up would otherwise be part
// of every launch of the command line.
#define OVALITH_HEIF_FUNCTIONS(F)                                                                  \
    F(heif_context_alloc)                                                                          \
    F(heif_context_free)                                                                           \
    F(heif_context_read_from_file)                                                                 \
    F(heif_context_get_primary_image_handle)                                                       \
    F(heif_decode_image)                                                                           \
    F(heif_image_get_height)                                                                       \
    F(heif_image_get_plane_readonly)                                                               \
    F(heif_image_get_width)                                                                        \
    F(heif_image_handle_get_nclx_color_profile)                                                    \
    F(heif_image_handle_get_raw_color_profile)                                                     \
    F(heif_image_handle_get_raw_color_profile_size)                                                \
    F(heif_image_handle_release)                                                                   \
    F(heif_image_release)                                                                          \
    F(heif_nclx_color_profile_free)

struct HeifLibrary {
    // The bound functions, or null when libheif or one of its functions is missing.
    static const HeifLibrary* get();

#define OVALITH_HEIF_MEMBER(name) decltype(&::name) name = nullptr;
    OVALITH_HEIF_FUNCTIONS(OVALITH_HEIF_MEMBER)
#undef OVALITH_HEIF_MEMBER
};
