#pragma once

#include <QDateTime>
#include <QString>
#include <QUrl>

#include <optional>

namespace tavi {

class Keyring;

// The sync account of a program folder and how its last round ended.
struct SyncSettings {
    QUrl url;
    QString user;
    bool enabled = true;
    QDateTime lastEnded; // invalid: no round yet
    QString lastResult;  // what the user is told: "同步成功" or the reason it failed
    bool lastOk = false; // whether it went well, whatever language lastResult is in
};

// The one owner of Data/Sync.ini (the account, whether sync is on, the last
// round's end) and of where the password is kept: the desktop's keyring, or
// Data/SyncPassword (0600) where no keyring runs.
class SyncAccountFile {
public:
    enum class PasswordPlace { Keyring, File };
    static constexpr qsizetype kMaxFileBytes = 64 * 1024;

    SyncAccountFile(const QString &programFolder, Keyring &keyring);

    // Nothing when no account is set up (or the file cannot be read as one).
    std::optional<SyncSettings> load() const;
    // Throws FileError.
    void save(const SyncSettings &settings);
    void recordRound(const QDateTime &ended, bool ok, const QString &result);
    // Throws FileError when the file fallback cannot be written.
    PasswordPlace setPassword(const SyncSettings &account, const QString &password);
    std::optional<QString> password(const SyncSettings &account) const;
    std::optional<PasswordPlace> passwordPlace(const SyncSettings &account) const;
    // The account and its password go; the notes and what was synced stay.
    void remove();

    // The account file's text read, every byte treated as hostile.
    static std::optional<SyncSettings> parse(const QByteArray &bytes);
    static QByteArray format(const SyncSettings &settings);

private:
    static QString keyOf(const SyncSettings &account);
    QString accountPath_, passwordPath_;
    Keyring &keyring_;
};

} // namespace tavi
