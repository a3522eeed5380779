/*
 * Decodes a GIF picture by picture, storing one delay for each frame; a file that cannot be read
 * as a GIF gives the defaults, with `readable` false.
 */
#include "support/GifFacts.h"

#include <QImageReader>

#include <numeric>

int GifFacts::totalMs() const {
    return std::accumulate(delaysMs.cbegin(), delaysMs.cend(), 0);
}

GifFacts GifFacts::read(const QString& path) {
    GifFacts facts;
    QImageReader reader(path, "gif");
    if (!reader.canRead())
        return facts;
    facts.readable = true;
    facts.width = reader.size().width();
    facts.height = reader.size().height();
    facts.loopCount = reader.loopCount();
    // A null picture marks the end, or a frame that cannot be decoded.
    for (;;) {
        const QImage frame = reader.read();
        if (frame.isNull())
            break;
        facts.frames.append(frame);
        facts.delaysMs.append(reader.nextImageDelay()); // the delay of the frame just read
    }
    return facts;
}
