/*
 * Keeps the build number in one process-wide string and joins it to the version for display; until
 * setBuildNumber is called, the version stands alone.
 */
#include "app/settings/VersionText.h"

#include <QCoreApplication>

namespace {
QString& storedBuildNumber() {
    static QString number;
    return number;
}
} // namespace

namespace VersionText {

void setBuildNumber(const QString& number) {
    // A build outside a git checkout has no number ("unknown").
    storedBuildNumber() = number == QLatin1String("unknown") ? QString() : number;
}

QString buildNumber() {
    return storedBuildNumber();
}

// An empty version gives an empty text even when there is a build number.
QString format(const QString& version, const QString& buildNumber) {
    if (version.isEmpty())
        return {};
    return buildNumber.isEmpty() ? version : version + QStringLiteral(" (") + buildNumber + u')';
}

QString current() {
    return format(QCoreApplication::applicationVersion(), buildNumber());
}

} // namespace VersionText
