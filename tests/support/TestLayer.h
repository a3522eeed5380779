#pragma once

// Each test program links the main of the highest layer it tests, and nothing above that layer:
// TestLayerPlain.cpp (model, storage, media, process, the GIF encoder), TestLayerSettings.cpp,
// TestLayerPlatform.cpp and TestLayerCore.cpp (everything that runs jobs). Each defines main()
// with what its layers need before and between tests.
#include "support/TestEnvironment.h"
