/*
 * Checks when a start of the program belongs to the desktop application and when it stays on the
 * command line. The first test asks DesktopLaunch directly, with a made-up argument list and
 * display variables that are put back afterwards. The second runs a real copy of the program in a
 * folder without its desktop partner and reads the exit code and both outputs.
 */
#include "platform/DesktopLaunch.h"
#include "support/TestEnvironment.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

// Sets the display variables for one test and puts back what was there.
class DisplayVariables {
public:
    // Clears all three variables even when a display is wanted, so the session running the tests
    // cannot sway the answer. Only DISPLAY is then set, to a value that is never connected to
    // here.
    explicit DisplayVariables(bool display) {
        for (const char* name : names) {
            // An empty optional records that the variable was not set, which differs from being
            // set to an empty text.
            m_saved.push_back(qEnvironmentVariableIsSet(name)
                                  ? std::optional<QByteArray>(qgetenv(name))
                                  : std::nullopt);
            qunsetenv(name);
        }
        if (display)
            qputenv("DISPLAY", ":77");
    }
    // Entry i of m_saved belongs to entry i of names, so both loops must keep the same order.
    ~DisplayVariables() {
        for (size_t i = 0; i < std::size(names); ++i) {
            if (m_saved[i])
                qputenv(names[i], *m_saved[i]);
            else
                qunsetenv(names[i]);
        }
    }
    // A copy would restore the variables a second time, possibly after another test had changed
    // them.
    DisplayVariables(const DisplayVariables&) = delete;
    DisplayVariables& operator=(const DisplayVariables&) = delete;

private:
    static constexpr const char* names[] = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"};
    std::vector<std::optional<QByteArray>> m_saved;
};

// Builds the arguments as main receives them: program name first, a null pointer last and not
// counted. One argument makes three entries and a count of 2. The list is taken by value, so the
// pointers lead to writable bytes that outlive the call.
bool requested(bool display, std::vector<QByteArray> arguments) {
    const DisplayVariables variables(display);
    std::vector<char*> argv{const_cast<char*>("ovalith")};
    for (QByteArray& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    return DesktopLaunch::isRequested(static_cast<int>(argv.size() - 1), argv.data());
}

} // namespace

TEST(DesktopLaunch, CommandsStayOnTheCommandLineAndTheLauncherGoesToTheDesktop) {
    QTemporaryDir folder;
    const QByteArray existing = QFile::encodeName(folder.filePath(u"clip.mp4"_s));
    // Creates an empty file, because a bare path goes to the desktop only if it exists, as the
    // last two cases show.
    QFile(folder.filePath(u"clip.mp4"_s)).open(QIODevice::WriteOnly);
    struct Case {
        bool display;
        std::vector<QByteArray> arguments;
        bool desktop;
    };
    // A URL goes to the desktop with or without a display, while no arguments at all need a
    // display. A command such as compress wins even when an existing file follows it.
    const Case cases[] = {
        {true, {}, true},
        {false, {}, false}, // a remote shell: the help is more useful than an error
        {true, {"compress", existing}, false},
        {true, {"--version"}, false},
        {true, {"help"}, false},
        {true, {"ovalith://compress?path=/tmp/a.png"}, true},
        {false, {"ovalith://compress?path=/tmp/a.png"}, true}, // a running instance may take it
        {true, {"file:///tmp/a.png"}, true},
        {true, {existing}, true},
        {true, {"no-such-file.png"}, false},
    };
    for (const Case& one : cases) {
        const QByteArray shown = one.arguments.empty() ? "(none)" : one.arguments.front();
        EXPECT_EQ(requested(one.display, one.arguments), one.desktop)
            << shown.constData() << (one.display ? " with" : " without") << " a display";
    }
}

// A command line installed without the desktop application still answers, and says why no
// window came.
TEST(DesktopLaunch, WithoutTheDesktopProgramTheCommandLineAnswers) {
    QTemporaryDir folder;
    const QString alone = folder.filePath(u"ovalith"_s);
    // Only the one program is copied, so the folder holds no ovalith-desktop for it to start.
    ASSERT_TRUE(QFile::copy(TestEnvironment::buildDir() + u"/ovalith"_s, alone));
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // With a display and no arguments the program chooses the desktop, which is the path that has
    // to fail here.
    environment.insert(u"DISPLAY"_s, u":77"_s);
    environment.insert(u"XDG_CONFIG_HOME"_s, folder.filePath(u"config"_s));
    program.setProcessEnvironment(environment);
    program.start(alone, {});
    ASSERT_TRUE(program.waitForFinished(60000));
    // The failure must stay visible to scripts: a nonzero code and the reason on standard error,
    // even though the usage text still goes to standard output.
    EXPECT_EQ(program.exitCode(), 2);
    const QString errors = QString::fromUtf8(program.readAllStandardError());
    EXPECT_TRUE(errors.contains(u"cannot start the desktop application "_s + folder.path() +
                                u"/ovalith-desktop: No such file or directory"_s))
        << errors.toStdString();
    EXPECT_TRUE(QString::fromUtf8(program.readAllStandardOutput()).contains(u"Usage: ovalith"_s));
}
