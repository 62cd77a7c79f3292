/*
 * Records every change a test makes to files under one folder, through a SQLite VFS layered over
 * "unix" and through the program's FileCalls hook, as a list of DiskEvents, and then models what a
 * power cut could leave behind. RecordedDisk snapshots the folder's starting files and folders,
 * registers the VFS as SQLite's default and swaps in the recording file calls; stop or the
 * destructor puts both back. DiskModel replays the events, keeping for each folder its flushed and
 * current listing and for each file its flushed and current bytes, each with the changes made
 * since the last sync. cut then lays the tree out as a chosen kind of cut would leave it, and
 * cutPoints picks the event counts at which to cut, favouring the edges of runs of writes.
 */
#include "tests/support/PowerCut.h"

#include "platform/FileCalls.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <stdexcept>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavi::test {
namespace {

// Set by the RecordedDisk constructor and cleared by stop; every hook below dereferences it, so
// the hooks must only be installed while it is set.
RecordedDisk *recording = nullptr; // one at a time: the VFS and the file calls are global
sqlite3_vfs *unixVfs = nullptr;

// "Data/UserData.db" gives "Data"; a name with no slash gives the empty string, which is the root.
QString folderPart(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash < 0 ? QString() : path.left(slash);
}

// ---- SQLite: a VFS over "unix" that passes everything on and records the changes.

struct RecordingFile {
    // Must come first: SQLite hands over this sqlite3_file pointer, and the hooks cast it back to
    // RecordingFile. Unix's own file lives in the same allocation, right after this struct.
    sqlite3_file base;
    sqlite3_file *real;
    // Relative to the root; nullopt for files outside it or opened without a name, which are
    // passed through but not recorded.
    std::optional<QString> path;
    bool folderSyncDue; // unix flushes the folder at a new journal's or WAL's first sync
};

sqlite3_file *real(sqlite3_file *file)
{
    return reinterpret_cast<RecordingFile *>(file)->real;
}

// path was built with placement new in vfsOpen, and SQLite frees the block without running
// destructors, so it is destroyed by hand here.
int fileClose(sqlite3_file *file)
{
    auto *self = reinterpret_cast<RecordingFile *>(file);
    const int rc = self->real->pMethods->xClose(self->real);
    self->path.~optional();
    return rc;
}

int fileRead(sqlite3_file *file, void *buffer, int amount, sqlite3_int64 offset)
{
    return real(file)->pMethods->xRead(real(file), buffer, amount, offset);
}

// Only successful writes under the root are recorded, with their offset and a copy of the bytes.
int fileWrite(sqlite3_file *file, const void *buffer, int amount, sqlite3_int64 offset)
{
    auto *self = reinterpret_cast<RecordingFile *>(file);
    const int rc = self->real->pMethods->xWrite(self->real, buffer, amount, offset);
    if (rc == SQLITE_OK && self->path)
        recording->record({DiskEvent::Write, *self->path, {}, offset,
                           QByteArray(static_cast<const char *>(buffer), amount)});
    return rc;
}

int fileTruncate(sqlite3_file *file, sqlite3_int64 size)
{
    auto *self = reinterpret_cast<RecordingFile *>(file);
    const int rc = self->real->pMethods->xTruncate(self->real, size);
    if (rc == SQLITE_OK && self->path)
        recording->record({DiskEvent::Truncate, *self->path, {}, size, {}});
    return rc;
}

// The first successful sync of a newly created journal or WAL also records a sync of its folder;
// the flag is then cleared so later syncs record only the file.
int fileSync(sqlite3_file *file, int flags)
{
    auto *self = reinterpret_cast<RecordingFile *>(file);
    const int rc = self->real->pMethods->xSync(self->real, flags);
    if (rc == SQLITE_OK && self->path) {
        recording->record({DiskEvent::Sync, *self->path, {}, 0, {}});
        if (self->folderSyncDue)
            recording->record({DiskEvent::Sync, folderPart(*self->path), {}, 0, {}});
        self->folderSyncDue = false;
    }
    return rc;
}

int fileSize(sqlite3_file *file, sqlite3_int64 *size)
{
    return real(file)->pMethods->xFileSize(real(file), size);
}
int fileLock(sqlite3_file *file, int level)
{
    return real(file)->pMethods->xLock(real(file), level);
}
int fileUnlock(sqlite3_file *file, int level)
{
    return real(file)->pMethods->xUnlock(real(file), level);
}
int fileCheckReservedLock(sqlite3_file *file, int *out)
{
    return real(file)->pMethods->xCheckReservedLock(real(file), out);
}
int fileControl(sqlite3_file *file, int op, void *arg)
{
    return real(file)->pMethods->xFileControl(real(file), op, arg);
}
int fileSectorSize(sqlite3_file *file)
{
    return real(file)->pMethods->xSectorSize(real(file));
}
int fileDeviceCharacteristics(sqlite3_file *file)
{
    return real(file)->pMethods->xDeviceCharacteristics(real(file));
}
// The -shm goes straight to unix: it is rebuilt after a cut, never recorded.
int fileShmMap(sqlite3_file *file, int page, int size, int extend, void volatile **memory)
{
    return real(file)->pMethods->xShmMap(real(file), page, size, extend, memory);
}
int fileShmLock(sqlite3_file *file, int offset, int n, int flags)
{
    return real(file)->pMethods->xShmLock(real(file), offset, n, flags);
}
void fileShmBarrier(sqlite3_file *file)
{
    real(file)->pMethods->xShmBarrier(real(file));
}
int fileShmUnmap(sqlite3_file *file, int deleteFlag)
{
    return real(file)->pMethods->xShmUnmap(real(file), deleteFlag);
}
int fileFetch(sqlite3_file *file, sqlite3_int64 offset, int amount, void **pages)
{
    return real(file)->pMethods->xFetch(real(file), offset, amount, pages);
}
int fileUnfetch(sqlite3_file *file, sqlite3_int64 offset, void *page)
{
    return real(file)->pMethods->xUnfetch(real(file), offset, page);
}

// Version 3, so SQLite also uses the shared-memory and fetch methods; every entry forwards to the
// file unix opened.
const sqlite3_io_methods recordingMethods = {
    3,
    fileClose,
    fileRead,
    fileWrite,
    fileTruncate,
    fileSync,
    fileSize,
    fileLock,
    fileUnlock,
    fileCheckReservedLock,
    fileControl,
    fileSectorSize,
    fileDeviceCharacteristics,
    fileShmMap,
    fileShmLock,
    fileShmBarrier,
    fileShmUnmap,
    fileFetch,
    fileUnfetch,
};

// Unix's file is placed right after the header, matching szOsFile. Its pMethods is cleared first
// so an open that fails without an error code can still be told apart, and path is constructed
// before any exit so both the failure path and fileClose can destroy it.
int vfsOpen(sqlite3_vfs *, sqlite3_filename name, sqlite3_file *file, int flags, int *outFlags)
{
    auto *self = reinterpret_cast<RecordingFile *>(file);
    self->real = reinterpret_cast<sqlite3_file *>(self + 1);
    self->real->pMethods = nullptr;
    new (&self->path) std::optional<QString>();
    const int rc = unixVfs->xOpen(unixVfs, name, self->real, flags, outFlags);
    if (rc != SQLITE_OK || !self->real->pMethods) {
        // SQLite calls no method of a file it could not open.
        self->base.pMethods = nullptr;
        // fileClose will not run for this file, so the optional is destroyed here.
        self->path.~optional();
        return rc;
    }
    self->base.pMethods = &recordingMethods;
    // A null name (a temporary file) is never recorded.
    self->path = name ? recording->below(name) : std::nullopt;
    const bool create = flags & SQLITE_OPEN_CREATE;
    // Only newly created journals and WALs owe a folder sync; the main database file does not.
    self->folderSyncDue = create && (flags & (SQLITE_OPEN_MAIN_JOURNAL | SQLITE_OPEN_SUPER_JOURNAL | SQLITE_OPEN_WAL));
    // Create is recorded whenever the create flag is passed, even for a file that already exists;
    // DiskModel::apply ignores a Create for a name it already has.
    if (self->path && create)
        recording->record({DiskEvent::Create, *self->path, {}, 0, {}});
    return SQLITE_OK;
}

// A removal under the root is recorded, followed by a sync of its folder when SQLite asked for
// one.
int vfsDelete(sqlite3_vfs *, const char *name, int syncFolder)
{
    const int rc = unixVfs->xDelete(unixVfs, name, syncFolder);
    if (rc == SQLITE_OK)
        if (const std::optional<QString> path = recording->below(name)) {
            recording->record({DiskEvent::Remove, *path, {}, 0, {}});
            if (syncFolder)
                recording->record({DiskEvent::Sync, folderPart(*path), {}, 0, {}});
        }
    return rc;
}

// Every call but xOpen and xDelete is unix's own, given unix's own VFS.
int vfsAccess(sqlite3_vfs *, const char *name, int flags, int *out)
{
    return unixVfs->xAccess(unixVfs, name, flags, out);
}
int vfsFullPathname(sqlite3_vfs *, const char *name, int size, char *out)
{
    return unixVfs->xFullPathname(unixVfs, name, size, out);
}
void *vfsDlOpen(sqlite3_vfs *, const char *name)
{
    return unixVfs->xDlOpen(unixVfs, name);
}
void vfsDlError(sqlite3_vfs *, int size, char *out)
{
    unixVfs->xDlError(unixVfs, size, out);
}
void (*vfsDlSym(sqlite3_vfs *, void *handle, const char *symbol))(void)
{
    return unixVfs->xDlSym(unixVfs, handle, symbol);
}
void vfsDlClose(sqlite3_vfs *, void *handle)
{
    unixVfs->xDlClose(unixVfs, handle);
}
int vfsRandomness(sqlite3_vfs *, int size, char *out)
{
    return unixVfs->xRandomness(unixVfs, size, out);
}
int vfsSleep(sqlite3_vfs *, int microseconds)
{
    return unixVfs->xSleep(unixVfs, microseconds);
}
int vfsCurrentTime(sqlite3_vfs *, double *out)
{
    return unixVfs->xCurrentTime(unixVfs, out);
}
int vfsGetLastError(sqlite3_vfs *, int size, char *out)
{
    return unixVfs->xGetLastError(unixVfs, size, out);
}
int vfsCurrentTimeInt64(sqlite3_vfs *, sqlite3_int64 *out)
{
    return unixVfs->xCurrentTimeInt64(unixVfs, out);
}

// Version 2 ends at xCurrentTimeInt64; the three trailing system-call entries are left null.
// szOsFile and mxPathname are filled in by the RecordedDisk constructor from unix's.
sqlite3_vfs recordingVfs = {
    2,
    0, // szOsFile, set from unix's
    0, // mxPathname
    nullptr,
    "tavi-powercut",
    nullptr,
    vfsOpen,
    vfsDelete,
    vfsAccess,
    vfsFullPathname,
    vfsDlOpen,
    vfsDlError,
    vfsDlSym,
    vfsDlClose,
    vfsRandomness,
    vfsSleep,
    vfsCurrentTime,
    vfsGetLastError,
    vfsCurrentTimeInt64,
    nullptr,
    nullptr,
    nullptr,
};

// ---- The program's own file calls: passed to the system and recorded.

class RecordingFileCalls : public FileCalls {
public:
    // lstat before opening tells whether O_CREAT really made the file. Descriptors of folders
    // under the root are tracked too, so an fsync on a folder records a folder sync, but they
    // never record Create or Truncate.
    int open(const char *path, int flags, mode_t mode) override
    {
        struct stat before {};
        const bool existed = ::lstat(path, &before) == 0;
        const int fd = ::open(path, flags, mode);
        const std::optional<QString> below = recording->below(path);
        if (fd < 0 || !below)
            return fd;
        struct stat opened {};
        const bool folder = ::fstat(fd, &opened) == 0 && S_ISDIR(opened.st_mode);
        {
            std::lock_guard lock(mutex_);
            open_[fd] = *below;
        }
        if (!folder && (flags & O_CREAT) && !existed)
            recording->record({DiskEvent::Create, *below, {}, 0, {}});
        if (!folder && (flags & O_TRUNC))
            recording->record({DiskEvent::Truncate, *below, {}, 0, {}});
        return fd;
    }
    // The position read before the write is where the bytes land; on a short write only the bytes
    // actually written are recorded.
    ssize_t write(int fd, const void *data, size_t size) override
    {
        const off_t at = ::lseek(fd, 0, SEEK_CUR);
        const ssize_t written = ::write(fd, data, size);
        if (const std::optional<QString> path = pathOf(fd); path && written > 0)
            recording->record({DiskEvent::Write, *path, {}, at, QByteArray(static_cast<const char *>(data), written)});
        return written;
    }
    int fsync(int fd) override
    {
        const int rc = ::fsync(fd);
        if (const std::optional<QString> path = pathOf(fd); path && rc == 0)
            recording->record({DiskEvent::Sync, *path, {}, 0, {}});
        return rc;
    }
    // The descriptor is forgotten before closing so a number the system hands out again is not
    // taken for the old path.
    int close(int fd) override
    {
        {
            std::lock_guard lock(mutex_);
            open_.erase(fd);
        }
        return ::close(fd);
    }
    // Recorded only when both ends lie under the root.
    int rename(const char *from, const char *to) override
    {
        const int rc = ::rename(from, to);
        const std::optional<QString> source = recording->below(from), target = recording->below(to);
        if (rc == 0 && source && target)
            recording->record({DiskEvent::Rename, *source, *target, 0, {}});
        return rc;
    }
    int unlink(const char *path) override
    {
        const int rc = ::unlink(path);
        if (const std::optional<QString> below = recording->below(path); below && rc == 0)
            recording->record({DiskEvent::Remove, *below, {}, 0, {}});
        return rc;
    }
    int mkdir(const char *path, mode_t mode) override
    {
        const int rc = ::mkdir(path, mode);
        if (const std::optional<QString> below = recording->below(path); below && rc == 0)
            recording->record({DiskEvent::MakeFolder, *below, {}, 0, {}});
        return rc;
    }

private:
    std::optional<QString> pathOf(int fd)
    {
        std::lock_guard lock(mutex_);
        const auto found = open_.find(fd);
        return found == open_.end() ? std::nullopt : std::optional<QString>(found->second);
    }
    // Guards open_, the map from tracked descriptor to path relative to the root.
    std::mutex mutex_;
    std::map<int, QString> open_;
};

} // namespace

