/*
 * Reads and writes the sync account as a small text file of name=value lines, and keeps the
 * account's password either in the keyring or in a separate file. parse and format are inverses
 * for every field they know, and load and save wrap them around the account path. recordRound
 * reloads the file before it changes the last-round fields, so it keeps whatever else is there.
 * Where a password file exists it wins over the keyring in both password and passwordPlace, so
 * setPassword removes it whenever the keyring takes the password.
 */
#include "sync/SyncAccountFile.h"

#include "formats/LineFile.h"
#include "platform/FolderPaths.h"
#include "sync/Keyring.h"

#include <QFile>

namespace tavi {

SyncAccountFile::SyncAccountFile(const QString &programFolder, Keyring &keyring)
    : accountPath_(FolderPaths(programFolder).syncAccount()),
      passwordPath_(FolderPaths(programFolder).syncPassword()),
      keyring_(keyring)
{
}

QString SyncAccountFile::keyOf(const SyncSettings &account)
{
    // The user, then '@', then the whole URL text, so the same user on two servers gets two
    // keyring entries.
    return account.user + u'@' + account.url.toString();
}

std::optional<SyncSettings> SyncAccountFile::parse(const QByteArray &bytes)
{
    // load reads one byte past the limit, so an oversized file arrives here one byte too long and
    // is refused rather than cut short.
    if (bytes.size() > kMaxFileBytes)
        return std::nullopt;
    SyncSettings settings;
    for (const QByteArray &line : bytes.split('\n')) {
        const qsizetype equals = line.indexOf('=');
        // Lines without '=' and unknown names are ignored, and a name given twice keeps its last
        // value.
        if (equals < 0)
            continue;
        const QByteArray name = line.left(equals).trimmed();
        // Only the first '=' splits the line, so a value may itself contain '='.
        const QString value = QString::fromUtf8(line.mid(equals + 1)).trimmed();
        if (name == "url")
            settings.url = QUrl(value, QUrl::StrictMode);
        else if (name == "user")
            settings.user = value;
        else if (name == "enabled")
            settings.enabled = value != QLatin1String("0");
        else if (name == "last-ended")
            settings.lastEnded = QDateTime::fromString(value, Qt::ISODate);
        else if (name == "last-result")
            settings.lastResult = value;
        else if (name == "last-ok")
            settings.lastOk = value == QLatin1String("1");
    }
    const QString scheme = settings.url.scheme();
    if (!settings.url.isValid() || settings.url.host().isEmpty()
        || (scheme != QLatin1String("https") && scheme != QLatin1String("http")))
        return std::nullopt;
    return settings;
}

QByteArray SyncAccountFile::format(const SyncSettings &settings)
{
    // One value a line: a line break inside one would start another.
    const auto line = [](const char *name, QString value) {
        value.replace(u'\n', u' ').replace(u'\r', u' ');
        return QByteArray(name) + '=' + value.toUtf8() + '\n';
    };
    // An invalid lastEnded is written as an empty value, which parses back to an invalid
    // QDateTime.
    return line("url", settings.url.toString()) + line("user", settings.user)
        + line("enabled", settings.enabled ? QStringLiteral("1") : QStringLiteral("0"))
        + line("last-ended", settings.lastEnded.isValid() ? settings.lastEnded.toString(Qt::ISODate) : QString())
        + line("last-result", settings.lastResult)
        + line("last-ok", settings.lastOk ? QStringLiteral("1") : QStringLiteral("0"));
}

std::optional<SyncSettings> SyncAccountFile::load() const
{
    QFile file(accountPath_);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return parse(file.read(kMaxFileBytes + 1));
}

void SyncAccountFile::save(const SyncSettings &settings)
{
    writeFileAtomically(accountPath_, format(settings));
}

void SyncAccountFile::recordRound(const QDateTime &ended, bool ok, const QString &result)
{
    // If the account was removed meanwhile, nothing is written, so the file is not made again.
    std::optional<SyncSettings> settings = load();
    if (!settings)
        return; // removed meanwhile
    settings->lastEnded = ended;
    settings->lastResult = result;
    settings->lastOk = ok;
    save(*settings);
}

SyncAccountFile::PasswordPlace SyncAccountFile::setPassword(const SyncSettings &account, const QString &password)
{
    if (keyring_.write(keyOf(account), password)) {
        QFile::remove(passwordPath_); // an older copy outside the keyring
        return PasswordPlace::Keyring;
    }
    // The file is readable and writable by the owner only.
    writeFileAtomically(passwordPath_, password.toUtf8(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return PasswordPlace::File;
}

std::optional<QString> SyncAccountFile::password(const SyncSettings &account) const
{
    QFile file(passwordPath_);
    // The file comes first, matching passwordPlace, and its read is capped at kMaxFileBytes.
    if (file.open(QIODevice::ReadOnly))
        return QString::fromUtf8(file.read(kMaxFileBytes));
    return keyring_.read(keyOf(account));
}

std::optional<SyncAccountFile::PasswordPlace> SyncAccountFile::passwordPlace(const SyncSettings &account) const
{
    if (QFile::exists(passwordPath_))
        return PasswordPlace::File;
    if (keyring_.read(keyOf(account)))
        return PasswordPlace::Keyring;
    return std::nullopt;
}

void SyncAccountFile::remove()
{
    // The keyring key is built from the saved account, so it must be read before the account file
    // is deleted.
    if (const std::optional<SyncSettings> account = load())
        keyring_.remove(keyOf(*account));
    QFile::remove(passwordPath_);
    QFile::remove(accountPath_);
}

} // namespace tavi
