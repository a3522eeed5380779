/* Writes the 7z seeds of the archive target (Python has no 7z writer): argv[1] is the folder.
 * Built and run by make_seeds.py with the system's libarchive. */
#include <archive.h>
#include <archive_entry.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>

/* The writer tests link first, then dir, and takes what remains as a regular file, whose content
   must not be null because its length is measured. */
struct item {
    const char* path;
    const char* content; /* files */
    const char* link;    /* symbolic links */
    int dir;
};

/* Each entry's kind, permissions and size must be set before its header is written, since the
   header is made from them. An entry can be freed once its data is written. */
static void write7z(const char* file, const struct item* items, int count) {
    struct archive* a = archive_write_new();
    archive_write_set_format_7zip(a);
    archive_write_open_filename(a, file);
    for (int i = 0; i < count; ++i) {
        struct archive_entry* e = archive_entry_new();
        archive_entry_set_pathname(e, items[i].path);
        if (items[i].link) {
            archive_entry_set_filetype(e, AE_IFLNK);
            archive_entry_set_perm(e, 0777);
            archive_entry_set_symlink(e, items[i].link);
        } else if (items[i].dir) {
            archive_entry_set_filetype(e, AE_IFDIR);
            archive_entry_set_perm(e, 0755);
        } else {
            archive_entry_set_filetype(e, AE_IFREG);
            archive_entry_set_perm(e, 0755);
            archive_entry_set_size(e, (la_int64_t)strlen(items[i].content));
        }
        archive_write_header(a, e);
        /* Links and folders have null content and so carry no data. For a file, strlen gives the
           same count as the size declared above: "read me" stores 7 bytes, without the terminator. */
        if (items[i].content)
            archive_write_data(a, items[i].content, strlen(items[i].content));
        archive_entry_free(e);
    }
    archive_write_close(a);
    archive_write_free(a);
}

int main(int argc, char** argv) {
    if (argc < 2)
        return 2;
    char path[4096];
    const struct item tool[] = {{"tool", 0, 0, 1},
                                {"tool/bin/tool", "#!/bin/sh\n", 0, 0},
                                {"tool/README", "read me", 0, 0},
                                {"tool/current", 0, "bin/tool", 0}};
    snprintf(path, sizeof path, "%s/seed-7z-tool", argv[1]);
    write7z(path, tool, 4);
    /* The link sits in "a", so the first ".." of its target reaches the archive's root and the
       second leaves it. */
    const struct item climbing[] = {{"good", "x", 0, 0}, {"a/link", 0, "../../escaped", 0}};
    snprintf(path, sizeof path, "%s/seed-7z-climbing-link", argv[1]);
    write7z(path, climbing, 2);
    const struct item ffmpeg[] = {{"ffmpeg", "x", 0, 0}};
    snprintf(path, sizeof path, "%s/seed-7z-ffmpeg", argv[1]);
    write7z(path, ffmpeg, 1);
    return 0;
}
