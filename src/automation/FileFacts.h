#pragma once

#include <QHashFunctions>
#include <QString>

#include <optional>

// Which file a path names at this moment: the same device and inode, with the same contents'
// modification time, is the same file under whatever name it has since taken (a rename keeps
// all three; a new file that happens to reuse a freed inode has another modification time).
struct FileIdentity {
    quint64 device = 0;
    quint64 inode = 0;
    qint64 modifiedNanoseconds = 0;
    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

inline size_t qHash(const FileIdentity& identity, size_t seed = 0) {
    return qHashMulti(seed, identity.device, identity.inode, identity.modifiedNanoseconds);
}

struct FileFacts {
    FileIdentity identity;
    bool isRegularFile = false; // symbolic links followed
    qint64 size = 0;

    // Nothing when nothing is there.
    static std::optional<FileFacts> of(const QString& path);
};
