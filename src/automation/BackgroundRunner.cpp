#include "automation/BackgroundRunner.h"

// The interface's meta-object (its signals) is compiled here.
