/*
 * Prints the application's build line, then one line per tool with its version number and path. A
 * tool that is missing or does not tell its version changes only its own line: the exit status is
 * a success either way.
 */
#include "cli/VersionCommand.h"

#include "cli/ToolsCommand.h"
#include "tools/ToolLocator.h"

#include <QCoreApplication>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace VersionCommand {

QString firstLine(const BuildInfo& build) {
    QString line = u"ovalith "_s + build.version +
                   QCoreApplication::translate("VersionCommand", " (build ") + build.buildNumber;
    if (!build.commit.isEmpty())
        line += QCoreApplication::translate("VersionCommand", ", commit ") + build.commit;
    return line + u')';
}

QString versionNumber(const QString& versionLine) {
    // Skipping empty parts matters: front() must not be called on an empty word, which two spaces
    // in a row would give. Only the first character counts, so "v1.2" is passed over and "1.2" is
    // taken.
    for (const QString& word : versionLine.split(u' ', Qt::SkipEmptyParts))
        if (word.front().isDigit())
            return word;
    return versionLine;
}

int run(const CliContext& context, const BuildInfo& build) {
    context.out << firstLine(build) << Qt::endl;
    // The location a run would use: the stored one, else the installed copy it would adopt.
    const ToolLocator locator;
    for (ExternalTool tool : allExternalTools) {
        const QString name = toolName(tool).leftJustified(9);
        QString path = ToolLocator::storedPath(tool);
        // An unusable stored path is replaced by what the locator finds, or by an empty one, which
        // marks the tool as missing.
        if (!ToolLocator::isUsable(path))
            path = locator.findInstalled(tool).value_or(QString());
        if (path.isEmpty()) {
            context.out << name
                        << QCoreApplication::translate("VersionCommand",
                                                       "missing (see 'ovalith tools')")
                        << Qt::endl;
            continue;
        }
        // Starts the tool and waits for it, so one that hangs delays the lines after it.
        const QString version = ToolsCommand::versionOf(tool, path);
        context.out << name
                    << (version.isEmpty()
                            ? QCoreApplication::translate("VersionCommand", "version unknown")
                            : versionNumber(version))
                    << u"  "_s << path << Qt::endl;
    }
    return exitSuccess;
}

} // namespace VersionCommand
