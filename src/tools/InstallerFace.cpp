/*
 * Turns the installer's state into the texts and flags a view needs; idle, installing and
 * validating share one progress face.
 */
#include "tools/InstallerFace.h"

#include <cmath>

using namespace Qt::Literals::StringLiterals;

InstallerFace InstallerFace::forState(const InstallationManager::State& state,
                                      double overallProgress) {
    using K = InstallationManager::State::Kind;
    switch (state.kind) {
    case K::done:
        return {Kind::done, u"Install Complete 🎉"_s, {}, {}, false};
    case K::error:
        return {Kind::error, u"Sorry, something went wrong"_s, state.errorDescription, {}, true};
    case K::idle:
    case K::installing:
    case K::validating:
        break;
    }
    return {Kind::progress, u"We’re getting things ready for you."_s,
            u"This usually takes a few minutes."_s, percentText(overallProgress), false};
}

QString InstallerFace::percentText(double overallProgress) {
    // Truncation keeps "100%" back until the work has really ended: 0.999 gives 99.9 and shows
    // "99%". NaN or infinity becomes 0, because converting either to an integer is undefined.
    const double percent = std::trunc(overallProgress * 100);
    return QString::number(static_cast<long long>(std::isfinite(percent) ? percent : 0)) + u'%';
}
