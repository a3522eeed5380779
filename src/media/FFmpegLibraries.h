/*
 * Declares a table of FFmpeg function pointers generated from a single list.
 * OVALITH_FFMPEG_FUNCTIONS applies the macro it is given to each pair of library and function: the
 * struct expands it into members, and the loader expands it into bind calls, so a function added
 * to the list gets both. Callers fetch the table with get(), check it for null and call through
 * its members. The FFmpeg headers supply the types, constants and declarations, while the code of
 * the listed functions is found at run time.
 */
#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/display.h>
#include <libavutil/frame.h>
#include <libavutil/log.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

#include <string>

// The FFmpeg functions Ovalith calls in process, bound on first use. FFmpeg's libraries bring
// some seventy shared libraries with them; linking them would have every launch, the desktop
// application's first of all, load and relocate them before doing anything. Plain C++, shared
// by the core and the GIF encoder.
#define OVALITH_FFMPEG_FUNCTIONS(F)                                                                \
    F(avutil, av_frame_alloc)                                                                      \
    F(avutil, av_frame_free)                                                                       \
    F(avutil, av_frame_move_ref)                                                                   \
    F(avutil, av_frame_unref)                                                                      \
    F(avutil, av_dict_free)                                                                        \
    F(avutil, av_dict_get)                                                                         \
    F(avutil, av_dict_set)                                                                         \
    F(avutil, av_display_rotation_get)                                                             \
    F(avutil, av_log_set_level)                                                                    \
    F(avutil, av_pix_fmt_desc_get)                                                                 \
    F(avcodec, av_packet_alloc)                                                                    \
    F(avcodec, av_packet_free)                                                                     \
    F(avcodec, av_packet_unref)                                                                    \
    F(avcodec, avcodec_alloc_context3)                                                             \
    F(avcodec, avcodec_flush_buffers)                                                              \
    F(avcodec, avcodec_free_context)                                                               \
    F(avcodec, avcodec_open2)                                                                      \
    F(avcodec, avcodec_parameters_to_context)                                                      \
    F(avcodec, avcodec_receive_frame)                                                              \
    F(avcodec, avcodec_send_packet)                                                                \
    F(avcodec, avcodec_descriptor_get)                                                             \
    F(avcodec, avcodec_descriptor_get_by_name)                                                     \
    F(avcodec, avcodec_get_name)                                                                   \
    F(avformat, av_find_best_stream)                                                               \
    F(avformat, av_read_frame)                                                                     \
    F(avformat, av_seek_frame)                                                                     \
    F(avformat, av_guess_format)                                                                   \
    F(avformat, av_probe_input_buffer2)                                                            \
    F(avformat, av_stream_get_side_data)                                                           \
    F(avformat, avformat_close_input)                                                              \
    F(avformat, avformat_find_stream_info)                                                         \
    F(avformat, avformat_open_input)                                                               \
    F(avformat, avformat_query_codec)                                                              \
    F(avformat, avio_closep)                                                                       \
    F(avformat, avio_open)                                                                         \
    F(swscale, sws_freeContext)                                                                    \
    F(swscale, sws_getContext)                                                                     \
    F(swscale, sws_scale)

// Each member has the name of the function it points to, so a call reads like the plain FFmpeg
// call with the table in front. A table returned by get() has every member bound, which is why
// callers test the table but not its members. It belongs to the process and must not be deleted by
// the caller.
struct FFmpegLibraries {
    // The bound functions, or null when a library or function is missing; `error` then says
    // which, for the message the caller shows.
    static const FFmpegLibraries* get(std::string* error = nullptr);

// Takes the pointer type from FFmpeg's own declaration, so the member's signature follows the
// header. The leading :: makes decltype look up the global function and not the member of the same
// name. The operand of decltype is not evaluated, so naming the function here does not require
// linking to its library. The library argument is unused in this expansion.
#define OVALITH_FFMPEG_MEMBER(library, name) decltype(&::name) name = nullptr;
    // The first word of a pair must also be the name of a SharedLibrary variable in load(),
    // because the other expansion calls bind() on it. A pair from a further library needs such a
    // variable there first.
    OVALITH_FFMPEG_FUNCTIONS(OVALITH_FFMPEG_MEMBER)
#undef OVALITH_FFMPEG_MEMBER
};
