#include "setup/FolderLayout.h"

#include "backgrounds/DefaultBackground.h"
#include "formats/LineFile.h"
#include "login/PasswordFile.h"
#include "notes/NotesDatabase.h"
#include "platform/FileCalls.h"
#include "platform/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tavi {
namespace {

// Makes the folder and any missing above it, each flushed into its parent:
// an entry not yet on the disk goes with the power, and everything below it.
void makeFolder(const QString &path)
{
    QStringList missing;
    for (QString folder = QDir::cleanPath(QDir(path).absolutePath()); !QFileInfo::exists(folder);
         folder = QFileInfo(folder).absolutePath())
        missing.prepend(folder);
    for (const QString &folder : missing) {
        if (fileCalls().mkdir(QFile::encodeName(folder).constData(), 0777) != 0 && !QFileInfo(folder).isDir())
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
    if (!syncPath(QFile::decodeName(building))
        || fileCalls().rename(building.constData(), QFile::encodeName(path).constData()) != 0) {
        fileCalls().unlink(building.constData());
        throw FileError("cannot make " + path.toStdString());
    }
    syncFolderOf(path); // the new name on the disk
}

} // namespace

QStringList layOutProgramFolder(const QString &folder)
{
    const QString data = resolvePath(folder, QStringLiteral("Data"));
    const QString pictures = resolvePath(folder, QStringLiteral("source\\DeskTopBG"));
    makeFolder(data);
    makeFolder(pictures);

    QStringList made;
    const QString database = resolvePath(data, QStringLiteral("UserData.db"));
    if (!QFileInfo::exists(database)) {
        createDatabaseOnce(database);
        made.append(database);
    }
    const QString password = resolvePath(data, QStringLiteral("loginstr.db"));
    if (!QFileInfo::exists(password)) {
        writeNoPassword(password);
        made.append(password);
    }
    const QString background = resolvePath(pictures, QStringLiteral("A1.bmp"));
    if (!QFileInfo::exists(background)) {
        writeBmp(background, makeDefaultBackground());
        made.append(background);
    }
    return made;
}

} // namespace tavi
