#include "TranslationCatalog.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString translations = QStringLiteral(OVALITH_TRANSLATIONS_DIR);

QStringList translationFiles() {
    QStringList files;
    for (const QString& name : QDir(translations).entryList({u"ovalith_*.ts"_s}, QDir::Files))
        files.append(translations + u'/' + name);
    return files;
}

// What lupdate finds in the sources today, with the build's own options, in a .ts of its own.
TranslationCatalog extractedFromSources() {
    const QString fresh = TestEnvironment::path(u"fresh.ts"_s);
    QStringList arguments = QStringLiteral(OVALITH_LUPDATE_OPTIONS).split(u'|');
    arguments << u"-silent"_s << u"@"_s + QStringLiteral(OVALITH_TRANSLATED_SOURCES) << u"-ts"_s
              << fresh;
    QProcess lupdate;
    lupdate.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    lupdate.start(QStringLiteral(OVALITH_LUPDATE), arguments);
    if (!lupdate.waitForFinished(120000) || lupdate.exitCode() != 0)
        return {{}, {}, u"lupdate failed: "_s + lupdate.errorString()};
    return TranslationCatalog::read(fresh);
}

// The %1, %L2, %n and %Ln of a text, sorted.
std::string placeholders(const QString& text) {
    static const QRegularExpression marker(u"%L?(?:[1-9][0-9]?|n)"_s);
    QStringList found;
    for (auto it = marker.globalMatch(text); it.hasNext();)
        found.append(it.next().captured());
    found.sort();
    return found.join(u' ').toStdString();
}

// Tags and their attributes: a translation keeps the links and markup of its source.
std::string markup(const QString& text) {
    static const QRegularExpression tag(u"<[^<>]+>"_s);
    QStringList found;
    for (auto it = tag.globalMatch(text); it.hasNext();)
        found.append(it.next().captured());
    found.sort();
    return found.join(u' ').toStdString();
}

// The spaces and line breaks a text starts and ends with: fragments put together by the code
// rely on them.
std::string edges(const QString& text) {
    static const QRegularExpression leading(u"^\\s*"_s);
    static const QRegularExpression trailing(u"\\s*$"_s);
    return (leading.match(text).captured() + u'|' + trailing.match(text).captured()).toStdString();
}

} // namespace

TEST(TranslationFiles, EveryLanguageHoldsExactlyTheTextsOfTheSources) {
    const TranslationCatalog sources = extractedFromSources();
    ASSERT_TRUE(sources.error.isEmpty()) << sources.error.toStdString();
    ASSERT_GT(sources.messages.size(), 300); // the sources were read at all
    QSet<QString> wanted;
    for (const auto& message : sources.messages)
        wanted.insert(message.key());

    ASSERT_FALSE(translationFiles().isEmpty());
    for (const QString& file : translationFiles()) {
        const TranslationCatalog catalog = TranslationCatalog::read(file);
        ASSERT_TRUE(catalog.error.isEmpty())
            << file.toStdString() << ": " << catalog.error.toStdString();
        QSet<QString> held;
        for (const auto& message : catalog.messages)
            held.insert(message.key());
        // A text shown by the code but missing from the file would stay English.
        QStringList missing;
        for (const auto& message : sources.messages)
            if (!held.contains(message.key()))
                missing.append(message.context + u": "_s + message.source);
        // A text the code no longer shows is dead weight for the translator.
        QStringList stale;
        for (const auto& message : catalog.messages)
            if (!wanted.contains(message.key()))
                stale.append(message.context + u": "_s + message.source);
        EXPECT_TRUE(missing.isEmpty() && stale.isEmpty())
            << file.toStdString() << " is behind the sources; build the target ovalith_lupdate."
            << "\nMissing:\n  " << missing.join(u"\n  "_s).toStdString() << "\nNo longer used:\n  "
            << stale.join(u"\n  "_s).toStdString();
    }
}

TEST(TranslationFiles, GermanIsCompleteAndKeepsPlaceholdersMarkupAndEdges) {
    const TranslationCatalog german = TranslationCatalog::read(translations + u"/ovalith_de.ts"_s);
    ASSERT_TRUE(german.error.isEmpty()) << german.error.toStdString();
    EXPECT_EQ(german.language, u"de_DE"_s);
    ASSERT_FALSE(german.messages.isEmpty());
    for (const auto& message : german.messages) {
        const std::string where = (message.context + u": "_s + message.source).toStdString();
        EXPECT_EQ(message.state.toStdString(), "") << "not finished: " << where;
        // German has two plural forms: one, and every other count.
        ASSERT_EQ(message.translations.size(), message.numerus ? 2 : 1) << where;
        for (const QString& translation : message.translations) {
            EXPECT_FALSE(translation.isEmpty()) << where;
            EXPECT_EQ(placeholders(translation), placeholders(message.source)) << where;
            EXPECT_EQ(markup(translation), markup(message.source)) << where;
            EXPECT_EQ(edges(translation), edges(message.source)) << where;
        }
    }
}

// A text a window shows is a literal in QML only through qsTr(): a property that shows text,
// given a bare string with words in it, would stay English in every language.
TEST(TranslationFiles, NoWindowShowsABareEnglishLiteral) {
    // A property that shows text, at the start of a line or after "{" or ";", up to the next ";".
    static const QRegularExpression shown(
        u"(?:^|[{;])\\s*(?:[A-Za-z.]+\\.)?(?:text|title|label|placeholderText|note|description|"
        u"subtitle|heading|message|toolTip|informativeText|detailedText|caption|hint|summary|"
        u"buttonText|emptyText)\\s*:\\s*([^;]*)"_s);
    static const QRegularExpression translated(u"qsTr\\s*\\(\\s*\"(?:[^\"\\\\]|\\\\.)*\""_s);
    // A string handed to a function (panel.option("customTargetSize")) is a key, not a text.
    static const QRegularExpression argument(u"(\\w)\\s*\\(\\s*\"(?:[^\"\\\\]|\\\\.)*\""_s);
    static const QRegularExpression literal(u"\"((?:[^\"\\\\]|\\\\.)*)\""_s);
    static const QRegularExpression word(u"[A-Za-z]{2,}"_s);
    // Names that are the same in every language.
    static const QStringList everywhere{u"Ovalith"_s, u"https"_s};

    QStringList found;
    const QString sources = QStringLiteral(OVALITH_TEST_SOURCE_DIR) + u"/../src"_s;
    QDirIterator files(sources, {u"*.qml"_s}, QDir::Files, QDirIterator::Subdirectories);
    int filesRead = 0;
    while (files.hasNext()) {
        QFile file(files.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
        ++filesRead;
        int number = 0;
        for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n')) {
            ++number;
            for (auto property = shown.globalMatch(line); property.hasNext();) {
                QString expression = property.next().captured(1);
                expression.replace(translated, u"qsTr(\"\""_s);
                expression.replace(argument, u"\\1(\"\""_s);
                for (auto it = literal.globalMatch(expression); it.hasNext();) {
                    QString text = it.next().captured(1);
                    for (const QString& name : everywhere)
                        text.remove(name);
                    if (word.match(text).hasMatch())
                        found.append(QDir(sources).relativeFilePath(file.fileName()) + u':' +
                                     QString::number(number) + u": "_s + line.trimmed());
                }
            }
        }
    }
    EXPECT_GT(filesRead, 10);
    EXPECT_TRUE(found.isEmpty()) << "wrap these in qsTr():\n  "
                                 << found.join(u"\n  "_s).toStdString();
}
