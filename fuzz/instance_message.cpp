// The single-instance socket's frames, as a second launch (or any local program) sends them.
#include "app/shell/InstanceMessage.h"
#include "support/FuzzSupport.h"

#include <QList>
#include <QtEndian>

namespace {

struct Taken {
    QList<QStringList> messages; // a reopen is the empty list
    bool dropped = false;        // the connection would be dropped
};

// Takes every whole frame from `buffer` as the running instance does, checking each step.
void takeAll(QByteArray& buffer, Taken& taken) {
    while (!taken.dropped) {
        const QByteArray before = buffer;
        bool malformed = false;
        const auto message = InstanceMessage::takeFrame(buffer, malformed);
        if (!message) {
            if (malformed) {
                taken.dropped = true;
                return;
            }
            // Waiting for more: nothing taken.
            FUZZ_CHECK(buffer == before);
            return;
        }
        FUZZ_CHECK(!malformed);
        const quint32 length = qFromBigEndian<quint32>(before.constData());
        FUZZ_CHECK(length > 0 && length <= InstanceMessage::maxPayloadBytes);
        FUZZ_CHECK(buffer == before.mid(4 + length));
        for (const QString& target : message->targets)
            FUZZ_CHECK(!target.isEmpty());

        // What was taken is sent again the same way, and every part of it alone is no frame.
        const QByteArray frame = message->frame();
        for (qsizetype cut = 0; cut < frame.size(); cut += 1 + frame.size() / 16) {
            QByteArray part = frame.left(cut);
            bool partMalformed = true;
            FUZZ_CHECK(!InstanceMessage::takeFrame(part, partMalformed) && !partMalformed);
            FUZZ_CHECK(part == frame.left(cut));
        }
        QByteArray again = frame;
        bool againMalformed = true;
        const auto reread = InstanceMessage::takeFrame(again, againMalformed);
        FUZZ_CHECK(reread && !againMalformed && again.isEmpty());
        FUZZ_CHECK(reread->targets == message->targets);
        taken.messages.append(message->targets);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    FuzzSupport::initialize(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));

    QByteArray whole = input;
    Taken atOnce;
    takeAll(whole, atOnce);

    // The same bytes arriving a few at a time give the same messages.
    QByteArray pieces;
    Taken inPieces;
    for (qsizetype at = 0; at < input.size() && !inPieces.dropped; at += 7) {
        pieces += input.mid(at, 7);
        takeAll(pieces, inPieces);
    }
    FUZZ_CHECK(inPieces.dropped == atOnce.dropped);
    FUZZ_CHECK(inPieces.messages == atOnce.messages);
    if (!atOnce.dropped)
        FUZZ_CHECK(pieces == whole);
    return 0;
}
