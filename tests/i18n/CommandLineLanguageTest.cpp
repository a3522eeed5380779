/*
 * Starts the built ovalith program as a separate process under chosen language variables and
 * checks which of its texts come out translated. Some tests compare with fixed German or English
 * texts. The last one makes a pseudo-translation instead: the messages of the German catalog are
 * read with TranslationCatalog, marked at the start of each line, written to a new .ts file and
 * compiled by lrelease. The program is then pointed at that folder, and an output line without the
 * mark gives away a text that was never translated.
 */
#include "TranslationCatalog.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QXmlStreamWriter>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

struct ProgramRun {
    int status = -1;
    QString out;
    QString err;
};

ProgramRun ovalith(const QStringList& arguments, const QProcessEnvironment& environment) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(TestEnvironment::buildDir() + u"/ovalith"_s, arguments);
    // A command that reads standard input sees its end at once instead of waiting until the
    // timeout.
    process.closeWriteChannel();
    if (!process.waitForFinished(60000))
        process.kill();
    // A crash is reported as -1, so it cannot pass for one of the exit codes the tests expect.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

QProcessEnvironment inLanguage(const QString& language) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"LANGUAGE"_s, language);
    environment.insert(u"LANG"_s, u"C.UTF-8"_s);
    // Both variables take precedence over LANG, so a value set on the machine that runs the tests
    // could override the locale chosen here.
    environment.remove(u"LC_ALL"_s);
    environment.remove(u"LC_MESSAGES"_s);
    return environment;
}

// Every line a translated text begins, marked: a line of output without the mark came from a
// text that did not go through the translation.
const QString mark = u"\u00a4"_s;

QString pseudo(const QString& source) {
    QString text = mark + source;
    // Marking after each line break keeps every line of a longer message recognisable: "a\nb"
    // becomes two lines that both start with the mark.
    text.replace(u'\n', u'\n' + mark);
    return text;
}

// A pseudo-translation of every message the sources show, as lrelease makes .qm files.
QString pseudoTranslationFolder() {
    // The German file serves as the list of messages; only context, source and plural flag are
    // used, not its translations.
    const TranslationCatalog german =
        TranslationCatalog::read(QStringLiteral(OVALITH_TRANSLATIONS_DIR) + u"/ovalith_de.ts"_s);
    // Each failure in this function returns an empty string, which the calling test asserts
    // against before it runs anything.
    if (!german.error.isEmpty())
        return {};
    const QString folder = TestEnvironment::path(u"pseudo"_s);
    QDir().mkpath(folder);
    // The "xx" in the file name is the language the test asks for through LANGUAGE, whereas the
    // attribute inside the file remains "de".
    const QString ts = folder + u"/ovalith_xx.ts"_s;
    QFile file(ts);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    QXmlStreamWriter xml(&file);
    xml.writeStartDocument();
    xml.writeStartElement(u"TS"_s);
    xml.writeAttribute(u"version"_s, u"2.1"_s);
    xml.writeAttribute(u"language"_s, u"de"_s); // two plural forms, as the German file has
    for (const auto& message : german.messages) {
        xml.writeStartElement(u"context"_s);
        xml.writeTextElement(u"name"_s, message.context);
        xml.writeStartElement(u"message"_s);
        if (message.numerus)
            xml.writeAttribute(u"numerus"_s, u"yes"_s);
        xml.writeTextElement(u"source"_s, message.source);
        xml.writeStartElement(u"translation"_s);
        if (message.numerus) {
            // Both plural forms get the same marked text, so the mark appears whichever form a
            // count selects.
            xml.writeTextElement(u"numerusform"_s, pseudo(message.source));
            xml.writeTextElement(u"numerusform"_s, pseudo(message.source));
        } else {
            xml.writeCharacters(pseudo(message.source));
        }
        // These close translation, message and context in that order; each message is written in a
        // context element of its own.
        xml.writeEndElement();
        xml.writeEndElement();
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    // lrelease is another process and reads the file from disk, so everything has to be written
    // out first.
    file.close();
    QProcess lrelease;
    lrelease.start(QStringLiteral(OVALITH_LRELEASE),
                   {u"-silent"_s, ts, u"-qm"_s, folder + u"/ovalith_xx.qm"_s});
    // waitForFinished also returns false when lrelease could not be started.
    if (!lrelease.waitForFinished(60000) || lrelease.exitCode() != 0)
        return {};
    return folder;
}

} // namespace

