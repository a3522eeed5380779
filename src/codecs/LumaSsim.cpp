/*
 * Scores two pictures by gathering luma sums over 4 × 4 pixel blocks and joining each 2 × 2 group
 * of blocks into one 8 × 8 window. Only two rows of blocks are held at a time: the row being
 * filled and the one above it. Every pixel is therefore converted and summed once, although
 * neighbouring windows overlap by half.
 */
#include "codecs/LumaSsim.h"

#include <algorithm>
#include <vector>

namespace LumaSsim {

namespace {

constexpr int window = 8;
constexpr int step = 4;

// One row of luma at a time, so a large photo costs two rows of floats, not two copies.
void lumaRow(const QImage& image, int y, std::vector<float>& row) {
    // The cast holds only for 32-bit pixels, so callers convert first; `row` needs at least the
    // image's width in entries.
    const auto* pixels = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) {
        const QRgb p = pixels[x];
        row[size_t(x)] =
            0.299f * float(qRed(p)) + 0.587f * float(qGreen(p)) + 0.114f * float(qBlue(p));
    }
}

} // namespace

std::optional<double> compare(const QImage& reference, const QImage& distorted) {
    if (reference.size() != distorted.size() || reference.width() < window ||
        reference.height() < window)
        return std::nullopt;
    // Both become 32-bit RGB, which lumaRow() reads, with alpha left out of the score.
    const QImage a = reference.convertToFormat(QImage::Format_RGB32);
    const QImage b = distorted.convertToFormat(QImage::Format_RGB32);
    const int width = a.width();
    const int height = a.height();
    // Always one less than the number of whole blocks, so `column + 1` below stays in range: a
    // width of 18 gives 4 blocks and 3 windows, and the last 2 pixels are not scored.
    const int columns = (width - window) / step + 1;

    // Running sums per window column over the rows of the current band of 8.
    struct Sums {
        double a = 0, b = 0, aa = 0, bb = 0, ab = 0;
    };
    constexpr double c1 = (0.01 * 255) * (0.01 * 255);
    constexpr double c2 = (0.03 * 255) * (0.03 * 255);
    std::vector<float> rowA(static_cast<size_t>(width)), rowB(static_cast<size_t>(width));
    // Each 4-row block's sums per 4-pixel column block; a window is 2 × 2 of them.
    const int blockColumns = width / step;
    std::vector<Sums> previous(static_cast<size_t>(blockColumns));
    std::vector<Sums> current(static_cast<size_t>(blockColumns));
    double total = 0;
    long count = 0;
    for (int blockRow = 0; blockRow < height / step; ++blockRow) {
        std::fill(current.begin(), current.end(), Sums{});
        for (int y = blockRow * step; y < blockRow * step + step; ++y) {
            lumaRow(a, y, rowA);
            lumaRow(b, y, rowB);
            for (int x = 0; x < blockColumns * step; ++x) {
                Sums& s = current[size_t(x / step)];
                const double va = rowA[size_t(x)];
                const double vb = rowB[size_t(x)];
                s.a += va;
                s.b += vb;
                s.aa += va * va;
                s.bb += vb * vb;
                s.ab += va * vb;
            }
        }
        // The first row of blocks has none above it to form a window with.
        if (blockRow > 0) {
            for (int column = 0; column < columns; ++column) {
                Sums w;
                for (const Sums* s : {&previous[size_t(column)], &previous[size_t(column + 1)],
                                      &current[size_t(column)], &current[size_t(column + 1)]}) {
                    w.a += s->a;
                    w.b += s->b;
                    w.aa += s->aa;
                    w.bb += s->bb;
                    w.ab += s->ab;
                }
                constexpr double n = window * window;
                const double meanA = w.a / n;
                const double meanB = w.b / n;
                // Variance as the mean of squares less the square of the mean, which is why plain
                // sums are enough. For two flat pictures varA, varB and cov are 0, and c2 keeps
                // the division defined.
                const double varA = w.aa / n - meanA * meanA;
                const double varB = w.bb / n - meanB * meanB;
                const double cov = w.ab / n - meanA * meanB;
                total += ((2 * meanA * meanB + c1) * (2 * cov + c2)) /
                         ((meanA * meanA + meanB * meanB + c1) * (varA + varB + c2));
                ++count;
            }
        }
        // This row becomes the upper half of the next windows; the old upper row is cleared and
        // reused.
        std::swap(previous, current);
    }
    if (count == 0)
        return std::nullopt;
    return total / double(count);
}

} // namespace LumaSsim
