#pragma once

#include <QColor>
#include <QImage>
#include <QString>

#include <algorithm>
#include <vector>

// The pictures and helpers the runner benchmarks share.
namespace BatchPictures {

// Photo-like gradients, for JPEGs.
inline QImage photo(int index, QSize size) {
    QImage image(size, QImage::Format_RGB888);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixelColor(x, y,
                                QColor((x * 3 + index) % 256, (y * 5 + index) % 256,
                                       ((x + y) * 2 + index * 7) % 256));
    return image;
}

// Screenshot-like flat blocks, ten across and ten down, for PNGs: smooth full-colour gradients
// are beyond pngquant's highest quality range, and such a job fails without a result.
inline QImage screenshot(int index, QSize size) {
    QImage image(size, QImage::Format_RGB888);
    const int blockWidth = std::max(1, size.width() / 10);
    const int blockHeight = std::max(1, size.height() / 10);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const int block = (x / blockWidth + y / blockHeight * 10 + index) % 48;
            image.setPixelColor(x, y, QColor(block * 5, 255 - block * 5, (block * 37) % 256));
        }
    return image;
}

// Quoted for a POSIX shell.
inline QString quoted(const QString& text) {
    QString inner = text;
    inner.replace(QStringLiteral("'"), QStringLiteral("'\\''"));
    return QStringLiteral("'") + inner + QStringLiteral("'");
}

inline double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace BatchPictures