// callsBefore holds the file calls in place before recording, which stop puts back.
struct RecordedDisk::Hooks {
    RecordingFileCalls calls;
    FileCalls *callsBefore = nullptr;
};

// The root is canonical so that below can compare prefixes; -shm files are left out of the
// snapshot, matching the VFS, which never records them.
RecordedDisk::RecordedDisk(const QString &root) : root_(QFileInfo(root).canonicalFilePath())
{
    if (recording)
        throw std::logic_error("one recorded disk at a time");
    QDirIterator it(root_, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo entry = it.nextFileInfo();
        const QString path = entry.filePath().mid(root_.size() + 1);
        if (entry.isDir())
            startFolders_.push_back(path);
        else if (entry.isFile() && !path.endsWith(QLatin1String("-shm"))) {
            QFile file(entry.filePath());
            if (!file.open(QIODevice::ReadOnly))
                throw std::runtime_error("cannot read " + entry.filePath().toStdString());
            startFiles_[path] = file.readAll();
        }
    }
    std::sort(startFolders_.begin(), startFolders_.end()); // each folder after the one holding it
    unixVfs = sqlite3_vfs_find("unix");
    if (!unixVfs)
        throw std::runtime_error("SQLite has no unix VFS");
    // Each SQLite file block holds the recording header followed by unix's own file.
    recordingVfs.szOsFile = int(sizeof(RecordingFile)) + unixVfs->szOsFile;
    recordingVfs.mxPathname = unixVfs->mxPathname;
    hooks_ = std::make_unique<Hooks>();
    // recording is set before the VFS and file calls are installed, so no hook can see it null.
    recording = this;
    sqlite3_vfs_register(&recordingVfs, 1);
    hooks_->callsBefore = setFileCalls(&hooks_->calls);
}

