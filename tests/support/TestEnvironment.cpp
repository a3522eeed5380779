#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

// Set from a test's start to its end and null otherwise, when root() is empty.
std::unique_ptr<QTemporaryDir> current;

class PerTestFolders : public ::testing::EmptyTestEventListener {
public:
    // `programRuntime`: the runtime folder outside the tests.
    PerTestFolders(void (*reset)(), const QString& programRuntime)
        : m_reset(reset), m_programRuntime(QFile::encodeName(programRuntime)) {}

private:
    void (*m_reset)();
    const QByteArray m_programRuntime;
    void OnTestStart(const ::testing::TestInfo&) override {
        current = std::make_unique<QTemporaryDir>(QDir::tempPath() + u"/ovalith-test-XXXXXX"_s);
        const QString root = current->path();
        for (const char* sub : {"home", "config", "data", "cache", "tmp", "work", "runtime"})
            QDir(root).mkpath(QString::fromLatin1(sub));
        // A runtime folder as the session makes it (owner only): sockets and locks of the
        // processes a test starts are never shared with another test running at the same time.
        QFile::setPermissions(root + u"/runtime"_s,
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        setenv("HOME", QFile::encodeName(root + u"/home"_s).constData(), 1);
        setenv("XDG_CONFIG_HOME", QFile::encodeName(root + u"/config"_s).constData(), 1);
        setenv("XDG_DATA_HOME", QFile::encodeName(root + u"/data"_s).constData(), 1);
        setenv("XDG_CACHE_HOME", QFile::encodeName(root + u"/cache"_s).constData(), 1);
        setenv("TMPDIR", QFile::encodeName(root + u"/tmp"_s).constData(), 1);
        setenv("XDG_RUNTIME_DIR", QFile::encodeName(root + u"/runtime"_s).constData(), 1);
        m_reset();
    }
    void OnTestEnd(const ::testing::TestInfo&) override {
        m_reset();
        current.reset();
        setenv("TMPDIR", "/tmp", 1);
        setenv("XDG_RUNTIME_DIR", m_programRuntime.constData(), 1);
    }
};

} // namespace

namespace TestEnvironment {

QString root() {
    return current ? current->path() : QString();
}

QString runtimeFolder() {
    return root() + u"/runtime"_s;
}

QString path(const QString& relative) {
    return root() + u"/work/"_s + relative;
}

QString trashFolder() {
    return root() + u"/data/Trash/files"_s;
}

QString buildDir() {
    return QString::fromUtf8(OVALITH_TEST_BINARY_DIR);
}

QStringList trashedNames() {
    return QDir(trashFolder()).entryList(QDir::Files | QDir::Hidden);
}

QStringList contentsOf(const QString& folder) {
    QStringList found;
    // The System filter is what includes broken symbolic links. A folder "a" holding "b.txt" gives
    // "a" and "a/b.txt".
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        found.append(QDir(folder).relativeFilePath(it.next()));
    // The iterator promises no order, so sorting lets tests compare with a fixed list.
    found.sort();
    return found;
}

} // namespace TestEnvironment

// The application object of a test program. Programs that show windows define their own
// (a QApplication); this one is used by all others.
__attribute__((weak)) std::unique_ptr<QCoreApplication> makeTestApplication(int& argc,
                                                                            char** argv) {
    return std::make_unique<QCoreApplication>(argc, argv);
}

namespace TestEnvironment {

int runTests(int argc, char** argv, void (*prepare)(), void (*reset)()) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    unsetenv("DBUS_SESSION_BUS_ADDRESS"); // no test talks to the real desktop session
    // Nor its runtime folder: the program has a private one (0700, as QTemporaryDir makes it),
    // and each test its own inside the test's folder.
    const QTemporaryDir programRuntime(QDir::tempPath() + u"/ovalith-runtime-XXXXXX"_s);
    setenv("XDG_RUNTIME_DIR", QFile::encodeName(programRuntime.path()).constData(), 1);
    ::testing::InitGoogleTest(&argc, argv);
    const std::unique_ptr<QCoreApplication> app = makeTestApplication(argc, argv);
    prepare();
    ::testing::UnitTest::GetInstance()->listeners().Append(
        new PerTestFolders(reset, programRuntime.path()));
    return RUN_ALL_TESTS();
}

} // namespace TestEnvironment
