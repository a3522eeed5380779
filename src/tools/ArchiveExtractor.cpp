#include "tools/ArchiveExtractor.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QStringDecoder>
#include <QTemporaryDir>

#include <archive.h>
#include <archive_entry.h>

#include <dirent.h>
#include <memory>
#include <sys/stat.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Freeing also closes the handle, so the early returns in extract() need no cleanup of their own.
struct ReaderDeleter {
    void operator()(archive* a) const { archive_read_free(a); }
};
struct WriterDeleter {
    void operator()(archive* a) const { archive_write_free(a); }
};

// The entry's path made relative and tidy, or nothing when it would leave the folder.
std::optional<QByteArray> safeRelativePath(const QByteArray& path) {
    if (path.isEmpty() || path.startsWith('/'))
        return std::nullopt;
    QByteArrayList kept;
    // Empty and "." parts are dropped, so "./a//b/" becomes "a/b". A ".." is refused even where it
    // would stay inside, as in "a/../b".
    for (const QByteArray& part : path.split('/')) {
        if (part.isEmpty() || part == ".")
            continue;
        if (part == "..")
            return std::nullopt;
        kept.append(part);
    }
    if (kept.isEmpty())
        return std::nullopt;
    return kept.join('/');
}

// A symbolic link stays inside when its target, read from the link's own folder, never
// climbs above the top of the archive.
bool linkStaysInside(const QByteArray& linkPath, const QByteArray& target) {
    if (target.isEmpty() || target.startsWith('/'))
        return false;
    // The walk starts in the link's own folder. For the link "a/b/l" and the target "../../c" the
    // parts go from [a, b] to [a], to nothing, then to [c], which is inside. One more ".." would
    // find the list empty and be refused.
    QByteArrayList parts = linkPath.split('/');
    parts.removeLast();
    for (const QByteArray& part : target.split('/')) {
        if (part.isEmpty() || part == ".")
            continue;
        if (part == "..") {
            if (parts.isEmpty())
                return false;
            parts.removeLast();
        } else {
            parts.append(part);
        }
    }
    return true;
}

QString display(const QByteArray& path) {
    return QFile::decodeName(path);
}

// isDir() follows links, so a link to a folder has to be ruled out separately; merging into one
// would put files wherever it points.
bool isRealFolder(const QFileInfo& info) {
    return info.isDir() && !info.isSymLink();
}

// Every move the merge will make, checked before any is made.
std::optional<QString> planMoves(const QString& from, const QString& to,
                                 QList<std::pair<QString, QString>>& moves) {
    const QDir source(from);
    const QFileInfoList entries =
        source.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        // Joined as text: QDir takes a name beginning with ':' for a resource path of its own.
        const QString target = to + u'/' + entry.fileName();
        const QFileInfo existing(target);
        if (!existing.exists() && !existing.isSymLink()) {
            moves.append({entry.absoluteFilePath(), target});
        } else if (isRealFolder(entry) && isRealFolder(existing)) {
            if (auto problem = planMoves(entry.absoluteFilePath(), target, moves))
                return problem;
        } else {
            return QCoreApplication::translate("ArchiveExtractor", "%1 already exists").arg(target);
        }
    }
    return std::nullopt;
}

// Removes everything inside the folder `path`, by the names' bytes. An archive can give a folder
// no permissions at all (libarchive sets them when the writer is freed), so each folder is made
// the owner's first.
void removeContents(const QByteArray& path) {
    ::chmod(path.constData(), S_IRWXU);
    DIR* folder = ::opendir(path.constData());
    if (!folder)
        return;
    QByteArrayList names;
    while (const dirent* entry = ::readdir(folder)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            names.append(name);
    }
    ::closedir(folder);
    for (const QByteArray& name : std::as_const(names)) {
        const QByteArray child = path + '/' + name;
        struct stat info {};
        if (::lstat(child.constData(), &info) == 0 && S_ISDIR(info.st_mode)) {
            removeContents(child);
            ::rmdir(child.constData());
        } else {
            ::unlink(child.constData());
        }
    }
}

// Empties the staging folder when the extraction ends, after the writer is freed (it is declared
// later, so it goes first) and before the folder itself is removed.
struct StagingCleanup {
    QByteArray path;
    ~StagingCleanup() { removeContents(path); }
};

bool isUtf8(const QByteArray& bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    return !decoder.hasError();
}

} // namespace

