/*
 * Checks folder and name-format text, returning a translated message for the first problem found,
 * or nullopt. Only the text is examined: whether the folder exists or can be written is not looked
 * at.
 */
#include "model/OutputSettings.h"

#include "model/ControlCharacters.h"

#include <QCoreApplication>

using namespace Qt::Literals::StringLiterals;

namespace OutputSettings {

std::optional<QString> folderProblem(const QString& folder) {
    if (folder.contains(QChar(u'\0')))
        return QCoreApplication::translate("OutputSettings",
                                           "The output folder contains a NUL character");
    // An empty folder is refused here too, since it has no leading slash.
    if (!folder.startsWith(u'/'))
        return QCoreApplication::translate(
                   "OutputSettings",
                   "The output folder \"%1\" is not an absolute local folder (it must start with "
                   "\"/\")")
            .arg(folder);
    return std::nullopt;
}

std::optional<QString> nameFormatProblem(const QString& format) {
    // Control characters (NUL among them) would reach every terminal and file manager that
    // shows a result's name.
    if (format.contains(u'/') || ControlCharacters::contains(format))
        return QCoreApplication::translate(
                   "OutputSettings",
                   "The output file name format \"%1\" may not contain \"/\" or control characters")
            .arg(ControlCharacters::escaped(format));
    return std::nullopt;
}

} // namespace OutputSettings
