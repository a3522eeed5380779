#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <optional>

// The download server's list of SHA-256 checksums, in the format `sha256sum` writes: one
// "<64 hex digits>  <file name>" line per file ("*" before the name marks binary mode).
class ChecksumList {
public:
    static ChecksumList parse(const QByteArray& text);
    static std::optional<ChecksumList> load(const QString& path);

    // The expected checksum (lower-case hex) of a file, looked up by its file name.
    std::optional<QByteArray> expectedFor(const QString& fileName) const;
    bool isEmpty() const { return m_sums.isEmpty(); }

    // The SHA-256 of a file's contents as lower-case hex; nothing when it cannot be read.
    static std::optional<QByteArray> sha256Of(const QString& path);

private:
    QHash<QString, QByteArray> m_sums;
};
