#pragma once

#include <QDir>
#include <QFile>
#include <QString>

#include <sys/mount.h>

// A really full disk: a tmpfs of `kilobytes` mounted at `folder` for as long as this lives, where
// the machine lets the test mount one (root, or a user namespace that may); writes past its
// size fail with ENOSPC. Where it cannot be mounted, `mounted()` is false and the caller falls
// back to a file size limit (FileSizeLimit).
class SmallFileSystem {
public:
    SmallFileSystem(const QString& folder, int kilobytes) : m_folder(folder) {
        QDir().mkpath(folder);
        const QByteArray options = "size=" + QByteArray::number(kilobytes) + "k,mode=0755";
        m_mounted = ::mount("ovalith-test", QFile::encodeName(folder).constData(), "tmpfs", 0,
                            options.constData()) == 0;
    }
    ~SmallFileSystem() {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_folder).constData(), MNT_DETACH);
    }
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    bool mounted() const { return m_mounted; }

private:
    QString m_folder;
    bool m_mounted = false;
};
