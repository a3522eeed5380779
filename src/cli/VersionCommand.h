#pragma once

#include "cli/CliCommand.h"

#include <QString>

// `ovalith --version`: Ovalith's version and build, then each tool a run would use, with its
// version and location.
namespace VersionCommand {

struct BuildInfo {
    QString version;     // "0.1.0"
    QString buildNumber; // the commit count, or "unknown" when built outside a git checkout
    QString commit;      // the short commit hash, or empty
};

int run(const CliContext& context, const BuildInfo& build);

// "ovalith 0.1.0 (build 412, commit 4288e14)", or "ovalith 0.1.0 (build unknown)".
QString firstLine(const BuildInfo& build);
// The version number in a tool's version line: "ffmpeg version 5.1.6-0+deb12u1 Copyright ..."
// gives "5.1.6-0+deb12u1"; the whole line when no word starts with a digit.
QString versionNumber(const QString& versionLine);

} // namespace VersionCommand
