/*
 * Builds the ordered list of PNG settings and turns one of them into pngquant arguments. Each
 * group of rungs continues from the last values of the group before, so only one setting changes
 * at a time.
 */
#include "engine/fit/PngFitLadder.h"

#include "commands/ImageCommand.h"
#include "engine/fit/PhotoFitSearch.h"

using namespace Qt::Literals::StringLiterals;

namespace PngFitLadder {

QList<Step> steps(ImageDimension dimension) {
    QList<Step> ladder;
    for (int quality : {90, 75, 60, 45, 30})
        ladder.append({quality, 256, dimension});
    for (int colours : {128, 64, 32, 16})
        ladder.append({30, colours, dimension});
    for (ImageDimension smaller : PhotoFitSearch::smallerSizes(dimension))
        ladder.append({30, 16, smaller});
    return ladder;
}

QStringList arguments(const Step& step, const QString& input, const QString& output) {
    QStringList arguments{u"--quality"_s, u"0-%1"_s.arg(step.highestQuality), u"--force"_s, u"-o"_s,
                          ImageCommand::plainPath(output)};
    // 256 colours is pngquant's own default, so the number is passed only below it.
    if (step.colours < 256)
        arguments << QString::number(step.colours);
    // The double dash ends the options, so an input name cannot be read as one.
    arguments << u"--"_s << ImageCommand::plainPath(input);
    return arguments;
}

} // namespace PngFitLadder
