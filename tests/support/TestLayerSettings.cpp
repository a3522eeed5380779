/*
 * Runs the tests with no preparation, clearing preference overrides around each one.
 */
#include "support/TestLayer.h"

#include "settings/PreferenceStore.h"

int main(int argc, char** argv) {
    return TestEnvironment::runTests(
        argc, argv, [] {}, [] { PreferenceStore::clearOverrides(); });
}
