#include "codecs/RawLibrary.h"

#include "media/SharedLibrary.h"

#include <memory>
#include <string>

namespace {

std::unique_ptr<RawLibrary> load() {
    // The thread-safe build, as the program was linked against before; named by its interface
    // version.
    static SharedLibrary raw("libraw_r.so." + std::to_string(LIBRAW_SHLIB_CURRENT));
    auto functions = std::make_unique<RawLibrary>();
#define OVALITH_RAW_BIND(name)                                                                     \
    if (!raw.bind(functions->name, #name))                                                         \
        return nullptr;
    OVALITH_RAW_FUNCTIONS(OVALITH_RAW_BIND)
#undef OVALITH_RAW_BIND
    return functions;
}

} // namespace

const RawLibrary* RawLibrary::get() {
    static const std::unique_ptr<RawLibrary> loaded = load();
    return loaded.get();
}
