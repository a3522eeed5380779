/*
 * Writes lists of entries as real archives through libarchive, straight to a file or by way of a
 * temporary one whose bytes are returned. One success flag runs through opening, each header and
 * its data, and closing: the first failure stops the loop, is reported to the running test and
 * becomes the result.
 */
#include "support/TestArchive.h"

#include <QFile>
#include <QTemporaryDir>

#include <archive.h>
#include <archive_entry.h>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace TestArchive {

bool write(const QString& path, Format format, const QList<Entry>& entries) {
    archive* writer = archive_write_new();
    switch (format) {
    case Format::sevenZip:
        archive_write_set_format_7zip(writer);
        break;
    case Format::tarBzip2:
        // libarchive keeps the container and its compression apart, so this case sets a tar format
        // and then adds bzip2 as a filter.
        archive_write_set_format_pax_restricted(writer);
        archive_write_add_filter_bzip2(writer);
        break;
    case Format::zip:
        archive_write_set_format_zip(writer);
        break;
    }
    bool ok =
        archive_write_open_filename(writer, QFile::encodeName(path).constData()) == ARCHIVE_OK;
    for (const Entry& item : entries) {
        if (!ok)
            break;
        archive_entry* entry = archive_entry_new();
        archive_entry_set_pathname(entry, item.path.constData());
        archive_entry_set_mtime(entry, 1700000000, 0);
        switch (item.type) {
        case Entry::Type::file:
            archive_entry_set_filetype(entry, AE_IFREG);
            // The size belongs to the header, so it must be set before the header is written.
            archive_entry_set_size(entry, item.content.size());
            break;
        case Entry::Type::folder:
            archive_entry_set_filetype(entry, AE_IFDIR);
            break;
        case Entry::Type::symlink:
            archive_entry_set_filetype(entry, AE_IFLNK);
            archive_entry_set_symlink(entry, item.linkTarget.constData());
            break;
        case Entry::Type::hardlink:
            // A hard link is a regular file entry that names its target; it gets no data of its
            // own.
            archive_entry_set_filetype(entry, AE_IFREG);
            archive_entry_set_hardlink(entry, item.linkTarget.constData());
            break;
        }
        archive_entry_set_perm(entry, mode_t(item.mode));
        // A name that is not UTF-8 is written as its bytes, with a warning.
        ok = archive_write_header(writer, entry) >= ARCHIVE_WARN;
        if (ok && item.type == Entry::Type::file && !item.content.isEmpty())
            ok = archive_write_data(writer, item.content.constData(),
                                    size_t(item.content.size())) == la_ssize_t(item.content.size());
        archive_entry_free(entry);
    }
    // The error text belongs to the writer and has to be read before the writer is freed.
    if (!ok)
        ADD_FAILURE() << "cannot write the test archive: " << archive_error_string(writer);
    // Closing comes first in the expression so that it also happens after a failure; it writes
    // what is still outstanding, and its own failure counts too.
    ok = archive_write_close(writer) == ARCHIVE_OK && ok;
    archive_write_free(writer);
    return ok;
}

QByteArray build(Format format, const QList<Entry>& entries) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("archive"));
    if (!write(path, format, entries))
        return {};
    // The bytes are read before the return, as the temporary folder disappears with its contents
    // when this function ends.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The name is put between single quotes in the shell script, so it must not contain one.
QByteArray toolScript(const QString& name) {
    return "#!/bin/sh\necho '" + name.toUtf8() + " version test'\n";
}

} // namespace TestArchive