// Safe to call twice: a second call, or a call on a disk that is not recording, does nothing.
// Events recorded so far are kept.
void RecordedDisk::stop()
{
    if (recording != this)
        return;
    setFileCalls(hooks_->callsBefore);
    sqlite3_vfs_unregister(&recordingVfs);
    recording = nullptr;
}

RecordedDisk::~RecordedDisk()
{
    stop();
}

qsizetype RecordedDisk::size() const
{
    std::lock_guard lock(mutex_);
    return qsizetype(events_.size());
}

// With root "/tmp/x", "/tmp/x/Data/UserData.db" gives "Data/UserData.db", "/tmp/x" gives the empty
// string, and "/tmp/xy" gives nullopt thanks to the slash in the prefix test. Relative paths are
// resolved against the current directory first.
std::optional<QString> RecordedDisk::below(const char *path) const
{
    const QString clean = QDir::cleanPath(QFileInfo(QFile::decodeName(path)).absoluteFilePath());
    if (clean == root_)
        return QString();
    if (clean.startsWith(root_ + u'/'))
        return clean.mid(root_.size() + 1);
    return std::nullopt;
}

void RecordedDisk::record(DiskEvent event)
{
    std::lock_guard lock(mutex_);
    events_.push_back(std::move(event));
}

// ---- Replaying the record.

