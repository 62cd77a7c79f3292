#include "formats/LineFile.h"

#include "formats/TextCodec.h"
#include "platform/FileCalls.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

#include <climits>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavi {
namespace {

mode_t toMode(QFileDevice::Permissions permissions)
{
    mode_t mode = 0;
    const std::pair<QFileDevice::Permission, mode_t> bits[] = {
        {QFileDevice::ReadOwner, S_IRUSR}, {QFileDevice::WriteOwner, S_IWUSR}, {QFileDevice::ExeOwner, S_IXUSR},
        {QFileDevice::ReadGroup, S_IRGRP}, {QFileDevice::WriteGroup, S_IWGRP}, {QFileDevice::ExeGroup, S_IXGRP},
        {QFileDevice::ReadOther, S_IROTH}, {QFileDevice::WriteOther, S_IWOTH}, {QFileDevice::ExeOther, S_IXOTH},
    };
    for (const auto &[permission, bit] : bits)
        if (permissions.testFlag(permission))
            mode |= bit;
    return mode;
}

// Another user's link is never written through and another user's file never
// replaced. In a shared folder the kernel refuses to follow another user's
// link, but renaming over the link's target would get around that. A link of
// our own to a file of our own is followed. Checked from the name down each
// link; nothing is opened.
void refuseOtherUsersFiles(const QString &path)
{
    QByteArray name = QFile::encodeName(path);
    for (int links = 0; links < 40; ++links) { // beyond that the system's own loop check answers
        struct stat status {};
        if (::lstat(name.constData(), &status) != 0)
            return; // nothing there yet, or a folder we cannot see into: the write says so
        if (status.st_uid != ::geteuid())
            throw FileError((S_ISLNK(status.st_mode) ? QCoreApplication::translate("tavi", "无法写入文件 %1：它是另一个用户的链接")
                                                     : QCoreApplication::translate("tavi", "无法写入文件 %1：文件属于另一个用户"))
                                .arg(path)
                                .toStdString());
        if (!S_ISLNK(status.st_mode))
            return;
        QByteArray target(PATH_MAX, '\0');
        const ssize_t size = ::readlink(name.constData(), target.data(), size_t(target.size()));
        if (size < 0 || size >= target.size())
            return;
        target.truncate(size);
        if (!target.startsWith('/')) {
            const qsizetype slash = name.lastIndexOf('/');
            target.prepend(slash < 0 ? QByteArray() : name.left(slash + 1));
        }
        name = target;
    }
}

} // namespace

const char *const kTemporarySuffix = ".tavi-new";

QList<QByteArray> splitLines(QByteArrayView bytes, NulByte nul)
{
    if (nul == NulByte::EndsText) {
        const qsizetype end = bytes.indexOf('\0');
        if (end >= 0)
            bytes = bytes.first(end);
    }
    QList<QByteArray> lines;
    qsizetype start = 0;
    const qsizetype size = bytes.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char c = bytes[i];
        if (c != '\r' && c != '\n')
            continue;
        lines.append(bytes.sliced(start, i - start).toByteArray());
        if (c == '\r' && i + 1 < size && bytes[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < size)
        lines.append(bytes.sliced(start).toByteArray());
    return lines;
}

QByteArray joinLines(const QList<QByteArray> &lines)
{
    QByteArray bytes;
    for (const QByteArray &line : lines) {
        bytes += line;
        bytes += "\r\n";
    }
    return bytes;
}

QByteArray readWholeFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw FileError(QCoreApplication::translate("tavi", "无法读取文件 %1：%2").arg(path, file.errorString()).toStdString());
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw FileError(QCoreApplication::translate("tavi", "无法读取文件 %1：%2").arg(path, file.errorString()).toStdString());
    return bytes;
}

std::optional<QList<QByteArray>> readRawLineFile(const QString &path, NulByte nul)
{
    if (!QFile::exists(path))
        return std::nullopt;
    return splitLines(readWholeFile(path), nul);
}

