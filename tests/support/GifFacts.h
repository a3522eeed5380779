#pragma once

#include <QImage>
#include <QList>
#include <QString>

// What an animated GIF holds, as a decoder shows it: the pictures (with earlier frames and
// transparency already composed) and how long each one stays.
struct GifFacts {
    bool readable = false;
    int width = 0;
    int height = 0;
    int loopCount = 0; // -1: loops for ever
    QList<QImage> frames;
    QList<int> delaysMs;

    int totalMs() const;
    static GifFacts read(const QString& path);
};
