#pragma once

#include <QString>

namespace tavi {

// Where each file of a program folder lies: the one place that names the
// program's relative paths, written the Windows way as the program always
// has (see resolvePath: each is resolved against what exists when asked for).
class FolderPaths {
public:
    explicit FolderPaths(QString programFolder) : folder_(std::move(programFolder)) {}

    const QString &folder() const { return folder_; }
    QString data() const;           // Data
    QString notes() const;          // Data\UserData.db
    QString legacyNotes() const;    // Data\UserData.mdb, the Windows version's
    QString backups() const;        // Data\backups
    QString lock() const;           // Data\tavi.lock
    QString windowSettings() const; // data\FormSize.ini
    QString memo() const;           // Data\content.ini
    QString applyQuestion() const;  // data\configSetBg.ini
    QString password() const;       // Data\loginstr.db
    QString backgroundList() const; // Data\BGPicList.ini
    QString autoWallpaper() const;  // Data\AutoWallpaper.ini
    QString syncAccount() const;    // Data\Sync.ini
    QString syncPassword() const;   // Data\SyncPassword, where no keyring runs
    QString pictures() const;       // source\DeskTopBG, without a trailing '/'
    QString picturesSlash() const;  // source\DeskTopBG\, as the wallpaper's files are named below it

private:
    QString folder_;
};

} // namespace tavi
