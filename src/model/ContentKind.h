#pragma once

#include <QByteArray>
#include <QString>

// What a file holds, judged from its first bytes (the formats' own signatures), for telling
// when a file's name says one thing and its content another: a PNG named .mp4, an animated GIF
// named .jpg. Only signatures that cannot be mistaken are used; anything else is "unknown" and
// the name is trusted, as before.
struct ContentKind {
    enum class Kind { unknown, stillImage, gif, video };
    Kind kind = Kind::unknown;
    QString format; // "PNG", "JPEG", "Matroska" ..., for messages

    // At least the first 16 bytes of a file, more when there are.
    static ContentKind of(const QByteArray& firstBytes);
};
