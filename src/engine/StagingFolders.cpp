/*
 * Hands out private folders from a map that is filled on demand and checked against the disk on
 * each request. The mutex is held through the disk work too, so two threads cannot create or
 * remove folders at the same time.
 */
#include "engine/StagingFolders.h"

#include "engine/StagingMarker.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdlib>
#include <cstring>

using namespace Qt::Literals::StringLiterals;

StagingFolders::~StagingFolders() {
    removeAll();
}

StagingFolders::Folder StagingFolders::folderFor(const QString& outputFolder, int slot) {
    QMutexLocker lock(&m_mutex);
    const std::pair<QString, int> key{outputFolder, slot};
    if (const auto it = m_folders.constFind(key); it != m_folders.cend()) {
        const QFileInfo existing(*it);
        // isDir follows links, so a link to a directory needs the second test to be turned down.
        if (existing.isDir() && !existing.isSymLink())
            return {*it, {}};
        m_folders.erase(it);
    }
    // What a run that crashed or was killed left here goes first.
    StagingMarker::removeAbandoned(outputFolder);
    QByteArray pattern = QFile::encodeName(outputFolder + u"/.ovalith-XXXXXX"_s);
    // mkdtemp replaces the X's inside the buffer, so the pattern then holds the real path.
    if (!::mkdtemp(pattern.data()))
        return {{}, QString::fromLocal8Bit(std::strerror(errno))};
    const QString folder = QFile::decodeName(pattern);
    if (!StagingMarker::write(folder)) {
        // Read before the clean-up, whose own system calls may overwrite errno.
        const QString error = QString::fromLocal8Bit(std::strerror(errno));
        QDir(folder).removeRecursively();
        return {{}, error};
    }
    m_folders.insert(key, folder);
    return {folder, {}};
}

void StagingFolders::drop(const QString& folder) {
    QMutexLocker lock(&m_mutex);
    for (auto it = m_folders.begin(); it != m_folders.end();) {
        if (*it == folder)
            it = m_folders.erase(it);
        else
            ++it;
    }
    QDir(folder).removeRecursively();
}

void StagingFolders::removeAll() {
    QMutexLocker lock(&m_mutex);
    for (const QString& folder : std::as_const(m_folders))
        QDir(folder).removeRecursively();
    m_folders.clear();
}
