/*
 * Opens a library with dlopen and looks up its functions with dlsym, keeping a failure as text for
 * the caller. The handle is never closed.
 */
#include "media/SharedLibrary.h"

#include <dlfcn.h>

#include <utility>

SharedLibrary::SharedLibrary(std::string soname) : m_soname(std::move(soname)) {
    // Each library finds its own dependencies; nothing else should bind to its symbols.
    m_handle = ::dlopen(m_soname.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!m_handle) {
        // dlerror() clears its message when read, so it is called once and the result kept.
        const char* reason = ::dlerror();
        m_error = "the library " + m_soname + " could not be loaded" +
                  (reason ? " (" + std::string(reason) + ")" : std::string());
    }
}

void* SharedLibrary::symbol(const char* name) {
    if (!m_handle)
        return nullptr;
    void* found = ::dlsym(m_handle, name);
    if (!found)
        m_error = "the library " + m_soname + " has no function " + name;
    return found;
}
