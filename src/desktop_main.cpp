#include "OvalithBuildInfo.h" // generated: version and build number
#include "app/DesktopApp.h"
#include "app/settings/VersionText.h"
#include "cli/CommandLine.h"
#include "platform/DesktopLaunch.h"

#include <csignal>

// `ovalith-desktop`: the desktop application, started by `ovalith`. Without a display and without
// a running instance to hand the arguments to, it is the command line after all.
int main(int argc, char** argv) {
    // At a file size limit a write fails with EFBIG, handled as a full disk, instead of the
    // signal ending the whole run with its staging folder left behind. Tools inherit this.
    std::signal(SIGXFSZ, SIG_IGN);
    VersionText::setBuildNumber(QString::fromUtf8(OVALITH_BUILD_NUMBER));
    if (DesktopLaunch::isRequested(argc, argv))
        if (const int status = DesktopApp::run(argc, argv); status != DesktopApp::noDisplay)
            return status;
    return CommandLine::run(argc, argv,
                            {QString::fromUtf8(OVALITH_VERSION),
                             QString::fromUtf8(OVALITH_BUILD_NUMBER),
                             QString::fromUtf8(OVALITH_COMMIT)});
}
