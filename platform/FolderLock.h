#pragma once

#include <QString>

#include <optional>

namespace tavi {

// The lock on a program folder's Data/tavi.lock: whoever holds it may write
// the folder's notes. It is the kernel's (flock), so it goes with the process
// and a crash never leaves it behind. The running program holds it for its
// whole run; tavi-cli takes it for each command that writes.
class FolderLock {
public:
    // The lock of the folder whose Data/ holds lockPath; nothing when another
    // process (or another FolderLock of this one) holds it. Throws
    // std::runtime_error when the lock file cannot be opened at all.
    static std::optional<FolderLock> tryTake(const QString &lockPath);
    // The lock file of a program folder.
    static QString pathIn(const QString &programFolder);

    FolderLock(FolderLock &&other) noexcept;
    FolderLock &operator=(FolderLock &&other) noexcept;
    FolderLock(const FolderLock &) = delete;
    FolderLock &operator=(const FolderLock &) = delete;
    ~FolderLock();

private:
    explicit FolderLock(int fd) : fd_(fd) {}
    int fd_ = -1;
};

} // namespace tavi
