/*
 * Runs the commands in process with control characters in file names, in a URL and in the output
 * name format, and checks that none of them reaches the printed text raw. The first test pins the
 * escaped form; the second sends one hostile name through compress, open and history and reads
 * both output streams; the third expects such a name format to be refused, in a way that depends
 * on where it came from. Preferences written by a test are what the commands then read, so each
 * must be written before its run.
 */
#include "model/ControlCharacters.h"
#include "CompressRun.h"
#include "cli/HistoryCommand.h"
#include "cli/OpenCommand.h"
#include "history/CompressionHistory.h"
#include "settings/Preferences.h"
#include "support/MediaFixtures.h"
#include "support/TestEnvironment.h"

#include <QDir>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace {

using Command = int (*)(const CliContext&);

// Takes the command as a function pointer so that one table can drive all three commands. The
// terminal flags stay at the defaults of CliContext. Both streams are flushed before the strings
// are returned because QTextStream buffers its output.
CompressRun runCommand(Command command, const QByteArrayList& arguments) {
    QString out, err;
    QTextStream outStream(&out), errStream(&err);
    const int status = command({arguments, outStream, errStream});
    outStream.flush();
    errStream.flush();
    return {status, out, err};
}

// A name that recolours a terminal and forges a second line of output.
const QString hostileName = u"a\x1b[31mred\nFAILED x.png"_s;
// ESC (0x1b) turns into its octal form and the newline into a letter escape. The printable "[31m"
// stays, but without ESC it no longer acts on a terminal.
const QString escapedName = u"a\\033[31mred\\nFAILED x.png"_s;

bool holdsControl(const QString& text) {
    // Lines end in "\n"; any other control character came from a name.
    return ControlCharacters::contains(QString(text).remove(u'\n'));
}

} // namespace

TEST(ControlCharacters, AreEscapedAsLsDoes) {
    EXPECT_EQ(ControlCharacters::escaped(u"plain näme.png"_s), u"plain näme.png"_s);
    // DEL (0x7f) becomes \177. U+009B is one character but two bytes in UTF-8, 0xc2 0x9b, and each
    // byte is escaped, which gives \302\233.
    EXPECT_EQ(ControlCharacters::escaped(u"a\tb\rc\x7f\u009b"_s), u"a\\tb\\rc\\177\\302\\233"_s);
    EXPECT_EQ(ControlCharacters::escaped(hostileName), escapedName);
}

TEST(ControlCharacters, NamesThatHoldThemArePrintedEscapedByEveryCommand) {
    const QString folder = TestEnvironment::path(u"in"_s);
    const QString input = MediaFixtures::image(folder + u'/' + hostileName, 64, 48);
    // The history command only prints what is stored, so an entry with the hostile name is put
    // there first.
    prefs::compressionHistories.write(CompressionHistory::encodeList(
        {{u"1"_s, input, u"2 kB"_s, u"1 kB"_s, u"1 kB"_s, u"1 second"_s, 0.5}}));
    // ESC and newline travel as %1B and %0A and become control characters again only when the URL
    // is decoded; "/" is kept as it is.
    const QByteArray url = "ovalith://open?path=" + QUrl::toPercentEncoding(input, "/");
    const struct {
        const char* what;
        Command command;
        QByteArrayList arguments;
    } cases[] = {
        {"compress --dry-run", &CompressCommand::run, {"--dry-run", raw(input)}},
        {"compress", &CompressCommand::run, {"--set", "outputImageFormat=png", raw(input)}},
        {"open", &OpenCommand::run, {url}},
        {"open a missing file", &OpenCommand::run, {raw(input + u".gone"_s)}},
        {"compress a missing file", &CompressCommand::run, {raw(input + u".gone"_s)}},
        {"history", &HistoryCommand::run, {}},
    };
    for (const auto& c : cases) {
        const CompressRun result = runCommand(c.command, c.arguments);
        EXPECT_FALSE(holdsControl(result.out)) << c.what << "\n" << result.out.toStdString();
        EXPECT_FALSE(holdsControl(result.err)) << c.what << "\n" << result.err.toStdString();
        // Without this check a command that printed no name at all would pass. The streams are
        // joined because the name may be on either one.
        EXPECT_TRUE((result.out + result.err).contains(escapedName))
            << c.what << "\n"
            << result.out.toStdString() << result.err.toStdString();
        // holdsControl lets newlines through, so a line forged by the name has to be looked for
        // separately.
        EXPECT_FALSE(result.out.contains(u"\nFAILED x"_s)) << c.what;
    }
}

TEST(ControlCharacters, ANameFormatThatHoldsThemIsRefusedFromEverySource) {
    const QString folder = TestEnvironment::path(u"in"_s);
    const QString input = MediaFixtures::image(folder + u"/p.png"_s, 64, 48);
    // The command line, by option and by --set: a usage error that shows the format escaped.
    for (const QByteArrayList& arguments :
         {QByteArrayList{"--name-format", "_\x1b[31m", raw(input)},
          QByteArrayList{"--set", "outputFileNameFormat=_a\nb", raw(input)},
          QByteArrayList{"--set", QByteArray("outputFileNameFormat=_\xc2\x9b"), raw(input)}}) {
        const CompressRun result = CompressRun::with(arguments);
        EXPECT_EQ(result.status, exitUsage) << result.err.toStdString();
        EXPECT_TRUE(result.err.contains(u"or control characters"_s)) << result.err.toStdString();
        EXPECT_FALSE(holdsControl(result.err)) << result.err.toStdString();
    }
    EXPECT_TRUE(CompressRun::with({"--name-format", "_\x1b[31m", raw(input)})
                    .err.contains(u"Invalid value \"_\\033[31m\""_s));

    // A URL command: the format is not used (the stored one is), and the user is told.
    const QByteArray url = "ovalith://open?path=" + QUrl::toPercentEncoding(input, "/") +
                           "&fileNameFormat=%1B%5B31m_x%0Ay&imageFormat=png";
    const CompressRun opened = runCommand(&OpenCommand::run, {url});
    EXPECT_EQ(opened.status, exitSuccess) << opened.err.toStdString();
    EXPECT_TRUE(opened.err.contains(u"Ignored fileNameFormat: The output file name format "
                                    "\"\\033[31m_x\\ny\" may not contain \"/\" or control "
                                    "characters"_s))
        << opened.err.toStdString();

    // The stored setting: the job fails with the reason, and writes nothing.
    prefs::outputFileNameFormat.write(u"_\x1b]0;title\x07"_s);
    // This format comes from no argument, so it is refused when the job runs: exitFailure and a
    // reason on standard output, not a usage error on standard error.
    const CompressRun stored = CompressRun::with({"--set", "outputImageFormat=png", raw(input)});
    EXPECT_EQ(stored.status, exitFailure);
    EXPECT_TRUE(stored.out.contains(u"may not contain \"/\" or control characters"_s))
        << stored.out.toStdString();
    EXPECT_FALSE(holdsControl(stored.out)) << stored.out.toStdString();

    // Covers the files left by the runs above, hidden ones included.
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
        EXPECT_FALSE(ControlCharacters::contains(name)) << name.toStdString();
}
