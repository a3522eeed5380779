/*
 * Decides whether a launch belongs to the desktop application and swaps the process for it.
 * isRequested judges by the first argument, or by the display when there is none.
 * replaceWithDesktopApp looks for the other program beside the running one and executes it.
 */
#include "platform/DesktopLaunch.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace DesktopLaunch {

namespace {

// Compared exactly and before the file test, so "tools" is a command even where a file of that
// name exists, while "./tools" can name the file.
const char* const commands[] = {"compress", "tools",  "history", "open",      "watch",
                                "help",     "--help", "-h",      "--version", "-V"};

bool isURLText(const QString& text) {
    return text.contains(u"://"_s) || text.startsWith(u"ovalith:"_s, Qt::CaseInsensitive) ||
           text.startsWith(u"file:"_s, Qt::CaseInsensitive);
}

// The desktop program's path: beside this one's file, whatever name this one was run by.
QByteArray desktopProgram() {
    char self[PATH_MAX];
    // readlink adds no terminating NUL, so the returned length marks the end of the path.
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0)
        return {};
    QByteArray path(self, length);
    // "/usr/bin/ovalith" gives "/usr/bin/ovalith-desktop".
    return path.left(path.lastIndexOf('/') + 1) + "ovalith-desktop";
}

} // namespace

bool haveDisplay() {
    // Any one of these is enough; QT_QPA_PLATFORM counts without a display server, as with the
    // offscreen platform.
    return !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
           !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

bool isRequested(int argc, char** argv) {
    if (argc <= 1) // without a display (a remote shell) the command line's help is more useful
        return haveDisplay();
    const QByteArray first(argv[1]);
    for (const char* command : commands)
        if (first == command)
            return false;
    return isURLText(QString::fromUtf8(first)) || QFileInfo::exists(QFile::decodeName(first));
}

void replaceWithDesktopApp(char** argv) {
    const QByteArray program = desktopProgram();
    if (!program.isEmpty())
        ::execv(program.constData(), argv); // returns only on failure
    // An empty path means execv was not tried and errno is not its own, so ENOENT is reported
    // instead.
    std::fprintf(stderr, "ovalith: cannot start the desktop application %s: %s\n",
                 program.isEmpty() ? "ovalith-desktop" : program.constData(),
                 std::strerror(program.isEmpty() ? ENOENT : errno));
}

} // namespace DesktopLaunch