std::vector<qsizetype> cutPoints(const std::vector<DiskEvent> &events, int points, std::mt19937_64 &random)
{
    // Edges are cut positions k (the first k events happen) where not both neighbours are writes.
    // For events W W S W the edges are 0, 2, 3 and 4; 1 falls inside a run of writes.
    std::vector<qsizetype> edges;
    for (std::size_t k = 0; k <= events.size(); ++k)
        if (k == 0 || k == events.size() || events[k - 1].kind != DiskEvent::Write || events[k].kind != DiskEvent::Write)
            edges.push_back(qsizetype(k));
    std::vector<qsizetype> cuts;
    // Three quarters of the points, rounded up, fall on edges: 8 points give 6 at edges and 2
    // anywhere.
    const int atEdges = points - points / 4;
    for (int i = 0; i < atEdges; ++i) {
        // The edges are split into atEdges bands with one pick in each; the max keeps a band
        // non-empty when picks outnumber edges, so 2 edges and 6 picks give bands [0,1) for the
        // first two picks.
        const std::size_t from = std::size_t(i) * edges.size() / std::size_t(atEdges);
        const std::size_t to = std::max(from + 1, std::size_t(i + 1) * edges.size() / std::size_t(atEdges));
        cuts.push_back(edges[from + std::size_t(random() % (to - from))]);
    }
    // The rest are uniform over 0 to events.size(), both ends included.
    while (int(cuts.size()) < points)
        cuts.push_back(qsizetype(random() % (events.size() + 1)));
    // Ascending; the same point may appear more than once.
    std::sort(cuts.begin(), cuts.end());
    return cuts;
}

