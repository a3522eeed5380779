#pragma once

#include <QByteArray>
#include <QStringList>

#include <optional>

// What a second launch tells the running instance: the URLs and files it was given, or, with
// none, that the user asked for the application again. On the wire it is one frame: a 4-byte
// big-endian length, then that many bytes of UTF-8 JSON.
struct InstanceMessage {
    static constexpr quint32 maxPayloadBytes = 1 << 20;

    QStringList targets; // empty: a reopen

    bool isReopen() const { return targets.isEmpty(); }

    QByteArray frame() const;
    // Nothing while `buffer` holds less than one whole frame. A frame that is too large or does
    // not hold a message is malformed: `malformed` is set and the connection should be dropped.
    static std::optional<InstanceMessage> takeFrame(QByteArray& buffer, bool& malformed);
};