std::optional<QString> ArchiveExtractor::extract(const QString& archivePath,
                                                 const QString& folder) {
    const QString name = QFileInfo(archivePath).fileName();
    auto fail = [&](const QString& why) {
        return QCoreApplication::translate("ArchiveExtractor", "Could not unpack %1: %2")
            .arg(name, why);
    };

    if (!QFileInfo(folder).isDir())
        return fail(QCoreApplication::translate("ArchiveExtractor", "the folder %1 does not exist")
                        .arg(folder));
    // Entries are written under the staging folder's absolute path, so that path must hold no
    // link or ".." of its own for libarchive's checks to accept it.
    const QString realFolder = QFileInfo(folder).canonicalFilePath();
    QTemporaryDir staging(QDir(realFolder).filePath(u".unpacking-XXXXXX"_s));
    if (!staging.isValid())
        return fail(staging.errorString());
    const QByteArray stagingPath = QFile::encodeName(staging.path()) + '/';
    const StagingCleanup cleanup{QFile::encodeName(staging.path())};

    std::unique_ptr<archive, ReaderDeleter> reader(archive_read_new());
    archive_read_support_format_7zip(reader.get());
    archive_read_support_format_tar(reader.get());
    archive_read_support_format_zip(reader.get());
    archive_read_support_filter_all(reader.get());
    if (archive_read_open_filename(reader.get(), QFile::encodeName(archivePath).constData(),
                                   1 << 16) != ARCHIVE_OK)
        return fail(QString::fromLocal8Bit(archive_error_string(reader.get())));

    std::unique_ptr<archive, WriterDeleter> writer(archive_write_disk_new());
    // Absolute paths are refused above, before each entry is placed under the staging folder.
    archive_write_disk_set_options(
        writer.get(), ARCHIVE_EXTRACT_TIME | ARCHIVE_EXTRACT_SECURE_SYMLINKS |
                          ARCHIVE_EXTRACT_SECURE_NODOTDOT | ARCHIVE_EXTRACT_NO_OVERWRITE);

    int entryCount = 0;
    for (;;) {
        archive_entry* entry = nullptr;
        const int status = archive_read_next_header(reader.get(), &entry);
        if (status == ARCHIVE_EOF)
            break;
        if (status < ARCHIVE_WARN)
            return fail(QString::fromLocal8Bit(archive_error_string(reader.get())));

        const QByteArray path(archive_entry_pathname(entry) ? archive_entry_pathname(entry) : "");
        // The folder is handled by the names' text from here on: a name that is not UTF-8
        // would not be moved into place (no tool's archive has one).
        if (!isUtf8(path))
            return fail(
                QCoreApplication::translate("ArchiveExtractor",
                                            "the entry \"%1\" has a name that is not valid UTF-8")
                    .arg(display(path)));
        const auto relative = safeRelativePath(path);
        if (!relative)
            return fail(
                QCoreApplication::translate("ArchiveExtractor",
                                            "the entry \"%1\" would be written outside the folder")
                    .arg(display(path)));
        const mode_t type = archive_entry_filetype(entry);
        if (const char* hardlink = archive_entry_hardlink(entry)) {
            const auto linkTarget = safeRelativePath(QByteArray(hardlink));
            if (!linkTarget)
                return fail(QCoreApplication::translate("ArchiveExtractor",
                                                        "the link \"%1\" points outside the folder")
                                .arg(display(path)));
            archive_entry_set_hardlink(entry, (stagingPath + *linkTarget).constData());
        } else if (type == AE_IFLNK) {
            const QByteArray target(archive_entry_symlink(entry) ? archive_entry_symlink(entry)
                                                                 : "");
            if (!linkStaysInside(*relative, target))
                return fail(QCoreApplication::translate("ArchiveExtractor",
                                                        "the link \"%1\" points outside the folder")
                                .arg(display(path)));
        } else if (type != AE_IFREG && type != AE_IFDIR) {
            return fail(QCoreApplication::translate(
                            "ArchiveExtractor", "the entry \"%1\" is not a file, folder or link")
                            .arg(display(path)));
        }
        archive_entry_set_pathname(entry, (stagingPath + *relative).constData());

        if (archive_write_header(writer.get(), entry) < ARCHIVE_WARN)
            return fail(QString::fromLocal8Bit(archive_error_string(writer.get())));
        if (type == AE_IFREG && !archive_entry_hardlink(entry)) {
            const void* block = nullptr;
            size_t size = 0;
            la_int64_t offset = 0;
            int read = ARCHIVE_OK;
            while ((read = archive_read_data_block(reader.get(), &block, &size, &offset)) ==
                   ARCHIVE_OK) {
                if (archive_write_data_block(writer.get(), block, size, offset) < ARCHIVE_WARN)
                    return fail(QString::fromLocal8Bit(archive_error_string(writer.get())));
            }
            if (read != ARCHIVE_EOF)
                return fail(QString::fromLocal8Bit(archive_error_string(reader.get())));
        }
        if (archive_write_finish_entry(writer.get()) < ARCHIVE_WARN)
            return fail(QString::fromLocal8Bit(archive_error_string(writer.get())));
        ++entryCount;
    }
    if (archive_write_close(writer.get()) < ARCHIVE_WARN)
        return fail(QString::fromLocal8Bit(archive_error_string(writer.get())));
    if (entryCount == 0)
        return fail(QCoreApplication::translate("ArchiveExtractor", "the archive is empty"));

    QList<std::pair<QString, QString>> moves;
    if (auto problem = planMoves(staging.path(), realFolder, moves))
        return fail(problem.value());
    // A move that fails takes back the ones made before it: the folder is as it was.
    for (qsizetype i = 0; i < moves.size(); ++i) {
        if (!QDir().rename(moves[i].first, moves[i].second)) {
            for (qsizetype done = i - 1; done >= 0; --done)
                QDir().rename(moves[done].second, moves[done].first);
            return fail(
                QCoreApplication::translate("ArchiveExtractor", "could not move %1 into place")
                    .arg(moves[i].second));
        }
    }
    return std::nullopt;
}
