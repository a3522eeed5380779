#pragma once

#include <QString>

// The words for why a write failed, as a user can act on them. The system's own text serves
// for most causes; a file size limit (EFBIG, from RLIMIT_FSIZE or the file system's largest
// file) reads "File too large" there, which says nothing of the limit, and a bare "Unknown
// error" from a library is never what happened.
namespace WriteFailure {
// The cause behind an errno value: "No space left on device", "The file size limit was
// reached", or the system's text.
QString cause(int errorNumber);
} // namespace WriteFailure
