#pragma once

#include "model/OptionSet.h"

// The options of the ways files arrive that keep their choices in the preferences, each read
// from the store once, when its jobs are made.
namespace OptionSources {

// The main window's stored choices, as `ovalith compress` uses them too. The caller adds what
// only it knows: whether the videos have sound, transparency, trims and the GIF frame rate.
OptionSet mainWindow();

// A file dropped on the drop zone: the drop zone's own keys when its settings are "custom",
// otherwise ("Last used settings") the main window's. The drop zone has one set of GIF options
// for both kinds of GIF job; the main window keeps a separate one for videos made into GIFs.
OptionSet dropZone();

// A file opened with Ovalith: high quality, the format kept, the result beside the input, the
// main window's name format and removal choice.
OptionSet openedFile();

// What every background entry point does with a video: its sound is kept unless removed, it
// keeps no transparency, and as a GIF it takes the video's quality at full size and 30 frames a
// second unless said otherwise.
OptionSet backgroundVideoDefaults();

} // namespace OptionSources