std::optional<QStringList> readLineFile(const QString &path, NulByte nul)
{
    const auto raw = readRawLineFile(path, nul);
    if (!raw)
        return std::nullopt;
    QStringList lines;
    lines.reserve(raw->size());
    for (const QByteArray &line : *raw)
        lines.append(decodeGbk(line));
    return lines;
}

void writeRawLineFile(const QString &path, const QList<QByteArray> &lines)
{
    writeFileAtomically(path, joinLines(lines));
}

void writeLineFile(const QString &path, const QStringList &lines)
{
    QList<QByteArray> raw;
    raw.reserve(lines.size());
    for (const QString &line : lines)
        raw.append(encodeGbk(line));
    writeRawLineFile(path, raw);
}

void writeFileAtomically(const QString &path, QByteArrayView bytes, std::optional<QFileDevice::Permissions> permissions)
{
    // Written beside the file under one fixed name, so that a crash between
    // writing and renaming leaves at most one stray file per data file, and
    // the next save reuses it.
    refuseOtherUsersFiles(path);
    const QFileInfo info(path);
    const QString target = info.isSymLink() ? info.symLinkTarget() : path;
    const QByteArray targetName = QFile::encodeName(target);
    const QByteArray temporaryName = QFile::encodeName(target + QLatin1String(kTemporarySuffix));
    FileCalls &calls = fileCalls();
    const auto fail = [&](int error) {
        calls.unlink(temporaryName.constData());
        throw FileError(QCoreApplication::translate("tavi", "无法写入文件 %1：%2")
                            .arg(path, QString::fromLocal8Bit(std::strerror(error)))
                            .toStdString());
    };

    // The new file keeps the old one's permissions unless told otherwise.
    struct stat existing {};
    mode_t mode = 0600; // notes are the user's alone
    bool setMode = false;
    if (permissions) {
        mode = toMode(*permissions);
        setMode = true;
    } else if (::stat(targetName.constData(), &existing) == 0 && S_ISREG(existing.st_mode)) {
        mode = existing.st_mode & 07777;
        setMode = true;
    }
    const int fd = calls.open(temporaryName.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
    if (fd < 0)
        fail(errno);
    const char *data = bytes.data();
    qsizetype left = bytes.size();
    int error = 0;
    if (setMode && ::fchmod(fd, mode) != 0)
        error = errno;
    while (!error && left > 0) {
        const ssize_t written = calls.write(fd, data, size_t(left));
        if (written < 0 && errno != EINTR)
            error = errno;
        else if (written > 0) {
            data += written;
            left -= written;
        }
    }
    if (!error && calls.fsync(fd) != 0)
        error = errno;
    if (calls.close(fd) != 0 && !error)
        error = errno;
    if (!error && calls.rename(temporaryName.constData(), targetName.constData()) != 0)
        error = errno;
    if (error)
        fail(error);
    // The rename itself reaches the disk with the folder's entry.
    const int folder = calls.open(QFile::encodeName(QFileInfo(target).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        calls.fsync(folder);
        calls.close(folder);
    }
}

int removeStrayTemporaries(const QStringList &folders)
{
    int removed = 0;
    for (const QString &folder : folders) {
        const QDir dir(folder);
        const QStringList names = dir.entryList({QStringLiteral("*") + QLatin1String(kTemporarySuffix)},
                                                QDir::Files | QDir::Hidden | QDir::System);
        for (const QString &name : names) {
            // Never through a link, and never a file someone else put there.
            const QByteArray path = QFile::encodeName(dir.filePath(name));
            struct stat file {};
            if (::lstat(path.constData(), &file) == 0 && S_ISREG(file.st_mode) && file.st_uid == ::geteuid()
                && fileCalls().unlink(path.constData()) == 0)
                ++removed;
        }
    }
    return removed;
}

} // namespace tavi
