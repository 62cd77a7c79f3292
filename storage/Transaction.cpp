#include "storage/Transaction.h"

#include "storage/Database.h"

#include <string>

namespace tavi {

Transaction::Transaction(Database &db) : db_(db)
{
    db_.exec("BEGIN IMMEDIATE");
}

Transaction::~Transaction()
{
    if (!open_)
        return;
    try {
        db_.exec("ROLLBACK");
    } catch (const DatabaseError &) {
        // SQLite has rolled back already when it could not go on
    }
}

void Transaction::commit()
{
    db_.exec("COMMIT");
    open_ = false;
}

Savepoint::Savepoint(Database &db, const char *name) : db_(db), name_(name)
{
    db_.exec(("SAVEPOINT " + std::string(name_)).c_str());
}

Savepoint::~Savepoint()
{
    if (!open_)
        return;
    try {
        db_.exec(("ROLLBACK TO " + std::string(name_) + "; RELEASE " + name_).c_str());
    } catch (const DatabaseError &) {
        // the transaction around it was rolled back already
    }
}

void Savepoint::release()
{
    db_.exec(("RELEASE " + std::string(name_)).c_str());
    open_ = false;
}

} // namespace tavi
