/*
 * Compares the manual pages with the --help output of the programs, and tests the parser that
 * splits such output into blocks. For the comparison a program is run, its help is cut into
 * pieces, and each piece is searched for in the page as man(1) prints it, with white space evened
 * out on both sides. A second test renders the compressed pages at terminal width and looks at the
 * error output. Programs and pages come from the build directory, so they must be built first, and
 * man has to be installed. The parser test starts no process.
 */
#include "manpage/HelpText.h"
#include "support/TestEnvironment.h"

#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The outcome of one process. A status of 0 means it ran to its end and reported success; -1
// covers a crash, a timeout and a program that could not be started.
struct Ran {
    int status = -1;
    QString out;
    QString err;
};

Ran runProgram(const QString& program, const QStringList& arguments,
               const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    // Also false when the program could not be started, so a missing man ends up here too. The
    // process object kills a program that is still running when it goes out of scope.
    if (!process.waitForFinished(60000))
        return {-1, {}, program + u" did not finish"_s};
    // The exit code has a meaning only after a normal exit, so a crash is turned into -1 and
    // cannot pass for success.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

QString program(const QString& name) {
    return TestEnvironment::buildDir() + u'/' + name;
}

QString page(const QString& name) {
    return TestEnvironment::buildDir() + u"/man/"_s + name;
}

// Turns each run of spaces and line breaks into one space, so that a piece of help text is found
// wherever man wraps or pads the line. replace() works in place, hence the copy.
QString collapsed(const QString& text) {
    static const QRegularExpression space(u"\\s+"_s);
    return QString(text).replace(space, u" "_s).trimmed();
}

// The page as a reader sees it, formatted by man(1) for a wide terminal.
Ran rendered(const QString& file, int width) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // man takes its line width from here, as there is no terminal to ask. The user's pager
    // settings are removed so that the output does not depend on them.
    environment.insert(u"MANWIDTH"_s, QString::number(width));
    environment.remove(u"MANPAGER"_s);
    environment.remove(u"PAGER"_s);
    // -l reads a file by its path instead of looking up a page by name. --warnings sends groff's
    // complaints to the error output, where RendersWithoutWarnings looks for them, and -E gives
    // the encoding runProgram decodes.
    return runProgram(u"man"_s, {u"--warnings"_s, u"-E"_s, u"UTF-8"_s, u"-l"_s, file}, environment);
}

// The commands `ovalith --help` lists ("compress", "tools", ...), read from its own text.
QStringList commandsIn(const QString& usage) {
    QStringList commands;
    // Exactly two spaces, then lower-case letters up to a space or "[". Option lines fail on their
    // dash and continuation lines on their deeper indent. Without the multiline option "^" would
    // match only at the start of the whole text.
    static const QRegularExpression command(u"^  ([a-z]+)[ \\[]"_s,
                                            QRegularExpression::MultilineOption);
    for (auto it = command.globalMatch(usage); it.hasNext();)
        if (const QString name = it.next().captured(1); name != u"help"_s)
            commands.append(name);
    return commands;
}

// Every piece of a --help text, as it is laid out in columns: a term ("-q, --quality Q") or a
// line's worth of its description. The usage and exit status lines lose their labels, which
// the manual page has as section names.
QStringList piecesOf(const QString& help) {
    QStringList pieces;
    // Two or more spaces separate columns: "  -q, --quality Q   The quality" gives "-q, --quality
    // Q" and "The quality". The indent leaves an empty first part, which is skipped.
    static const QRegularExpression columns(u" {2,}"_s);
    static const QRegularExpression label(u"^(Usage|usage|Exit status): "_s);
    for (QString line : help.split(u'\n')) {
        line.remove(label);
        for (const QString& piece : line.split(columns, Qt::SkipEmptyParts))
            if (!piece.trimmed().isEmpty())
                pieces.append(collapsed(piece));
    }
    return pieces;
}

// One help text to run and the page that has to contain it.
struct HelpSource {
    QString program;
    QStringList arguments;
    QString page;
};

} // namespace

