#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

// What every fuzz target shares: a private home, configuration and temporary folder made once
// per process (so a target never reads or writes the user's own files), a Qt application
// object for the code that asks for one, and a check that stops the run with a message, which
// libFuzzer then reports as a crash with the input that caused it.
namespace FuzzSupport {

// Makes the folders and the application object; call from LLVMFuzzerInitialize.
void initialize(int* argc, char*** argv);

// The private folders, each existing and empty at start.
QString home();
QString configFolder();
QString scratch(); // for files a target writes per input

// Empties the configuration folder and forgets command-line overrides, so that one input
// never sees what another left behind.
void resetStore();

// Reports the broken property and the input's text, then aborts.
[[noreturn]] void fail(const char* what, const char* file, int line, const QString& detail = {});

// Every file and folder below `root` with its type, size and contents' hash, in a stable order:
// two listings compare equal when nothing below `root` changed.
QByteArray treeListing(const QString& root);
// The lines of one listing that the other lacks, for a failure's message.
QString listingDifference(const QByteArray& before, const QByteArray& after);

// The input as bytes without copying.
inline QByteArray bytes(const uint8_t* data, size_t size) {
    return QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
}

} // namespace FuzzSupport

// A property that must hold for every input; not compiled out in optimised builds.
#define FUZZ_CHECK(condition, ...)                                                                 \
    do {                                                                                           \
        if (!(condition))                                                                          \
            FuzzSupport::fail(#condition, __FILE__, __LINE__ __VA_OPT__(, ) __VA_ARGS__);          \
    } while (false)
