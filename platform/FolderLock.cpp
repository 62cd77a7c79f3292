/*
 * Takes an exclusive, non-blocking flock on a lock file and ties it to a file descriptor that a
 * movable FolderLock owns. Closing that descriptor releases the lock, whether in the destructor or
 * when a move assignment replaces it.
 */
#include "platform/FolderLock.h"

#include "platform/FolderPaths.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <sys/file.h>
#include <unistd.h>
#include <utility>

namespace tavi {

std::optional<FolderLock> FolderLock::tryTake(const QString &lockPath)
{
    // O_CREAT makes the file with owner-only rights on first use; O_NOFOLLOW makes the open fail
    // when the path is a symlink.
    const int fd = ::open(QFile::encodeName(lockPath).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        throw std::runtime_error("cannot open the lock file " + lockPath.toStdString() + ": " + std::strerror(errno));
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return std::nullopt;
    }
    return FolderLock(fd);
}

QString FolderLock::pathIn(const QString &programFolder)
{
    return FolderPaths(programFolder).lock();
}

// The moved-from lock keeps -1, so its destructor and later assignments close nothing.
FolderLock::FolderLock(FolderLock &&other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

FolderLock &FolderLock::operator=(FolderLock &&other) noexcept
{
    if (this != &other) {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

FolderLock::~FolderLock()
{
    if (fd_ >= 0)
        ::close(fd_); // releases the lock
}

} // namespace tavi
