#pragma once

#include <string>

// A shared library opened when first needed and kept for the life of the process, so the
// functions taken from it stay valid. Plain C++: the GIF encoder uses it too.
class SharedLibrary {
public:
    // Opens the library by its versioned name, e.g. "libavformat.so.59".
    explicit SharedLibrary(std::string soname);
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    bool isOpen() const { return m_handle != nullptr; }
    // Why opening or the last bind failed, in a sentence.
    const std::string& error() const { return m_error; }

    // Points `function` at the library's symbol `name`; false when the library is not open or
    // has no such symbol.
    template <typename Function> bool bind(Function*& function, const char* name) {
        function = reinterpret_cast<Function*>(symbol(name));
        return function != nullptr;
    }

private:
    void* symbol(const char* name);

    std::string m_soname;
    void* m_handle = nullptr;
    std::string m_error;
};
