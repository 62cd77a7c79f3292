#include "login/PasswordFile.h"

#include "formats/LineFile.h"
#include "formats/TextCodec.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QRegularExpression>

#include <sodium.h>

#include <stdexcept>

namespace tavi {

// clear() writes this on both password lines. check() and asksLogin() treat a first line equal to
// it as no password.
const char *const kNoPasswordSentinel = "NOKEY7302468";

namespace {

void ensureSodium()
{
    // Called before every libsodium use. A repeated call returns 1, which is not a failure.
    if (sodium_init() < 0)
        throw std::runtime_error("libsodium could not be initialised");
}

bool isArgon2Hash(const QString &line)
{
    return line.startsWith(QLatin1String("$argon2id$"));
}

// A damaged or planted file could name costs that take minutes or all the
// memory to verify. Ours are 64 MiB and 2 passes; anything beyond four times
// that is refused unverified.
bool hasBearableCost(const QString &hash)
{
    // The 1-to-10 digit limit keeps toULongLong from overflowing, and the match is anchored at the
    // start of the string.
    static const QRegularExpression costs(QStringLiteral(R"(^\$argon2id\$v=\d+\$m=(\d{1,10}),t=(\d{1,10}),p=(\d{1,10})\$)"));
    const QRegularExpressionMatch match = costs.match(hash);
    // m is in KiB, so 4 * 65536 is 256 MiB, four times 64 MiB. t up to 8 is four times 2 passes,
    // and p is capped at 4.
    return match.hasMatch() && match.captured(1).toULongLong() <= 4 * 65536 && match.captured(2).toULongLong() <= 8
        && match.captured(3).toULongLong() <= 4;
}

// Only the owner may read the file: it holds the password's hash.
void writeLines(const QString &path, const QStringList &lines)
{
    QList<QByteArray> raw;
    for (const QString &line : lines)
        raw.append(encodeGbk(line));
    // The permissions are given explicitly, so a rewrite never keeps a broader mode from an older
    // file.
    writeFileAtomically(path, joinLines(raw), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

} // namespace

bool passwordMatches(const QString &typed, const QString &storedLine1)
{
    // A line without the $argon2id$ prefix is an older plain-text password and must match exactly.
    if (!isArgon2Hash(storedLine1))
        return typed == storedLine1;
    if (!hasBearableCost(storedLine1))
        return false;
    ensureSodium();
    // The encoded hash is ASCII, so toLatin1 keeps it intact. The password is hashed as UTF-8 both
    // here and in hashPassword, so the two agree.
    const QByteArray hash = storedLine1.toLatin1();
    const QByteArray password = typed.toUtf8();
    return crypto_pwhash_str_verify(hash.constData(), password.constData(), std::size_t(password.size())) == 0;
}

QString hashPassword(const QString &text)
{
    ensureSodium();
    // crypto_pwhash_STRBYTES holds the whole encoded string with its NUL, and the string carries
    // its own salt and costs.
    char hash[crypto_pwhash_STRBYTES];
    const QByteArray password = text.toUtf8();
    if (crypto_pwhash_str(hash, password.constData(), std::size_t(password.size()), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE)
        != 0)
        throw std::runtime_error("not enough memory to protect the password");
    return QString::fromLatin1(hash);
}

std::optional<QStringList> PasswordFile::read() const
{
    return readLineFile(path_);
}

bool PasswordFile::asksLogin(QStringList &failures)
{
    std::optional<QStringList> lines;
    try {
        // Any exception counts, FileError included.
        lines = read();
    } catch (const std::exception &) {
        return false; // a password file that cannot be read asks no login
    }
    // A missing file is written as a cleared one. If that write fails it is reported, but no login
    // is asked either way.
    if (!lines) {
        // Laid out like the other files, so that the password window finds it.
        try {
            clear();
        } catch (const FileError &error) {
            failures.append(QString::fromUtf8(error.what()));
        }
        return false;
    }
    return !lines->isEmpty() && lines->first() != QLatin1String(kNoPasswordSentinel);
}

PasswordFile::Check PasswordFile::check(const QString &typed) const
{
    std::optional<QStringList> lines;
    // Read errors are swallowed, so an unreadable file answers Gone, like a missing one.
    try {
        lines = read();
    } catch (const std::exception &) {
    }
    if (!lines || lines->isEmpty())
        return Check::Gone;
    if (lines->first() == QLatin1String(kNoPasswordSentinel))
        return Check::NoPassword;
    return passwordMatches(typed, lines->first()) ? Check::Right : Check::Wrong;
}

bool PasswordFile::isOn() const
{
    // Unlike check(), read errors propagate here, and fewer than three lines count as an
    // incomplete file.
    const std::optional<QStringList> lines = read();
    if (!lines)
        throw FileError(QCoreApplication::translate("tavi", "找不到文件 %1").arg(path_).toStdString());
    if (lines->size() < 3)
        throw FileError(QCoreApplication::translate("tavi", "文件 %1 不完整").arg(path_).toStdString());
    return lines->at(2) == QLatin1String("-1");
}

void PasswordFile::set(const QString &entry1, const QString &entry2)
{
    // Each entry is hashed separately with its own salt, so two identical entries still give
    // different lines.
    writeLines(path_, {hashPassword(entry1), hashPassword(entry2), QStringLiteral("-1")});
}

void PasswordFile::clear()
{
    const QString sentinel = QString::fromLatin1(kNoPasswordSentinel);
    writeLines(path_, {sentinel, sentinel, QStringLiteral("0")});
}

bool PasswordFile::layOutIfMissing()
{
    if (QFileInfo::exists(path_))
        return false;
    clear();
    return true;
}

} // namespace tavi
