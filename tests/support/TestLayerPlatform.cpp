/*
 * Runs the tests with no preparation, restoring the default desktop services around each one.
 */
#include "support/TestLayer.h"

#include "platform/DesktopServices.h"

int main(int argc, char** argv) {
    return TestEnvironment::runTests(
        argc, argv, [] {}, [] { DesktopServices::restoreDefaults(); });
}
