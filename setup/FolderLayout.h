#pragma once

#include <QStringList>

namespace tavi {

// Lays out a program folder as the build, a folder install and the first
// start of a per-user folder do: Data/ and source/DeskTopBG/, an empty notes
// database, the password file that asks no password and the default
// background A1.bmp, each only when missing and for the user alone (folders
// 0700, files 0600); nothing there is ever replaced.
// Gives the files it made (paths below folder). Throws FileError or
// DatabaseError when something cannot be made.
QStringList layOutProgramFolder(const QString &folder);

// Takes every right of group and others from what the user owns in the
// program folder's Data/ and source/DeskTopBG/ (the notes, their copies and
// the pictures that show them), folders and files alike, as a start of the
// program or of tavi-cli does. Links are not followed and another user's
// files and folders are left as they are. Does what it can and never throws.
void keepToUser(const QString &folder);

} // namespace tavi
