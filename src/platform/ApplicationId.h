#pragma once

#include <QString>

// The one reverse-DNS application id. The build reads it from this line too, for the .desktop
// entry, the AppStream metainfo and the icon names, so all of them agree.
#define OVALITH_APP_ID "org.ovalith.Ovalith"

inline QString applicationId() {
    return QStringLiteral(OVALITH_APP_ID);
}