TEST(CommandLineLanguage, AUsageErrorIsToldInGermanUnderLanguageDe) {
    const ProgramRun german = ovalith({u"compress"_s, u"--bogus"_s}, inLanguage(u"de"_s));
    EXPECT_EQ(german.status, 2);
    EXPECT_EQ(german.err, u"ovalith compress: Unbekannte Option „--bogus“\n"_s);
    EXPECT_EQ(german.out, QString());

    // A value with region and encoding must lead to the German texts as well.
    const ProgramRun unknown = ovalith({u"bogus"_s}, inLanguage(u"de_DE.UTF-8"_s));
    EXPECT_EQ(unknown.status, 2);
    EXPECT_TRUE(unknown.err.startsWith(
        u"ovalith: unbekannter Befehl „bogus“\n\nAufruf: ovalith BEFEHL [ARGUMENTE]\n"_s))
        << unknown.err.toStdString();

    // No translation for the language asked for: English, exactly as before.
    const ProgramRun english = ovalith({u"compress"_s, u"--bogus"_s}, inLanguage(u"xx:en"_s));
    EXPECT_EQ(english.status, 2);
    EXPECT_EQ(english.err, u"ovalith compress: Unknown option \"--bogus\"\n"_s);
}

TEST(CommandLineLanguage, JsonOutputStaysEnglishWhateverTheLanguage) {
    const QString missing = TestEnvironment::path(u"nothing-here.mp4"_s);
    const ProgramRun json = ovalith({u"compress"_s, u"--json"_s, missing}, inLanguage(u"de"_s));
    // The missing input makes the run fail, but the error is still delivered inside the JSON, in
    // fixed English that a script can compare.
    EXPECT_EQ(json.status, 1);
    EXPECT_TRUE(json.out.contains(u"\"error\":\"no such file or folder\""_s))
        << json.out.toStdString();
    EXPECT_TRUE(json.err.contains(u"Skipped "_s)) << json.err.toStdString();
}

// A pseudo-translation marks the start of every translated line; every line the command line
// prints for these runs must carry the mark, so none of its texts skipped the translation.
TEST(CommandLineLanguage, EveryLineOfTheseRunsGoesThroughTheTranslation) {
    const QString folder = pseudoTranslationFolder();
    ASSERT_FALSE(folder.isEmpty()) << "the pseudo-translation could not be made";
    QProcessEnvironment environment = inLanguage(u"xx"_s);
    environment.insert(u"OVALITH_TRANSLATIONS"_s, folder);
    const QString missing = TestEnvironment::path(u"nothing-here.mp4"_s);
    const QString folderInput = TestEnvironment::path(u"empty"_s);
    QDir().mkpath(folderInput);
    // Help, usage errors and ordinary runs are mixed here, so exit codes are not checked, just the
    // printed lines.
    const QList<QStringList> runs{
        {u"help"_s},
        {u"bogus"_s},
        {u"compress"_s},
        {u"compress"_s, u"--bogus"_s},
        {u"compress"_s, u"--jobs"_s, u"99"_s, missing},
        {u"compress"_s, u"--quality"_s, u"superb"_s, missing},
        {u"compress"_s, u"--set"_s, u"nonsense=1"_s, missing},
        {u"compress"_s, missing},
        {u"compress"_s, folderInput},
        {u"history"_s},
        {u"history"_s, u"--help"_s},
        {u"history"_s, u"--bogus"_s},
        {u"open"_s, u"--help"_s},
        {u"open"_s, u"--bogus"_s},
        {u"open"_s},
        {u"watch"_s},
        {u"watch"_s, u"--help"_s},
        {u"watch"_s, u"--add"_s, missing},
        {u"watch"_s, u"--bogus"_s},
        {u"tools"_s, u"--help"_s},
        {u"tools"_s, u"--bogus"_s},
        {u"tools"_s, u"status"_s, u"install"_s},
    };
    for (const QStringList& arguments : runs) {
        const ProgramRun run = ovalith(arguments, environment);
        const std::string what = arguments.join(u' ').toStdString();
        // A run that printed nothing would otherwise pass, since the loop below would have no line
        // to look at.
        EXPECT_FALSE((run.out + run.err).trimmed().isEmpty()) << what;
        for (const QString& line : (run.out + run.err).split(u'\n')) {
            if (!line.trimmed().isEmpty()) {
                // The mark may stand anywhere in the line, which allows for a prefix or
                // indentation placed before the translated text.
                EXPECT_TRUE(line.contains(mark)) << what << ": \"" << line.toStdString() << '"';
            }
        }
    }
}
