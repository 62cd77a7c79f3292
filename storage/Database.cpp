/*
 * Wraps one SQLite connection and its prepared statements, and raises DatabaseError with a
 * technical message and a reason the user can act on. Database opens an existing file, or creates
 * a new file only on request, then sets WAL and FULL sync; exec runs plain SQL. Statement holds a
 * reference to its Database, so it must not outlive it. A Statement is prepared, then bound,
 * stepped with next or run, and read by column, and reset lets it run again.
 */
#include "storage/Database.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>

#include <sqlite3.h>

#include <string>

namespace tavi {
namespace {

// The engine's result in words a user can act on, with its own message after.
QString userReason(sqlite3 *db)
{
    // A null handle means sqlite3_open_v2 could not even allocate its connection, so memory is the
    // only cause left to report.
    if (!db)
        return QCoreApplication::translate("tavi", "内存不足");
    const char *meaning = nullptr;
    // Masked to the primary code: an extended code such as SQLITE_IOERR_WRITE keeps SQLITE_IOERR
    // in its low byte, so all its variants share one reason.
    switch (sqlite3_extended_errcode(db) & 0xFF) {
    case SQLITE_FULL: meaning = QT_TRANSLATE_NOOP("tavi", "磁盘已满"); break;
    case SQLITE_IOERR: meaning = QT_TRANSLATE_NOOP("tavi", "读写磁盘时出错"); break;
    case SQLITE_BUSY:
    case SQLITE_LOCKED: meaning = QT_TRANSLATE_NOOP("tavi", "数据库正被另一个程序使用"); break;
    case SQLITE_READONLY:
    case SQLITE_PERM: meaning = QT_TRANSLATE_NOOP("tavi", "数据库文件不可写"); break;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB: meaning = QT_TRANSLATE_NOOP("tavi", "数据库文件已损坏"); break;
    case SQLITE_CANTOPEN: meaning = QT_TRANSLATE_NOOP("tavi", "无法打开数据库文件"); break;
    case SQLITE_NOMEM: meaning = QT_TRANSLATE_NOOP("tavi", "内存不足"); break;
    // Codes without a reason of their own pass the engine's message through untranslated.
    default: return QString::fromUtf8(sqlite3_errmsg(db));
    }
    // QT_TRANSLATE_NOOP only marked the text, so it is looked up here at run time; the engine's
    // own message fills the second placeholder.
    return QCoreApplication::translate("tavi", "%1（%2）").arg(QCoreApplication::translate("tavi", meaning), QString::fromUtf8(sqlite3_errmsg(db)));
}

[[noreturn]] void throwError(sqlite3 *db, const std::string &what)
{
    throw DatabaseError(what + ": " + (db ? sqlite3_errmsg(db) : "out of memory"), userReason(db));
}

} // namespace

Database::Database(const QString &path, Open mode)
{
    const QByteArray file = path.toUtf8();
    // Checked before opening, because SQLITE_OPEN_CREATE would otherwise open an existing file as
    // it is.
    if (mode == Open::CreateNew && QFileInfo::exists(path))
        throw DatabaseError("will not overwrite " + file.toStdString());
    // Without SQLITE_OPEN_CREATE unless asked: the program never makes a database of its own.
    const int flags = SQLITE_OPEN_READWRITE | (mode == Open::CreateNew ? SQLITE_OPEN_CREATE : 0);
    const int rc = sqlite3_open_v2(file.constData(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) {
        const std::string message = "cannot open " + file.toStdString();
        // The error text is read from the handle before closing it, because the message lives in
        // that handle.
        try {
            throwError(db_, message);
        } catch (...) {
            sqlite3_close(db_);
            db_ = nullptr;
            throw;
        }
    }
    // Extended codes are the reason userReason masks its input. The busy timeout waits up to two
    // seconds for another connection's lock before giving SQLITE_BUSY.
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, 2000);
    try {
        // Reading the schema proves the file is a database before anything else runs.
        exec("PRAGMA schema_version");
        exec("PRAGMA journal_mode=WAL");
        exec("PRAGMA synchronous=FULL");
    } catch (...) {
        // Closing here means a failed constructor leaves no connection open, since the destructor
        // will not run.
        sqlite3_close(db_);
        db_ = nullptr;
        throw;
    }
}

Database::~Database()
{
    // Fails with SQLITE_BUSY while any Statement is unfinalized, so every Statement must be
    // destroyed first.
    sqlite3_close(db_);
}

void Database::exec(const char *sql)
{
    char *error = nullptr;
    // The error text is allocated by SQLite and is freed with sqlite3_free only after it has been
    // copied into the message.
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string message = std::string(sql) + ": " + (error ? error : sqlite3_errmsg(db_));
        sqlite3_free(error);
        throw DatabaseError(message, userReason(db_));
    }
}

