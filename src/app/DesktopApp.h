#pragma once

// The desktop application's entry, chosen by `ovalith` without arguments and by
// `ovalith URL|FILE...` (as the desktop's launcher passes them; see DesktopLaunch).
namespace DesktopApp {
// Hands the arguments to the running instance and returns at once, or starts the application.
// Without a running instance and without a display it does nothing and returns `noDisplay`:
// the command line then compresses the URLs and files itself.
inline constexpr int noDisplay = -1;
int run(int argc, char** argv);
} // namespace DesktopApp
