/*
 * Checks the program's version report and its bash completion. The version test runs the built
 * binaries and matches their output against patterns. The completion tests compare the packaged
 * script with the generated one, then load it into a real bash and read back the words it offers.
 * For that, complete() writes a small shell script that sets the variables bash would set when Tab
 * is pressed.
 */
#include "cli/BashCompletion.h"
#include "cli/CompressOptions.h"
#include "cli/PreferenceOverrides.h"
#include "settings/Preferences.h"
#include "support/TestEnvironment.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

struct Ran {
    int status = -1;
    QString out;
};

Ran runProgram(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    // This also fails when the program could not be started. Both cases return the default Ran,
    // whose status of -1 and empty output cannot pass for a successful run.
    if (!process.waitForFinished(60000))
        return {};
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput())};
}

QString ovalith() {
    return TestEnvironment::buildDir() + u"/ovalith"_s;
}

QString completionFile() {
    return QStringLiteral(OVALITH_TEST_SOURCE_DIR) + u"/../packaging/bash-completion/ovalith"_s;
}

// What the completion offers for a command line typed up to the cursor (at its end).
QStringList complete(const QString& line) {
    // Words as bash splits them for completion: at blanks, and "=" as a word of its own.
    QStringList split;
    // Empty parts are kept on purpose: a line that ends in a blank then ends in an empty word,
    // which is the one the cursor is on.
    for (const QString& word : line.split(u' ')) {
        const qsizetype equals = word.indexOf(u'=');
        if (equals < 0) {
            split.append(word);
            continue;
        }
        // "--resolution=f" becomes "--resolution", "=" and "f". "--image-format=" becomes two
        // words with "=" last, since no empty word is added after it.
        split << word.left(equals) << u"="_s;
        if (equals + 1 < word.size())
            split << word.mid(equals + 1);
    }
    // Single quotes make bash take each word literally, so the lines passed in must not contain a
    // single quote themselves.
    QString script = u"source '"_s + completionFile() + u"'\nCOMP_WORDS=("_s;
    for (const QString& word : std::as_const(split))
        script += u"'"_s + word + u"' "_s;
    // COMP_CWORD is the index of the last word, which puts the cursor at the end of the line:
    // "ovalith comp" gives two words and index 1. The completion function leaves its offers in
    // COMPREPLY, and they are printed one to a line.
    script += u")\nCOMP_CWORD="_s + QString::number(split.size() - 1) +
              u"\n_ovalith\nprintf '%s\\n' \"${COMPREPLY[@]}\"\n"_s;
    QProcess bash;
    bash.start(u"bash"_s, {u"--norc"_s, u"-c"_s, script});
    bash.waitForFinished(30000);
    // With nothing to offer, printf still prints one empty line; skipping empty parts turns that
    // into an empty list.
    return QString::fromUtf8(bash.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

} // namespace

TEST(Version, ShowsTheVersionBuildAndEachToolsVersion) {
    const Ran longForm = runProgram(ovalith(), {u"--version"_s});
    const Ran shortForm = runProgram(ovalith(), {u"-V"_s});
    EXPECT_EQ(longForm.status, 0);
    EXPECT_EQ(longForm.out, shortForm.out);
    const QStringList lines = longForm.out.split(u'\n', Qt::SkipEmptyParts);
    // One line for the program and one for each of three tools. The test has to stop here on any
    // other count, because the lines are read by index below.
    ASSERT_EQ(lines.size(), 4) << longForm.out.toStdString();
    static const QRegularExpression first(
        u"^ovalith \\d+\\.\\d+\\.\\d+ \\(build (\\d+, commit [0-9a-f]{4,}|unknown)\\)$"_s);
    EXPECT_TRUE(first.match(lines[0]).hasMatch()) << lines[0].toStdString();
    // The machine's ffmpeg and pngquant, and the GIF encoder built beside ovalith.
    static const QRegularExpression tool(u"^(ffmpeg|pngquant|gifski) +(\\d\\S*)  (/.+)$"_s);
    // The first line is the program's own. Each of the others needs a known name, a version that
    // starts with a digit and an absolute path.
    for (int i = 1; i < 4; ++i)
        EXPECT_TRUE(tool.match(lines[i]).hasMatch()) << lines[i].toStdString();
    EXPECT_TRUE(lines[3].endsWith(u"/ovalith-gifski"_s)) << lines[3].toStdString();

    const Ran encoder =
        runProgram(TestEnvironment::buildDir() + u"/ovalith-gifski"_s, {u"--version"_s});
    EXPECT_EQ(encoder.status, 0);
    // Dropping the first word of the encoder's output leaves its version, which must equal the
    // program's. The blank added at the end keeps 1.2.3 from matching 1.2.30.
    EXPECT_TRUE(lines[0].startsWith(u"ovalith "_s + encoder.out.trimmed().section(u' ', 1) + u' '))
        << encoder.out.toStdString();
}

TEST(BashCompletion, TheInstalledFileIsWhatTheProgramGenerates) {
    QFile file(completionFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << completionFile().toStdString();
    const QString installed = QString::fromUtf8(file.readAll());
    EXPECT_EQ(installed, BashCompletion::script())
        << "regenerate it: build/.../ovalith --bash-completion > packaging/bash-completion/ovalith";
    // The option must print the same text as the function called in this process, so the command
    // in the message above produces a file that passes.
    EXPECT_EQ(runProgram(ovalith(), {u"--bash-completion"_s}).out, BashCompletion::script());

    // It covers every command, every option and every value the options and keys accept.
    for (const char16_t* command : {u"compress", u"open", u"watch", u"tools", u"history"})
        EXPECT_TRUE(installed.contains(QStringView(command)));
    // The options, choices and keys are taken from the program's own tables, so a new one is
    // checked here without a change to this test.
    for (const CompressOptions::Option& option : CompressOptions::all()) {
        EXPECT_TRUE(installed.contains(option.longName)) << option.longName.toStdString();
        for (const CompressOptions::Choice& choice : option.choices) {
            // The choice has to stand between blanks or double quotes. A plain search for "high"
            // would already be satisfied by "highest".
            const QRegularExpression word(u"[\" ]"_s + QRegularExpression::escape(choice.name) +
                                          u"[\" ]"_s);
            EXPECT_TRUE(installed.contains(word)) << choice.name.toStdString();
        }
    }
    for (const prefs::KeyInfo& info : prefs::allKeys()) {
        EXPECT_TRUE(installed.contains(info.key)) << info.key.toStdString();
        for (const QString& value : PreferenceOverrides::valuesOf(info.typeName))
            EXPECT_TRUE(installed.contains(value)) << value.toStdString();
    }
}

TEST(BashCompletion, CompletesCommandsOptionsAndValues) {
    // The offers are compared as a list, so their order counts too. A key is offered with its "="
    // attached, ready for a value, while after "=" only the value is offered, because bash has
    // already split the word there.
    const struct {
        const char16_t* line;
        QStringList offered;
    } cases[] = {
        {u"ovalith comp", {u"compress"_s}},
        {u"ovalith -", {u"-h"_s, u"--help"_s, u"-V"_s, u"--version"_s}},
        {u"ovalith compress --image-format w", {u"webp"_s}},
        {u"ovalith compress --image-format ", {u"same"_s, u"jpg"_s, u"png"_s, u"webp"_s}},
        {u"ovalith compress --image-format=", {u"same"_s, u"jpg"_s, u"png"_s, u"webp"_s}},
        {u"ovalith compress --resolution=f", {u"fullHD"_s}},
        {u"ovalith compress -q ",
         {u"highest"_s, u"high"_s, u"good"_s, u"medium"_s, u"acceptable"_s, u"ultraHD"_s,
          u"fullHD"_s}},
        {u"ovalith compress --max-fps t", {u"thirdty"_s, u"twentyFour"_s}},
        {u"ovalith compress --rem", {u"--remove-input"_s, u"--remove-audio"_s}},
        {u"ovalith compress --set videoQ", {u"videoQuality="_s}},
        {u"ovalith compress --set outputFormat=w", {u"webm"_s}},
        {u"ovalith tools re", {u"reinstall"_s}},
        {u"ovalith history --j", {u"--json"_s}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(complete(QString::fromUtf16(c.line)), c.offered)
            << QString::fromUtf16(c.line).toStdString();
}
