#include "support/TestLayer.h"

// Layers without process-wide state.
int main(int argc, char** argv) {
    return TestEnvironment::runTests(
        argc, argv, [] {}, [] {});
}
