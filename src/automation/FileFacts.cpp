/*
 * Takes one stat call, so identity, type and size describe the same moment.
 */
#include "automation/FileFacts.h"

#include <QFile>

#include <sys/stat.h>

std::optional<FileFacts> FileFacts::of(const QString& path) {
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return std::nullopt;
    FileFacts facts;
    // 2 s and 5 ns become 2000000005.
    facts.identity = {quint64(info.st_dev), quint64(info.st_ino),
                      qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec};
    facts.isRegularFile = S_ISREG(info.st_mode);
    facts.size = qint64(info.st_size);
    return facts;
}
