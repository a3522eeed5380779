/*
 * Writes a message as a length-prefixed JSON frame and reads such frames back from a growing
 * buffer. takeFrame() removes one frame from the front per call, so bytes of a following frame
 * stay for the next call.
 */
#include "app/shell/InstanceMessage.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtEndian>

using namespace Qt::Literals::StringLiterals;

QByteArray InstanceMessage::frame() const {
    QJsonObject object;
    if (isReopen())
        object.insert(u"reopen"_s, true);
    else
        object.insert(u"open"_s, QJsonArray::fromStringList(targets));
    const QByteArray payload = QJsonDocument(object).toJson(QJsonDocument::Compact);
    QByteArray framed(4, Qt::Uninitialized);
    qToBigEndian(quint32(payload.size()), framed.data());
    return framed + payload;
}

std::optional<InstanceMessage> InstanceMessage::takeFrame(QByteArray& buffer, bool& malformed) {
    malformed = false;
    if (buffer.size() < 4)
        return std::nullopt;
    const quint32 length = qFromBigEndian<quint32>(buffer.constData());
    // Checked before the payload is awaited, so an oversized length is refused after four bytes.
    if (length == 0 || length > maxPayloadBytes) {
        malformed = true;
        return std::nullopt;
    }
    // The size is at least 4 here, so the subtraction cannot wrap. With 10 bytes buffered and a
    // length of 8, 6 < 8 leaves the buffer untouched.
    if (quint32(buffer.size()) - 4 < length)
        return std::nullopt;
    const QByteArray payload = buffer.mid(4, length);
    buffer.remove(0, 4 + length);

    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(payload, &error);
    // Set early so that each failing return below reports it; the two successful ones clear it.
    malformed = true;
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    if (object.size() != 1)
        return std::nullopt;
    InstanceMessage message;
    if (object.value(u"reopen"_s) == QJsonValue(true)) {
        malformed = false;
        return message;
    }
    const QJsonValue open = object.value(u"open"_s);
    if (!open.isArray() || open.toArray().isEmpty())
        return std::nullopt;
    for (const QJsonValue& target : open.toArray()) {
        if (!target.isString() || target.toString().isEmpty())
            return std::nullopt;
        message.targets.append(target.toString());
    }
    malformed = false;
    return message;
}
