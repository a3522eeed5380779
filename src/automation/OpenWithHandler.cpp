/*
 * Keeps one process-wide handler slot and passes file URLs straight to whatever fills it.
 */
#include "automation/OpenWithHandler.h"

OpenWithHandler& OpenWithHandler::shared() {
    static OpenWithHandler instance;
    return instance;
}

bool OpenWithHandler::handOver(const QList<QUrl>& fileURLs) const {
    if (!m_pasteHandler)
        return false;
    m_pasteHandler(fileURLs);
    return true;
}
