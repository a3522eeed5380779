#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// The language Ovalith speaks: the user's, as the environment names it, when Ovalith has been
// translated into it, and English otherwise. Both programs call install() once their
// application object exists; everything they show then goes through the installed translators.
namespace UiLanguage {

// The languages the user asked for, most wanted first, as gettext reads them: LANGUAGE (a colon
// list), else the first set of LC_ALL, LC_MESSAGES and LANG. "de_DE.UTF-8@euro" is "de_DE";
// "C" and "POSIX" ask for the untranslated texts and end the list.
QStringList requested(const QProcessEnvironment& environment);

// Installs the translation of the first language in `languages` Ovalith has one for (built in,
// or ovalith_LANG.qm in the folder OVALITH_TRANSLATIONS names, which comes first), with Qt's
// own for the standard dialogs and buttons when the system has it, and removes any installed
// before. An English entry, or none translated, keeps the English texts. Numbers, dates and
// sizes then take the system's formatting locale (LC_ALL, LC_NUMERIC, LANG); when that is the
// plain C locale, the chosen language's. Returns the chosen language ("de"), or "en".
QString install(const QStringList& languages);
inline QString install() {
    return install(requested(QProcessEnvironment::systemEnvironment()));
}

// The languages Ovalith has a translation for, English included ("de", "en").
QStringList available();

} // namespace UiLanguage
