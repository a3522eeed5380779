#pragma once

namespace gifenc::Interruption {

// On SIGINT or SIGTERM the encoder stops at once: the unfinished temporary file is removed and
// the output is never created. A closed standard output (the reader went away) is not fatal.
void install();
// The file to remove when interrupted; nullptr for none. The text is copied.
void setTemporaryFile(const char* path);

} // namespace gifenc::Interruption
