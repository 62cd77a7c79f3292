#include "notes/DailyBackup.h"

#include "platform/FileCalls.h"
#include "storage/Database.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <map>
#include <set>
#include <utility>

namespace tavi {
namespace {

const QString kPrefix = QStringLiteral("UserData-");
const QString kSuffix = QStringLiteral(".db");


// Whether name is what a copy cut short leaves: UserData-YYYY-MM-DD.db.partial
// or one of its journals.
bool isLeftover(const QString &name)
{
    static const QRegularExpression leftover(
        QStringLiteral("^UserData-(\\d{4}-\\d{2}-\\d{2})\\.db\\.partial(-journal|-wal|-shm)?$"));
    const QRegularExpressionMatch match = leftover.match(name);
    return match.hasMatch() && QDate::fromString(match.captured(1), Qt::ISODate).isValid();
}

// Deletes through fileCalls(), so that a test sees the deletions in order with the writes.
bool removeFile(const QString &path)
{
    return fileCalls().unlink(QFile::encodeName(path).constData()) == 0;
}

} // namespace

std::map<QDate, QString, std::greater<>> dailyBackups(const QString &folder)
{
    std::map<QDate, QString, std::greater<>> copies;
    const QStringList names = QDir(folder).entryList({kPrefix + QStringLiteral("*") + kSuffix}, QDir::Files);
    for (const QString &name : names) {
        const QDate day = QDate::fromString(name.mid(kPrefix.size(), 10), Qt::ISODate);
        if (day.isValid() && name == kPrefix + day.toString(Qt::ISODate) + kSuffix)
            copies.emplace(day, QDir(folder).filePath(name));
    }
    return copies;
}

QString dailyBackupPath(const QString &folder, const QDate &day)
{
    return QDir(folder).filePath(kPrefix + day.toString(Qt::ISODate) + kSuffix);
}

std::optional<QString> backUpDaily(Database &db, const QString &folder, const QDate &today)
{
    // What a copy cut short by a crash left: its partial file and its journals.
    // Only those: anything else in the folder may be a copy the user keeps.
    for (const QString &name : QDir(folder).entryList(QDir::Files | QDir::Hidden)) {
        if (isLeftover(name))
            removeFile(QDir(folder).filePath(name));
    }
    const QString path = dailyBackupPath(folder, today);
    if (QFileInfo::exists(path))
        return std::nullopt;
    if (!QFileInfo(folder).isDir()) {
        if (fileCalls().mkdir(QFile::encodeName(folder).constData(), 0700) != 0 && !QDir().mkpath(folder))
            throw DatabaseError("cannot make the folder " + folder.toStdString(),
                                QCoreApplication::translate("tavi", "无法建立文件夹 %1").arg(folder));
        // A new folder's entry needs its parent flushed, or a power cut takes it with every copy in it.
        syncFolderOf(folder);
    }
    // Written under a temporary name: a copy cut short by a crash never passes for the day's copy.
    const QString partial = path + QStringLiteral(".partial");
    db.backUpTo(partial);
    QString verdict;
    {
        Database copy(partial);
        verdict = copy.integrityCheck();
    }
    if (verdict != QLatin1String("ok")) {
        removeFile(partial);
        return QCoreApplication::translate("tavi", "今天的备份 %1 没有通过检查，已删除：%2").arg(path, verdict);
    }
    // SQLite flushed the copy when it closed; said here too, since the name below vouches for those bytes.
    if (!syncPath(partial)) {
        removeFile(partial);
        throw DatabaseError("cannot flush the backup " + partial.toStdString(), QCoreApplication::translate("tavi", "无法保存备份 %1").arg(path));
    }
    if (fileCalls().rename(QFile::encodeName(partial).constData(), QFile::encodeName(path).constData()) != 0) {
        removeFile(partial);
        throw DatabaseError("cannot name the backup " + path.toStdString(), QCoreApplication::translate("tavi", "无法保存备份 %1").arg(path));
    }
    // Until the folder is flushed a power cut can take the new name back, and
    // the day's copy would be gone while the older ones pruned below stay gone.
    syncFolderOf(path);
    pruneBackups(folder);
    return std::nullopt;
}

void pruneBackups(const QString &folder)
{
    const auto copies = dailyBackups(folder);
    std::set<std::pair<int, int>> weeks; // (year, week number) of the copies kept
    int daily = 0, weekly = 0;
    for (const auto &[day, path] : copies) {
        int year = 0;
        const int week = day.weekNumber(&year);
        if (daily < 7) {
            ++daily;
            weeks.insert({year, week});
            continue;
        }
        // The newest copy of each of the four weeks before those the daily copies cover.
        if (weekly < 4 && weeks.insert({year, week}).second) {
            ++weekly;
            continue;
        }
        removeFile(path);
    }
}

} // namespace tavi
