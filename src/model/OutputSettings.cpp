#include "model/OutputSettings.h"

#include "model/ControlCharacters.h"

using namespace Qt::Literals::StringLiterals;

namespace OutputSettings {

std::optional<QString> folderProblem(const QString& folder) {
    if (folder.contains(QChar(u'\0')))
        return u"The output folder contains a NUL character"_s;
    if (!folder.startsWith(u'/'))
        return u"The output folder \"%1\" is not an absolute local folder (it must start with "
               "\"/\")"_s.arg(folder);
    return std::nullopt;
}

std::optional<QString> nameFormatProblem(const QString& format) {
    // Control characters (NUL among them) would reach every terminal and file manager that
    // shows a result's name.
    if (format.contains(u'/') || ControlCharacters::contains(format))
        return u"The output file name format \"%1\" may not contain \"/\" or control characters"_s
            .arg(ControlCharacters::escaped(format));
    return std::nullopt;
}

} // namespace OutputSettings
