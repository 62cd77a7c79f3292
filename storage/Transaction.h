#pragma once

namespace tavi {

class Database;

// A write transaction (BEGIN IMMEDIATE: the write lock is taken at once, so a
// busy database fails here and not halfway through). It is rolled back when it
// goes out of scope uncommitted, which is what every error path wants.
class Transaction {
public:
    explicit Transaction(Database &db);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    // Throws DatabaseError; the transaction is then rolled back by the destructor.
    void commit();

private:
    Database &db_;
    bool open_ = true;
};

// A savepoint inside a transaction: the work since it is undone alone when it
// goes out of scope unreleased, and the transaction around it goes on.
class Savepoint {
public:
    Savepoint(Database &db, const char *name);
    ~Savepoint();
    Savepoint(const Savepoint &) = delete;
    Savepoint &operator=(const Savepoint &) = delete;

    void release();

private:
    Database &db_;
    const char *name_;
    bool open_ = true;
};

} // namespace tavi
