/*
 * Picks the interface language from the environment and swaps the application's translators to
 * match. requested() reduces the variables to an ordered list of locale names; install() walks
 * that list until it meets English or a language with a translation file, loads the files and sets
 * the default number and date locale. The list behind installed() carries over from one install()
 * to the next, so that the earlier translators can be taken out. available() searches the same
 * folders as install().
 */
#include "i18n/UiLanguage.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>

#include <memory>
#include <optional>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace UiLanguage {

namespace {

const QString ownTranslations = u":/i18n"_s;

// The translators installed last, owned by the application so they end with it.
std::vector<QPointer<QTranslator>>& installed() {
    // A QPointer turns null when its translator is deleted, so entries whose application object
    // has already gone are skipped by removeInstalled() instead of being deleted twice.
    static std::vector<QPointer<QTranslator>> translators;
    return translators;
}

void removeInstalled() {
    for (const QPointer<QTranslator>& translator : installed()) {
        if (!translator)
            continue;
        QCoreApplication::removeTranslator(translator);
        delete translator.data();
    }
    installed().clear();
}

// Until both steps succeed the unique_ptr owns the translator and deletes it on failure. After
// release() the application, its parent, owns it, and installed() only refers to it.
bool installFile(const QString& file, const QString& folder) {
    auto translator = std::make_unique<QTranslator>(QCoreApplication::instance());
    if (!translator->load(file, folder) || !QCoreApplication::installTranslator(translator.get()))
        return false;
    installed().emplace_back(translator.release());
    return true;
}

// "de_DE.UTF-8@euro" -> "de_DE"; "de-AT" -> "de_AT".
QString localeName(QString name) {
    name = name.section(u'@', 0, 0).section(u'.', 0, 0).trimmed();
    name.replace(u'-', u'_');
    return name;
}

// Names arrive here through localeName(), so "C.UTF-8" has already become "C" and matches.
bool isUntranslated(const QString& name) {
    return name == u"C" || name == u"POSIX";
}

// Where translations are looked for: a folder of .qm files named by OVALITH_TRANSLATIONS first
// (a translator's own build, tried without rebuilding Ovalith), then the ones built in.
QStringList translationFolders() {
    QStringList folders;
    if (const QString own = qEnvironmentVariable("OVALITH_TRANSLATIONS"); !own.isEmpty())
        folders.append(own);
    folders.append(ownTranslations);
    return folders;
}

// The language is the name the file was found under, which can be shorter than the one asked for.
struct Translation {
    QString language; // "de"
    QString folder;
};

// The translation of `language` Ovalith has: "de_AT" finds ovalith_de.qm.
std::optional<Translation> translationOf(const QString& language) {
    // Cuts the name at its last underscore each round: "zh_Hant_TW", "zh_Hant", "zh". Every folder
    // is tried before the name is shortened, so a built-in "de_AT" wins over a plain "de" in the
    // translator's own folder.
    for (QString name = language; !name.isEmpty(); name = name.section(u'_', 0, -2)) {
        for (const QString& folder : translationFolders())
            if (QFile::exists(folder + u"/ovalith_"_s + name + u".qm"_s))
                return Translation{name, folder};
        if (!name.contains(u'_'))
            break;
    }
    return std::nullopt;
}

} // namespace

QStringList requested(const QProcessEnvironment& environment) {
    QStringList names;
    const QString chain = environment.value(u"LANGUAGE"_s);
    for (const QString& entry : chain.split(u':', Qt::SkipEmptyParts))
        names.append(localeName(entry));
    // One usable entry in LANGUAGE is enough for the other variables to be ignored. Among those, a
    // variable set to an empty text counts as unset and the next one is tried.
    if (names.isEmpty()) {
        for (const QString& variable : {u"LC_ALL"_s, u"LC_MESSAGES"_s, u"LANG"_s}) {
            const QString value = environment.value(variable);
            if (!value.isEmpty()) {
                names.append(localeName(value));
                break;
            }
        }
    }
    QStringList languages;
    for (const QString& name : names) {
        // Stops the list rather than skipping the entry: "fr:C:de" yields only "fr", so German is
        // not used even if French has no translation.
        if (isUntranslated(name))
            break;
        // An entry such as ".UTF-8" is empty once stripped, and "de_DE.UTF-8:de_DE" names one
        // language twice; neither adds an entry.
        if (!name.isEmpty() && !languages.contains(name))
            languages.append(name);
    }
    return languages;
}

QString install(const QStringList& languages) {
    // Comes before the search, so that switching to English, which installs nothing, still takes
    // the previous translation out.
    removeInstalled();
    QString chosen = u"en"_s;
    for (const QString& language : languages) {
        if (language == u"en" || language.startsWith(u"en_"))
            break;
        if (const auto found = translationOf(language)) {
            // Ovalith's file is loaded under the name found, but Qt's catalogues under the full
            // name asked for: QTranslator::load() itself shortens "qt_de_AT" to "qt_de". A
            // catalogue that is not there is simply left out.
            installFile(u"ovalith_"_s + found->language, found->folder);
            // Qt's own texts: qt_de pulls in qtbase_de and qtmultimedia_de; Qt Quick's controls
            // and dialogs are in qtdeclarative_de.
            for (const QString& catalogue : {u"qt_"_s, u"qtdeclarative_"_s})
                installFile(catalogue + language,
                            QLibraryInfo::path(QLibraryInfo::TranslationsPath));
            chosen = found->language;
            break;
        }
    }
    // With LANGUAGE=de and LC_ALL=C the system locale is plain C, so German formats are used. With
    // LC_ALL=fr_FR.UTF-8 instead, the texts are German and the formats French.
    const QLocale system = QLocale::system();
    QLocale::setDefault(system.language() == QLocale::C && chosen != u"en" ? QLocale(chosen)
                                                                           : system);
    return chosen;
}

QStringList available() {
    QStringList languages{u"en"_s};
    for (const QString& folder : translationFolders()) {
        const QStringList files =
            QDir(folder).entryList({u"ovalith_*.qm"_s}, QDir::Files, QDir::Name);
        for (const QString& file : files) {
            // Drops the 8 characters of "ovalith_" and the 3 of ".qm": "ovalith_de.qm" gives "de".
            // A language present in both folders is listed once.
            const QString language = file.mid(8).chopped(3);
            if (!languages.contains(language))
                languages.append(language);
        }
    }
    return languages;
}

} // namespace UiLanguage