void Database::backUpTo(const QString &path)
{
    // CreateNew refuses an existing target, so a backup never overwrites a file.
    Database copy(path, Open::CreateNew);
    sqlite3_backup *backup = sqlite3_backup_init(copy.db_, "main", db_, "main");
    if (!backup)
        throwError(copy.db_, "cannot back up into " + path.toStdString());
    // A step of -1 copies every page in one call; its result is kept before finish releases the
    // backup object.
    const int rc = sqlite3_backup_step(backup, -1);
    sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE)
        throw DatabaseError("cannot back up into " + path.toStdString() + ": " + sqlite3_errstr(rc),
                            QString::fromUtf8(sqlite3_errstr(rc)));
}

QString Database::integrityCheck()
{
    Statement check(*this, QStringLiteral("PRAGMA integrity_check"));
    QStringList findings;
    // Each finding is one row, and a sound file gives a single "ok" row.
    while (check.next())
        findings.append(QString::fromUtf8(check.bytes(0)));
    return findings.join(u'\n');
}

bool Database::isReadOnly() const
{
    return sqlite3_db_readonly(db_, "main") != 0;
}

void Database::checkNotMoved() const
{
    int moved = 0;
    // Trusted only when the file control itself succeeds; where it is unsupported, moved stays 0
    // and nothing is thrown.
    if (sqlite3_file_control(db_, "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK && moved)
        throw DatabaseError("the database file was moved or replaced since it was opened",
                            QCoreApplication::translate("tavi", "数据库文件已被移走或替换"));
}

Statement::Statement(Database &db, const QString &sql) : db_(db)
{
    const QByteArray text = sql.toUtf8();
    // Only the first statement in sql is prepared, because the tail pointer is not asked for.
    if (sqlite3_prepare_v2(db.handle(), text.constData(), int(text.size()), &stmt_, nullptr) != SQLITE_OK)
        throwError(db.handle(), "cannot prepare \"" + text.toStdString() + "\"");
}

Statement::~Statement()
{
    sqlite3_finalize(stmt_);
}

void Statement::fail(const char *what) const
{
    // The statement's SQL is appended so the message shows which query failed.
    throwError(db_.handle(), std::string(what) + " \"" + sqlite3_sql(stmt_) + "\"");
}

void Statement::bind(int index, const QByteArray &blob)
{
    // An empty value is an empty BLOB, never NULL.
    const char *data = blob.isEmpty() ? "" : blob.constData();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, because blob may be gone before the step.
    if (sqlite3_bind_blob64(stmt_, index, data, sqlite3_uint64(blob.size()), SQLITE_TRANSIENT)
        != SQLITE_OK)
        fail("cannot bind a value of");
}

void Statement::bind(int index, std::int64_t value)
{
    if (sqlite3_bind_int64(stmt_, index, value) != SQLITE_OK)
        fail("cannot bind a value of");
}

void Statement::bindText(int index, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    if (sqlite3_bind_text64(stmt_, index, utf8.constData(), sqlite3_uint64(utf8.size()), SQLITE_TRANSIENT,
                            SQLITE_UTF8)
        != SQLITE_OK)
        fail("cannot bind a value of");
}

void Statement::bindNull(int index)
{
    if (sqlite3_bind_null(stmt_, index) != SQLITE_OK)
        fail("cannot bind a value of");
}

bool Statement::next()
{
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // fail ends in throwError, which always throws, so next either returns a row flag or throws.
    fail("cannot run");
}

void Statement::run()
{
    // Steps until SQLITE_DONE and discards any rows; errors are thrown from next.
    while (next()) {
    }
}

void Statement::reset()
{
    // Its result is ignored, and bindings survive a reset, so the statement can run again with the
    // same or new values.
    sqlite3_reset(stmt_);
}

int Statement::columnCount() const
{
    return sqlite3_column_count(stmt_);
}

int Statement::columnIndex(const char *name) const
{
    for (int i = 0, n = columnCount(); i < n; ++i) {
        // Compared case-insensitively, the way SQL names are; -1 when no column matches.
        if (sqlite3_stricmp(sqlite3_column_name(stmt_, i), name) == 0)
            return i;
    }
    return -1;
}

bool Statement::isNull(int column) const
{
    return sqlite3_column_type(stmt_, column) == SQLITE_NULL;
}

QByteArray Statement::bytes(int column) const
{
    // Blob first: asking for the size first could convert the value.
    const void *data = sqlite3_column_blob(stmt_, column);
    const int size = sqlite3_column_bytes(stmt_, column);
    // A null pointer, which comes from NULL or a zero-length value, gives an empty array.
    return data ? QByteArray(static_cast<const char *>(data), size) : QByteArray();
}

std::int64_t Statement::integer(int column) const
{
    // NULL reads as 0, so callers must use isNull to tell the two apart.
    return sqlite3_column_int64(stmt_, column);
}

} // namespace tavi