// The variable must parse and be positive, or the fallback is used.
int powerCutPoints(int fallback)
{
    bool ok = false;
    const int points = qEnvironmentVariableIntValue("TAVI_POWERCUT_POINTS", &ok);
    return ok && points > 0 ? points : fallback;
}

QString powerCutScratchParent()
{
    return QFileInfo(QStringLiteral("/dev/shm")).isWritable() ? QStringLiteral("/dev/shm") : QDir::tempPath();
}

// Setting TAVI_POWERCUT_SEED repeats a run; otherwise each run draws a fresh seed.
std::uint64_t powerCutSeed()
{
    return qEnvironmentVariableIsSet("TAVI_POWERCUT_SEED") ? qEnvironmentVariable("TAVI_POWERCUT_SEED").toULongLong()
                                                           : std::random_device{}();
}

// Everything that existed at the start counts as flushed, with no pending changes. The folders are
// sorted, so each parent is known before folderOf needs it; a folder entry has inode -1.
DiskModel::DiskModel(const RecordedDisk &disk)
{
    folders_[QString()];
    for (const QString &path : disk.startFolders()) {
        QString name;
        Folder &parent = folderOf(path, name);
        parent.flushed[name] = parent.now[name] = Entry{true, -1};
        folders_[path];
    }
    for (const auto &[path, bytes] : disk.startFiles()) {
        QString name;
        Folder &parent = folderOf(path, name);
        inodes_.push_back({bytes, bytes, {}, 0});
        parent.flushed[name] = parent.now[name] = Entry{false, int(inodes_.size()) - 1};
    }
}

