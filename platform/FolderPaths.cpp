/*
 * Names each file of a program folder. Every accessor hands the stored folder and a
 * backslash-separated relative path to resolvePath on each call, so the answer can change as files
 * appear or vanish. Nothing else is kept: a FolderPaths is only its folder text.
 */
#include "platform/FolderPaths.h"

#include "platform/ProgramFolder.h"

namespace tavi {

// The spellings are the program's own, "data" and "Data" both: resolvePath
// finds either, and a file made anew gets the spelling given here.
QString FolderPaths::data() const { return resolvePath(folder_, QStringLiteral("Data")); }
// The notes database and its backups, lock and legacy file all live under Data, beside each other.
QString FolderPaths::notes() const { return resolvePath(folder_, QStringLiteral("Data\\UserData.db")); }
QString FolderPaths::legacyNotes() const { return resolvePath(folder_, QStringLiteral("Data\\UserData.mdb")); }
QString FolderPaths::backups() const { return resolvePath(folder_, QStringLiteral("Data\\backups")); }
QString FolderPaths::lock() const { return resolvePath(folder_, QStringLiteral("Data\\tavi.lock")); }
// Lowercase "data", like applyQuestion; the rest here spell it "Data".
QString FolderPaths::windowSettings() const { return resolvePath(folder_, QStringLiteral("data\\FormSize.ini")); }
QString FolderPaths::memo() const { return resolvePath(folder_, QStringLiteral("Data\\content.ini")); }
QString FolderPaths::applyQuestion() const { return resolvePath(folder_, QStringLiteral("data\\configSetBg.ini")); }
QString FolderPaths::password() const { return resolvePath(folder_, QStringLiteral("Data\\loginstr.db")); }
QString FolderPaths::backgroundList() const { return resolvePath(folder_, QStringLiteral("Data\\BGPicList.ini")); }
QString FolderPaths::autoWallpaper() const { return resolvePath(folder_, QStringLiteral("Data\\AutoWallpaper.ini")); }
QString FolderPaths::syncAccount() const { return resolvePath(folder_, QStringLiteral("Data\\Sync.ini")); }
QString FolderPaths::syncPassword() const { return resolvePath(folder_, QStringLiteral("Data\\SyncPassword")); }
// These two are the only paths outside Data.
QString FolderPaths::pictures() const { return resolvePath(folder_, QStringLiteral("source\\DeskTopBG")); }
// Keeps the trailing backslash in the text given to resolvePath, unlike pictures().
QString FolderPaths::picturesSlash() const { return resolvePath(folder_, QStringLiteral("source\\DeskTopBG\\")); }

} // namespace tavi
