#pragma once

#include <QString>

// The version as the settings screens show it: "1.4 (27)", or the version alone when the build
// has no number.
namespace VersionText {
// Set once by the program, which alone is rebuilt when the build number changes.
void setBuildNumber(const QString& number);
QString buildNumber();
QString format(const QString& version, const QString& buildNumber);
// The running application's.
QString current();
} // namespace VersionText
