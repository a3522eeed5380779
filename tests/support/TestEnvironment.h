#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class QCoreApplication;

// Each test runs with HOME, XDG_CONFIG_HOME, XDG_DATA_HOME, XDG_CACHE_HOME, XDG_RUNTIME_DIR
// (mode 0700) and TMPDIR pointing into a fresh folder of its own, removed afterwards; nothing
// touches the real home, settings, Trash or session runtime folder.
namespace TestEnvironment {
QString root();                        // the test's own folder
QString runtimeFolder();               // its XDG_RUNTIME_DIR
QString path(const QString& relative); // a path inside a "work" folder under root()
QString trashFolder();                 // where files moved to the Trash end up
QString buildDir();                    // the build folder, for programs built beside the tests
QStringList trashedNames();            // the names now in the Trash, hidden ones included
// Every file and folder under `folder`, hidden ones included, as sorted relative paths.
QStringList contentsOf(const QString& folder);

// The whole of a test program's main: gives every test its own HOME, XDG folders and temporary
// folder, and calls `prepare` once and `reset` around every test for the layers the program
// links (see TestLayer.h).
int runTests(int argc, char** argv, void (*prepare)(), void (*reset)());
} // namespace TestEnvironment

// The application object each test program runs with: a QCoreApplication unless the program
// defines its own (programs with windows make a QApplication).
std::unique_ptr<QCoreApplication> makeTestApplication(int& argc, char** argv);
