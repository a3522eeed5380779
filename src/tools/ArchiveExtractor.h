#pragma once

#include <QString>

#include <optional>

// Unpacks a 7z, tar (plain or compressed, bzip2 included) or zip archive into a folder, in
// process. Entries with absolute paths or "..", links that point outside the folder and
// special files are refused. The archive is unpacked into a hidden folder first and its
// contents moved into place only when every entry unpacked, so a refused or broken archive
// leaves the folder as it was. An existing file is never replaced.
class ArchiveExtractor {
public:
    // Nothing on success, otherwise a message that names the archive.
    static std::optional<QString> extract(const QString& archivePath, const QString& folder);
};