// Each page is made from the --help texts, so everything they say is on it: every command,
// option, value and sentence.
TEST(ManPage, SaysEverythingTheHelpTextsSay) {
    const Ran usage = runProgram(program(u"ovalith"_s), {u"--help"_s});
    ASSERT_EQ(usage.status, 0) << usage.err.toStdString();
    const QStringList commands = commandsIn(usage.out);
    // If the pattern in commandsIn stopped matching, the list would be empty and the loop below
    // would quietly test only the two top-level texts. These known names prevent that.
    for (const QString& expected : {u"compress"_s, u"tools"_s, u"history"_s, u"open"_s, u"watch"_s})
        EXPECT_TRUE(commands.contains(expected)) << expected.toStdString();

    QList<HelpSource> sources{{u"ovalith"_s, {u"--help"_s}, u"ovalith.1"_s},
                              {u"ovalith-gifski"_s, {u"--help"_s}, u"ovalith-gifski.1"_s}};
    // The subcommands have no pages of their own: their help is looked for on the program's page.
    for (const QString& command : commands)
        sources.append({u"ovalith"_s, {command, u"--help"_s}, u"ovalith.1"_s});

    for (const HelpSource& source : sources) {
        const QString what = source.program + u' ' + source.arguments.join(u' ');
        const Ran help = runProgram(program(source.program), source.arguments);
        ASSERT_EQ(help.status, 0) << what.toStdString() << ": " << help.err.toStdString();
        // Wide lines leave fewer words hyphenated at a line end, which collapsing white space
        // could not join again.
        const Ran man = rendered(page(source.page), 250);
        ASSERT_EQ(man.status, 0) << man.err.toStdString();
        const QString text = collapsed(man.out);
        const QStringList pieces = piecesOf(help.out);
        // With no pieces the loop below would pass without checking anything.
        ASSERT_GT(pieces.size(), 3) << what.toStdString();
        for (const QString& piece : pieces)
            EXPECT_TRUE(text.contains(piece))
                << source.page.toStdString() << " lacks \"" << piece.toStdString() << "\" of "
                << what.toStdString();
    }
}

// The installed form, compressed, as a reader's man(1) formats it for a terminal of 80
// columns (as lintian does): no warning from groff, no line too long, and the page names what
// it documents.
TEST(ManPage, RendersWithoutWarnings) {
    for (const QString& name : {u"ovalith"_s, u"ovalith-gifski"_s, u"ovalith-desktop"_s}) {
        const Ran man = rendered(page(name + u".1.gz"_s), 80);
        EXPECT_EQ(man.status, 0) << name.toStdString();
        // groff can warn while man still exits with 0, so the status alone is not enough.
        EXPECT_TRUE(man.err.isEmpty()) << name.toStdString() << ": " << man.err.toStdString();
        EXPECT_TRUE(man.out.contains(name + u" - "_s)) << name.toStdString();
        EXPECT_TRUE(man.out.contains(u"SEE ALSO"_s)) << name.toStdString();
        for (const QString& line : man.out.split(u'\n'))
            EXPECT_LE(line.size(), 80) << name.toStdString() << ": " << line.toStdString();
    }
}

// The layouts the --help texts use, and what the pages make of them.
TEST(HelpTextParse, ReadsTermsDescriptionsAndProse) {
    using Kind = HelpText::Block::Kind;
    struct Case {
        const char* name;
        QString help;
        QList<HelpText::Block> expected;
    };
    const QList<Case> cases{
        {"usage, heading and entries continued below their first line",
         u"Usage: x run [--fast] PATH\n\nOptions:\n  -f, --fast   Go fast,\n"
         "               faster.\n  --slow       Not.\n"_s,
         {{Kind::usage, {}, u"x run [--fast] PATH"_s},
          {Kind::heading, {}, u"Options:"_s},
          {Kind::entry, u"-f, --fast"_s, u"Go fast,\nfaster."_s},
          {Kind::entry, u"--slow"_s, u"Not."_s}}},
        {"a term too long for its column has its description on the next lines",
         u"  --a-very-long-option\n                 Does a thing\n                 well.\n"_s,
         {{Kind::entry, u"--a-very-long-option"_s, u"Does a thing\nwell."_s}}},
        {"prose ending in a colon inside a paragraph is not a heading; examples are literal",
         u"Opens what another\nprogram sends:\n  ovalith://open?path=/a\n"
         "  file:///a.mov   or a path\nPaths are absolute.\n\nExit status: 0 always.\n"_s,
         {{Kind::paragraph, {}, u"Opens what another\nprogram sends:"_s},
          {Kind::literal, {}, u"ovalith://open?path=/a"_s},
          {Kind::entry, u"file:///a.mov"_s, u"or a path"_s},
          {Kind::paragraph, {}, u"Paths are absolute."_s},
          {Kind::paragraph, {}, u"Exit status: 0 always."_s}}},
        {"indented prose under a lower-case usage line",
         u"usage: y -o OUT IN\n  Converts a file.\n  -o, --output OUT  the result\n"_s,
         {{Kind::usage, {}, u"y -o OUT IN"_s},
          {Kind::paragraph, {}, u"Converts a file."_s},
          {Kind::entry, u"-o, --output OUT"_s, u"the result"_s}}},
    };
    for (const Case& c : cases) {
        const QList<HelpText::Block> blocks = HelpText::parse(c.help);
        // Stops the test on a mismatch, since the loop uses the same index for both lists.
        ASSERT_EQ(blocks.size(), c.expected.size()) << c.name;
        for (qsizetype i = 0; i < blocks.size(); ++i) {
            EXPECT_EQ(blocks[i].kind, c.expected[i].kind) << c.name << " #" << i;
            EXPECT_EQ(blocks[i].term, c.expected[i].term) << c.name << " #" << i;
            EXPECT_EQ(blocks[i].text, c.expected[i].text) << c.name << " #" << i;
        }
    }
}
