#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

// The size a result must fit in ("so that it fits under the mail limit"), or off. Written as a
// plain number of bytes or with a unit: B, kB, MB and GB are powers of 1000, KiB, MiB and GiB
// powers of 1024 ("10MB", "10 MB", "1.5 MiB"). Units are read in any letter case except that
// "mb" and "MB" are the same decimal megabyte: only the "i" forms are binary.
class TargetSize {
public:
    constexpr TargetSize() = default; // off
    static constexpr TargetSize ofBytes(qint64 bytes) { return TargetSize(bytes); }

    // "", "off" and "0" are off; a positive size is a size; anything else is nothing.
    static std::optional<TargetSize> parse(const QString& text);

    constexpr bool isSet() const { return m_bytes > 0; }
    constexpr qint64 bytes() const { return m_bytes; }

    // The shortest text that parses back to the same size: "off", "10MB", "1.5MiB", "12345".
    QString text() const;
    // For people: "10 MB", "200 kB", "1.5 MiB" when exact, otherwise the decimal unit rounded
    // to one decimal ("9.7 MB").
    QString label() const;

    friend constexpr bool operator==(TargetSize, TargetSize) = default;

private:
    constexpr explicit TargetSize(qint64 bytes) : m_bytes(bytes > 0 ? bytes : 0) {}
    qint64 m_bytes = 0;
};
