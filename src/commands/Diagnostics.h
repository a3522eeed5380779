#pragma once

#include <QString>

#include <functional>

// Where the engine's diagnostic lines go (the ffmpeg argument list of each video build). They
// go nowhere unless a front end asks for them, so they never mix with a command's output or a
// window's; `ovalith compress --verbose` sends them to standard error.
namespace Diagnostics {
using Sink = std::function<void(const QString& line)>;
// Set once before any job runs; lines are written from the runners' worker threads, so the sink
// must be safe to call from any thread. An empty sink drops the lines.
void setSink(Sink sink);
void write(const QString& line);
// A sink that writes each line to standard error at once; `clearLine` first clears a progress
// line drawn in place there, so the two do not run together.
Sink standardError(bool clearLine = false);
} // namespace Diagnostics
