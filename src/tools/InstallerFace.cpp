/*
 * Turns an installation state and a progress fraction into the texts and the retry flag a view
 * shows, where a state that has not ended falls through to the progress face.
 */
#include "tools/InstallerFace.h"

#include <cmath>

#include <QCoreApplication>

using namespace Qt::Literals::StringLiterals;

InstallerFace InstallerFace::forState(const InstallationManager::State& state,
                                      double overallProgress) {
    using K = InstallationManager::State::Kind;
    switch (state.kind) {
    case K::done:
        return {Kind::done,
                QCoreApplication::translate("InstallerFace", "Install Complete 🎉"),
                {},
                {},
                false};
    case K::error:
        return {Kind::error,
                QCoreApplication::translate("InstallerFace", "Sorry, something went wrong"),
                state.errorDescription,
                {},
                true};
    case K::idle:
    case K::installing:
    case K::validating:
        break;
    }
    return {Kind::progress,
            QCoreApplication::translate("InstallerFace", "We’re getting things ready for you."),
            QCoreApplication::translate("InstallerFace", "This usually takes a few minutes."),
            percentText(overallProgress), false};
}

QString InstallerFace::percentText(double overallProgress) {
    // Truncating keeps 0.999 at "99%" instead of rounding up to "100%". NaN or an infinite value
    // becomes 0 first, because casting it to an integer is undefined; values outside 0 to 1 are
    // not clamped.
    const double percent = std::trunc(overallProgress * 100);
    return QString::number(static_cast<long long>(std::isfinite(percent) ? percent : 0)) + u'%';
}
