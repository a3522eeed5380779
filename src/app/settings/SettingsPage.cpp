#include "app/settings/SettingsPage.h"
