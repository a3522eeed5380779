#include "app/shell/ShortcutTriggers.h"

// The counters live in the header; this file gives the type its meta-object.
