/*
 * Sends file system calls through a table that can be swapped. SystemFileCalls forwards each call
 * to the POSIX function of the same name. An atomic pointer holds the table in use, so a thread
 * sees either the old table or the new one. syncPath and syncFolderOf open and fsync through that
 * same table, so a recording table sees those calls too.
 */
#include "platform/FileCalls.h"

#include <QFile>
#include <QFileInfo>

#include <atomic>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavi {
namespace {

class SystemFileCalls : public FileCalls {
public:
    int open(const char *path, int flags, mode_t mode) override { return ::open(path, flags, mode); }
    ssize_t write(int fd, const void *data, size_t size) override { return ::write(fd, data, size); }
    int fsync(int fd) override { return ::fsync(fd); }
    int close(int fd) override { return ::close(fd); }
    int rename(const char *from, const char *to) override { return ::rename(from, to); }
    int unlink(const char *path) override { return ::unlink(path); }
    int mkdir(const char *path, mode_t mode) override { return ::mkdir(path, mode); }
};

SystemFileCalls systemCalls;
// Starts at the system table, so calls work before anyone installs another.
std::atomic<FileCalls *> current{&systemCalls};

} // namespace

FileCalls &fileCalls()
{
    return *current.load();
}

FileCalls *setFileCalls(FileCalls *calls)
{
    FileCalls *before = current.exchange(calls ? calls : &systemCalls);
    // Gives nullptr when the system table was in place, so passing the result back restores
    // exactly what was there.
    return before == &systemCalls ? nullptr : before;
}

bool syncPath(const QString &path)
{
    FileCalls &calls = fileCalls();
    const int fd = calls.open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = calls.fsync(fd) == 0;
    // Only the fsync result decides the answer; closing cannot undo a completed flush.
    calls.close(fd);
    return synced;
}

bool syncFolderOf(const QString &path)
{
    // absolutePath is the folder holding the entry: "/a/b/c.db" gives "/a/b".
    return syncPath(QFileInfo(path).absolutePath());
}

} // namespace tavi
