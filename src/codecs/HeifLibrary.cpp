/*
 * Opens libheif at run time and fills a table of its functions, all or none, once per process.
 */
#include "codecs/HeifLibrary.h"

#include "media/SharedLibrary.h"

#include <memory>
#include <string>

namespace {

// The top byte of the version is the major number: 0x01000000 gives "libheif.so.1". The library
// object is static, so it outlasts this call as the bound pointers do.
std::unique_ptr<HeifLibrary> load() {
    // The library this build was compiled against: its major version names it.
    static SharedLibrary heif("libheif.so." + std::to_string(LIBHEIF_NUMERIC_VERSION >> 24));
    auto functions = std::make_unique<HeifLibrary>();
#define OVALITH_HEIF_BIND(name)                                                                    \
    if (!heif.bind(functions->name, #name))                                                        \
        return nullptr;
    OVALITH_HEIF_FUNCTIONS(OVALITH_HEIF_BIND)
#undef OVALITH_HEIF_BIND
    return functions;
}

} // namespace

const HeifLibrary* HeifLibrary::get() {
    // A failed load is remembered too: later calls return null without trying again.
    static const std::unique_ptr<HeifLibrary> loaded = load();
    return loaded.get();
}
