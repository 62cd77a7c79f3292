#pragma once

#include <QString>

#include <sys/types.h>

// The system calls whose order decides what a replaced file looks like after
// a power cut: the program's own file replaces and deletions go through
// fileCalls(), so a test can record them and rebuild what the disk held at
// any moment. The default passes every call straight to the system.
namespace tavi {

class FileCalls {
public:
    virtual ~FileCalls() = default;
    // As the POSIX calls of the same names: -1 with errno set on failure.
    virtual int open(const char *path, int flags, mode_t mode = 0) = 0;
    virtual ssize_t write(int fd, const void *data, size_t size) = 0;
    virtual int fsync(int fd) = 0;
    virtual int close(int fd) = 0;
    virtual int rename(const char *from, const char *to) = 0;
    virtual int unlink(const char *path) = 0;
    virtual int mkdir(const char *path, mode_t mode) = 0;
};

// The calls in use. Safe to call from any thread.
FileCalls &fileCalls();
// Puts calls in place (nullptr: the system's again) and gives back the ones before.
FileCalls *setFileCalls(FileCalls *calls);

// Flushes a file (or folder) to disk by its path: true when it got there.
bool syncPath(const QString &path);
// Flushes the folder holding path, so that a new, renamed or deleted entry there
// reaches the disk. True when it did.
bool syncFolderOf(const QString &path);

} // namespace tavi
