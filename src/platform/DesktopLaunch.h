#pragma once

// Which program a launch of `ovalith` belongs to. The command line is one program and the
// desktop application another (`ovalith-desktop`, installed beside it), so that a command never
// loads the windows' libraries: Qt Quick, Widgets and Multimedia and what they bring would
// double the start of every command.
namespace DesktopLaunch {

// A display to open windows on, or a platform asked for by name.
bool haveDisplay();

// True for no arguments (given a display), or when the first argument is a URL or an existing
// file rather than a command, as the desktop's launcher passes them.
bool isRequested(int argc, char** argv);

// Replaces this process with the desktop application beside this program, with the same
// arguments. Returns only when that program cannot be started, after saying why on standard
// error; the caller then goes on as the command line.
void replaceWithDesktopApp(char** argv);

} // namespace DesktopLaunch
