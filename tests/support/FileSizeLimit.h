#pragma once

#include <csignal>
#include <sys/resource.h>

// A full disk, as far as this process can tell: while it lives, no file of the process can
// grow past `bytes` (RLIMIT_FSIZE), and writes beyond that fail with EFBIG as they would with
// ENOSPC, partial writes included. Needs no privileges, so it works on any machine. Files that
// are already larger stay as they are, and so do renames.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN); // the write fails instead of killing us
        const rlimit limited{bytes, m_old.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    // For a child process (QProcess::setChildProcessModifier): the same limit there.
    static void applyInChild(rlim_t bytes) {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited{};
        ::getrlimit(RLIMIT_FSIZE, &limited);
        limited.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limited);
    }

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
};
