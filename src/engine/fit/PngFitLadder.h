#pragma once

#include "model/Dimension.h"

#include <QList>
#include <QStringList>

// The settings a PNG is tried at to fit a budget, from the best to the smallest: pngquant's
// quality range first (its highest quality, with no lowest so it always writes a result), then
// fewer colours, then a smaller picture. Each step's result is no larger than the step before
// on ordinary images, so the search halves the ladder (see QualityBisection).
namespace PngFitLadder {

constexpr int maxTrials = 8;

struct Step {
    int highestQuality = 90; // "--quality 0-N"
    int colours = 256;
    ImageDimension dimension = ImageDimension::same;
    friend bool operator==(const Step&, const Step&) = default;
};

// The ladder for a job at `dimension`, best first.
QList<Step> steps(ImageDimension dimension);

QStringList arguments(const Step& step, const QString& input, const QString& output);

} // namespace PngFitLadder
