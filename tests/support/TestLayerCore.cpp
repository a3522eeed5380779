/*
 * Runs the tests with history following switched on once, then clears preference overrides and
 * restores the default desktop services around each test.
 */
#include "support/TestLayer.h"

#include "history/HistoryRecording.h"
#include "platform/DesktopServices.h"
#include "settings/PreferenceStore.h"

int main(int argc, char** argv) {
    return TestEnvironment::runTests(
        argc, argv, [] { HistoryRecording::follow(); }, // as every program that runs jobs does
        [] {
            PreferenceStore::clearOverrides();
            DesktopServices::restoreDefaults();
        });
}
