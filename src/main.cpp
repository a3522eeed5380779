#include "OvalithBuildInfo.h" // generated: version and build number
#include "cli/CommandLine.h"
#include "platform/DesktopLaunch.h"

#include <csignal>

// `ovalith`: the command line. A launch meant for the desktop application (no arguments, or URLs
// and files as the desktop's launcher passes them) becomes `ovalith-desktop`, so that commands
// never load the windows' libraries.
int main(int argc, char** argv) {
    // At a file size limit a write fails with EFBIG, handled as a full disk, instead of the
    // signal ending the whole run with its staging folder left behind. Tools inherit this.
    std::signal(SIGXFSZ, SIG_IGN);
    if (DesktopLaunch::isRequested(argc, argv))
        DesktopLaunch::replaceWithDesktopApp(argv); // returns only when it cannot
    return CommandLine::run(argc, argv,
                            {QString::fromUtf8(OVALITH_VERSION),
                             QString::fromUtf8(OVALITH_BUILD_NUMBER),
                             QString::fromUtf8(OVALITH_COMMIT)});
}
