#pragma once

#include <QString>

// Moves that never replace what is already there. A rename onto an existing name fails rather
// than silently destroying the file that had it, even when another process creates that name
// at the same moment.
namespace FileMoves {

enum class Result {
    moved,
    nameTaken, // something exists at the destination; nothing was moved
    failed,    // another error (see errno-style text in `error`)
};

struct Outcome {
    Result result = Result::failed;
    QString error;       // the system's description when `failed`
    int errorNumber = 0; // its errno value
};

// Renames `from` to `to` within one file system, atomically refusing an existing `to`:
// renameat2(RENAME_NOREPLACE) where the file system supports it, else link() + unlink(), else
// an exclusively created placeholder that the rename then takes over.
Outcome renameNoReplace(const QString& from, const QString& to);
Outcome renameNoReplace(const QByteArray& from, const QByteArray& to); // raw path bytes

} // namespace FileMoves
