/*
 * Loads four libraries and resolves the listed functions by name, once; a single missing one makes
 * get() return null for the rest of the run.
 */
#include "codecs/SvgLibraries.h"

#include "media/SharedLibrary.h"

#include <memory>

namespace {

std::unique_ptr<SvgLibraries> load() {
    // Static, so that the library objects outlive load(), as the bound pointers do.
    static SharedLibrary glib("libglib-2.0.so.0");
    static SharedLibrary gobject("libgobject-2.0.so.0");
    static SharedLibrary cairo("libcairo.so.2");
    static SharedLibrary rsvg("librsvg-2.so.2");
    auto functions = std::make_unique<SvgLibraries>();
#define OVALITH_SVG_BIND(library, name)                                                            \
    if (!library.bind(functions->name, #name))                                                     \
        return nullptr;
    OVALITH_SVG_FUNCTIONS(OVALITH_SVG_BIND)
#undef OVALITH_SVG_BIND
    return functions;
}

} // namespace

const SvgLibraries* SvgLibraries::get() {
    static const std::unique_ptr<SvgLibraries> loaded = load();
    return loaded.get();
}
