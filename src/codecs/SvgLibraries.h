#pragma once

// GLib uses "signals" as a field name, which Qt defines as a keyword.
#pragma push_macro("signals")
#undef signals
#include <librsvg/rsvg.h>
#pragma pop_macro("signals")

// The librsvg and cairo functions SVG documents use, bound on first use: librsvg brings some
// thirty shared libraries that no launch needs until an SVG is opened.
#define OVALITH_SVG_FUNCTIONS(F)                                                                   \
    F(glib, g_error_free)                                                                          \
    F(gobject, g_object_unref)                                                                     \
    F(cairo, cairo_create)                                                                         \
    F(cairo, cairo_destroy)                                                                        \
    F(cairo, cairo_image_surface_create)                                                           \
    F(cairo, cairo_image_surface_get_data)                                                         \
    F(cairo, cairo_image_surface_get_stride)                                                       \
    F(cairo, cairo_paint)                                                                          \
    F(cairo, cairo_set_source_rgb)                                                                 \
    F(cairo, cairo_status_to_string)                                                               \
    F(cairo, cairo_surface_destroy)                                                                \
    F(cairo, cairo_surface_flush)                                                                  \
    F(cairo, cairo_surface_status)                                                                 \
    F(rsvg, rsvg_handle_get_geometry_for_layer)                                                    \
    F(rsvg, rsvg_handle_get_intrinsic_dimensions)                                                  \
    F(rsvg, rsvg_handle_get_intrinsic_size_in_pixels)                                              \
    F(rsvg, rsvg_handle_new_from_file)                                                             \
    F(rsvg, rsvg_handle_render_document)

struct SvgLibraries {
    // The bound functions, or null when a library or function is missing.
    static const SvgLibraries* get();

#define OVALITH_SVG_MEMBER(library, name) decltype(&::name) name = nullptr;
    OVALITH_SVG_FUNCTIONS(OVALITH_SVG_MEMBER)
#undef OVALITH_SVG_MEMBER
};