// "Data/UserData.db" yields the folder "Data" and sets name to "UserData.db"; a parent the model
// does not know throws.
DiskModel::Folder &DiskModel::folderOf(const QString &path, QString &name)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    name = path.mid(slash + 1);
    const auto found = folders_.find(slash < 0 ? QString() : path.left(slash));
    if (found == folders_.end())
        throw std::logic_error("a file in a folder the record never made: " + path.toStdString());
    return found->second;
}

// Looks only at the current listing; a missing name or a folder gives null.
DiskModel::Inode *DiskModel::inodeAt(const QString &path)
{
    QString name;
    const Folder &folder = folderOf(path, name);
    const auto found = folder.now.find(name);
    if (found == folder.now.end() || found->second.folder)
        return nullptr;
    return &inodes_[std::size_t(found->second.inode)];
}

// A folder's listing and a file's bytes are flushed separately, since a sync of one does not make
// the other durable.
void DiskModel::apply(const DiskEvent &event)
{
    QString name;
    switch (event.kind) {
    case DiskEvent::Create: {
        Folder &folder = folderOf(event.path, name);
        // Keeps the existing inode, so reopening a file with the create flag does not empty it.
        if (folder.now.contains(name))
            return;
        inodes_.push_back({});
        const Entry entry{false, int(inodes_.size()) - 1};
        folder.now[name] = entry;
        folder.changes.push_back({{name, entry}});
        return;
    }
    case DiskEvent::MakeFolder: {
        Folder &folder = folderOf(event.path, name);
        folder.now[name] = Entry{true, -1};
        folder.changes.push_back({{name, Entry{true, -1}}});
        // Makes the new folder known so later paths inside it resolve.
        folders_[event.path];
        return;
    }
    case DiskEvent::Write:
    case DiskEvent::Truncate: {
        Inode *inode = inodeAt(event.path);
        if (!inode)
            throw std::logic_error("a change to a file the record never made: " + event.path.toStdString());
        // A write past the end fills the gap with zeros; a truncate resizes to offset, which is 0
        // for one from O_TRUNC.
        const Change change{event.kind == DiskEvent::Truncate, event.offset, event.bytes};
        if (change.truncate) {
            inode->now.resize(change.offset, '\0');
        } else {
            if (inode->now.size() < change.offset + change.bytes.size())
                inode->now.resize(change.offset + change.bytes.size(), '\0');
            std::memcpy(inode->now.data() + change.offset, change.bytes.constData(), std::size_t(change.bytes.size()));
        }
        inode->changes.push_back(change);
        return;
    }
    case DiskEvent::Sync: {
        // A path naming a known folder flushes its listing; otherwise a file flushes its bytes and
        // counts the sync. A sync of an unknown path is ignored.
        if (const auto folder = folders_.find(event.path); folder != folders_.end()) {
            folder->second.flushed = folder->second.now;
            folder->second.changes.clear();
        } else if (Inode *inode = inodeAt(event.path)) {
            inode->flushed = inode->now;
            inode->changes.clear();
            ++inode->flushes;
        }
        return;
    }
    case DiskEvent::Rename: {
        Folder &folder = folderOf(event.path, name);
        QString toName;
        if (&folderOf(event.to, toName) != &folder)
            throw std::logic_error("a rename between folders: " + event.path.toStdString());
        // Throws if the source name is gone. The removal and the new name form one change, so a
        // cut lands both or neither.
        const Entry entry = folder.now.at(name);
        folder.now.erase(name);
        folder.now[toName] = entry;
        folder.changes.push_back({{name, std::nullopt}, {toName, entry}});
        return;
    }
    case DiskEvent::Remove: {
        Folder &folder = folderOf(event.path, name);
        // The inode stays in inodes_: if this change does not land, the flushed listing still
        // names it and layOut emits its content.
        folder.now.erase(name);
        folder.changes.push_back({{name, std::nullopt}});
        return;
    }
    }
}

