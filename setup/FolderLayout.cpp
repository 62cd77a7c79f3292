#include "setup/FolderLayout.h"

#include "backgrounds/DefaultBackground.h"
#include "formats/LineFile.h"
#include "login/PasswordFile.h"
#include "notes/NotesDatabase.h"
#include "platform/FileCalls.h"
#include "platform/FolderPaths.h"
#include "platform/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavi {
namespace {

constexpr QFileDevice::Permissions kUserOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// Makes the folder and any missing above it, each flushed into its parent:
// an entry not yet on the disk goes with the power, and everything below it.
void makeFolder(const QString &path)
{
    QStringList missing;
    for (QString folder = QDir::cleanPath(QDir(path).absolutePath()); !QFileInfo::exists(folder);
         folder = QFileInfo(folder).absolutePath())
        missing.prepend(folder);
    for (const QString &folder : missing) {
        if (fileCalls().mkdir(QFile::encodeName(folder).constData(), 0700) != 0 && !QFileInfo(folder).isDir())
            break;
        syncFolderOf(folder);
    }
    if (!QFileInfo(path).isDir())
        throw FileError("cannot make the folder " + QDir::toNativeSeparators(path).toStdString());
}

// Made under a name of its own and renamed, so that an interrupted start
// leaves no half-made database the next start would refuse.
void createDatabaseOnce(const QString &path)
{
    const QByteArray building = QFile::encodeName(path + QStringLiteral(".tavi-new"));
    fileCalls().unlink(building.constData());
    createNotesDatabase(QFile::decodeName(building));
    if (!QFile::setPermissions(QFile::decodeName(building), kUserOnly) || !syncPath(QFile::decodeName(building))
        || fileCalls().rename(building.constData(), QFile::encodeName(path).constData()) != 0) {
        fileCalls().unlink(building.constData());
        throw FileError("cannot make " + path.toStdString());
    }
    syncFolderOf(path); // the new name on the disk
}

// The entry name in the folder parent (or a path from the working folder),
// and everything below it when it is a folder.
void keepEntryToUser(int parent, const char *name, int depth)
{
    struct stat status {};
    if (::fstatat(parent, name, &status, AT_SYMLINK_NOFOLLOW) != 0 || status.st_uid != ::geteuid())
        return;
    constexpr mode_t othersBits = S_IRWXG | S_IRWXO;
    if (S_ISREG(status.st_mode)) {
        if (status.st_mode & othersBits)
            ::fchmodat(parent, name, status.st_mode & 07777 & ~othersBits, AT_SYMLINK_NOFOLLOW);
        return;
    }
    if (!S_ISDIR(status.st_mode) || depth > 64)
        return;
    const int folder = ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0)
        return;
    struct stat opened {};
    if (::fstat(folder, &opened) != 0 || opened.st_ino != status.st_ino || opened.st_dev != status.st_dev
        || opened.st_uid != ::geteuid()) {
        ::close(folder);
        return;
    }
    if (opened.st_mode & othersBits)
        ::fchmod(folder, opened.st_mode & 07777 & ~othersBits);
    DIR *entries = ::fdopendir(folder);
    if (!entries) {
        ::close(folder);
        return;
    }
    while (const dirent *entry = ::readdir(entries)) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            keepEntryToUser(folder, entry->d_name, depth + 1);
    }
    ::closedir(entries);
}

} // namespace

void keepToUser(const QString &folder)
{
    const FolderPaths paths(folder);
    for (const QString &below : {paths.data(), paths.pictures()})
        keepEntryToUser(AT_FDCWD, QFile::encodeName(below).constData(), 0);
}

QStringList layOutProgramFolder(const QString &folder)
{
    const QString data = FolderPaths(folder).data();
    const QString pictures = FolderPaths(folder).pictures();
    makeFolder(data);
    makeFolder(pictures);

    QStringList made;
    const QString database = FolderPaths(folder).notes();
    if (!QFileInfo::exists(database)) {
        createDatabaseOnce(database);
        made.append(database);
    }
    PasswordFile password(FolderPaths(folder).password());
    if (password.layOutIfMissing())
        made.append(password.path());
    const QString background = resolvePath(pictures, QStringLiteral("A1.bmp"));
    if (!QFileInfo::exists(background)) {
        writeBmp(background, makeDefaultBackground());
        made.append(background);
    }
    return made;
}

} // namespace tavi
