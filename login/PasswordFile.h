#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The password file, Data/loginstr.db: three GBK lines. Line 1 decides the
// login: the sentinel means no password; anything else is the password.
// Lines 1 and 2 hold Argon2id hashes (older files hold the text itself,
// which still works); line 3 is "-1" with a password, "0" without.
namespace tavi {

extern const char *const kNoPasswordSentinel; // "NOKEY7302468"

// True when the stored line 1 accepts the typed text: an Argon2id hash is
// verified, anything else (an older file) is compared exactly.
bool passwordMatches(const QString &typed, const QString &storedLine1);

// An Argon2id hash string of the text (libsodium, interactive limits).
QString hashPassword(const QString &text);

// The one reader and writer of the password file, for the start-up's login
// check, the login window and the password settings alike. Each call reads
// the file afresh.
class PasswordFile {
public:
    explicit PasswordFile(QString path) : path_(std::move(path)) {}
    const QString &path() const { return path_; }

    // The lines of the file; nothing when it does not exist. Throws FileError when it cannot be read.
    std::optional<QStringList> read() const;

    // Start-up: true when a password is set (line 1 is not the sentinel). A
    // file that cannot be read or has no lines asks no login; a missing one is
    // laid out as no password, and a failure to write it is added to failures.
    bool asksLogin(QStringList &failures);

    // The login window's check of what was typed.
    enum class Check {
        Gone,       // no file, no lines or an unreadable one: the program ends
        NoPassword, // the sentinel: nothing to check
        Wrong,
        Right,
    };
    Check check(const QString &typed) const;

    // Line 3 is "-1". Throws FileError, in words for the user, when the file
    // is missing or has fewer than three lines.
    bool isOn() const;

    // Writes the password (both entries hashed) with line 3 "-1".
    void set(const QString &entry1, const QString &entry2);
    // Writes the sentinel twice and "0".
    void clear();
    // Writes the sentinel file when there is no file; true when it did.
    bool layOutIfMissing();

private:
    QString path_;
};

} // namespace tavi