// contents is shared across the whole layout so each inode's content is drawn at most once per
// cut, whatever names reach it.
std::map<QString, DiskModel::CutFile> DiskModel::cut(Cut how, std::mt19937_64 &random) const
{
    std::map<int, QByteArray> contents;
    std::map<QString, CutFile> files;
    layOut(QString(), how, random, contents, files);
    return files;
}

void DiskModel::layOut(const QString &path, Cut how, std::mt19937_64 &random, std::map<int, QByteArray> &contents,
                       std::map<QString, CutFile> &files) const
{
    const Folder &folder = folders_.at(path);
    // The folder's changes since its flush land in order: the first few of them.
    std::size_t landed = 0;
    // EverythingWritten lands every change, SomeOfTheRest a random prefix from none to all, and
    // any other cut, such as NothingUnflushed, none.
    if (how == Cut::EverythingWritten)
        landed = folder.changes.size();
    else if (how == Cut::SomeOfTheRest)
        landed = std::size_t(random() % (folder.changes.size() + 1));
    Names names = folder.flushed;
    for (std::size_t i = 0; i < landed; ++i)
        for (const auto &[name, entry] : folder.changes[i]) {
            if (entry)
                names[name] = *entry;
            else
                names.erase(name);
        }
    // A folder entry is laid out only when the model knows that folder.
    for (const auto &[name, entry] : names) {
        const QString child = path.isEmpty() ? name : path + u'/' + name;
        if (entry.folder) {
            if (folders_.contains(child))
                layOut(child, how, random, contents, files);
            continue;
        }
        auto found = contents.find(entry.inode);
        if (found == contents.end())
            found = contents.emplace(entry.inode, contentAfterCut(inodes_[std::size_t(entry.inode)], how, random)).first;
        const Inode &inode = inodes_[std::size_t(entry.inode)];
        // Takes the inode number, how many syncs the file had, whether it had no unflushed
        // changes, and its content after the cut.
        files[child] = CutFile{entry.inode, inode.flushes, inode.changes.empty(), found->second};
    }
}

// Starts from the flushed bytes and replays the unflushed changes in order, each drawing 0 to 3: 0
// is lost, 1 and 2 land whole, 3 is torn. A later change can land even when an earlier one was
// lost; a truncate lands whole unless lost.
QByteArray DiskModel::contentAfterCut(const Inode &inode, Cut how, std::mt19937_64 &random) const
{
    if (how == Cut::EverythingWritten)
        return inode.now;
    QByteArray bytes = inode.flushed;
    if (how == Cut::NothingUnflushed)
        return bytes;
    constexpr qint64 kSector = 512;
    for (const Change &change : inode.changes) {
        const auto draw = random() % 4;
        if (draw == 0)
            continue; // lost
        if (change.truncate) {
            bytes.resize(change.offset, '\0');
            continue;
        }
        const qint64 end = change.offset + change.bytes.size();
        // Whole (draws 1 and 2), or torn: each sector it touches lands or not.
        for (qint64 at = change.offset; at < end; at = (at / kSector + 1) * kSector) {
            const qint64 upTo = std::min(end, (at / kSector + 1) * kSector);
            if (draw == 3 && random() % 2 == 0)
                continue;
            if (bytes.size() < upTo)
                bytes.resize(upTo, '\0');
            std::memcpy(bytes.data() + at, change.bytes.constData() + (at - change.offset), std::size_t(upTo - at));
        }
    }
    return bytes;
}

} // namespace tavi::test
