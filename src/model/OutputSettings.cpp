/*
 * Checks an output folder and a file-name format, returning a message for the first rule broken or
 * nothing when the text passes.
 */
#include "model/OutputSettings.h"

using namespace Qt::Literals::StringLiterals;

namespace OutputSettings {

std::optional<QString> folderProblem(const QString& folder) {
    // Tested first so that the message below, which quotes the folder, never carries a NUL.
    if (folder.contains(QChar(u'\0')))
        return u"The output folder contains a NUL character"_s;
    // An empty folder fails here too.
    if (!folder.startsWith(u'/'))
        return u"The output folder \"%1\" is not an absolute local folder (it must start with "
               "\"/\")"_s.arg(folder);
    return std::nullopt;
}

std::optional<QString> nameFormatProblem(const QString& format) {
    if (format.contains(u'/') || format.contains(QChar(u'\0')))
        return u"The output file name format \"%1\" may not contain \"/\" or a NUL character"_s.arg(
            QString(format).replace(QChar(u'\0'), u"\\0"_s));
    return std::nullopt;
}

} // namespace OutputSettings
