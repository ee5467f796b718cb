#pragma once
// Counts what happens to the files of one folder, seen from outside the code under test (Linux
// inotify): a file written into place (renamed over its name, or closed after writing in place)
// and a file opened (to be read or written).

#include <QFile>
#include <QString>
#include <map>
#include <sys/inotify.h>
#include <unistd.h>

namespace testfiles {

class FolderWatch {
public:
    struct Counts {
        int writes = 0;
        int opens = 0;
    };

    explicit FolderWatch(const QString& folder) : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        if (fd_ >= 0)
            // Closes are watched too: the kernel merges identical events in a row, and an open
            // followed by its close is no longer a repeat of the open before.
            inotify_add_watch(fd_, QFile::encodeName(folder).constData(),
                              IN_MOVED_TO | IN_CLOSE_WRITE | IN_CLOSE_NOWRITE | IN_OPEN);
    }
    ~FolderWatch()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FolderWatch(const FolderWatch&) = delete;
    FolderWatch& operator=(const FolderWatch&) = delete;

    bool Watching() const { return fd_ >= 0; }

    // What happened to the file of that name since the watch began or the last Take.
    Counts Take(const QString& fileName)
    {
        alignas(inotify_event) char buffer[16384];
        for (;;) {
            const ssize_t n = ::read(fd_, buffer, sizeof buffer);
            if (n <= 0)
                break;
            for (ssize_t at = 0; at < n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
                if (e->len > 0) {
                    Counts& c = seen_[QFile::decodeName(e->name)];
                    if (e->mask & (IN_MOVED_TO | IN_CLOSE_WRITE))
                        ++c.writes;
                    if (e->mask & IN_OPEN)
                        ++c.opens;
                }
                at += ssize_t(sizeof(inotify_event) + e->len);
            }
        }
        const Counts counts = seen_[fileName];
        seen_.clear();
        return counts;
    }

private:
    int fd_;
    std::map<QString, Counts> seen_;
};

}  // namespace testfiles
