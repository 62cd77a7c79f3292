#pragma once

#include <QByteArray>
#include <QString>

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <vector>

// Power cuts, after the fact. A RecordedDisk takes down everything the disk is
// told below one folder, in order: SQLite's writes, truncations and syncs
// (through a VFS over "unix" that it makes the default while it records) and
// the program's own file calls (through fileCalls()): files made, written,
// flushed, renamed and deleted, folders made and flushed. A DiskModel replays
// that record and can, at any point of it, lay out what a disk might hold had
// the power gone then: what was flushed, plus any of what was not, down
// to single 512-byte sectors of a write, and of each folder's changes since it
// was last flushed only the first few (a journalling file system keeps their
// order). SQLite's -shm is rebuilt from the -wal on the next open and never
// taken down.
namespace tavi::test {

struct DiskEvent {
    // Create: opened with the file made when missing. Sync: a file's or a folder's flush.
    enum Kind { Create, MakeFolder, Write, Truncate, Sync, Rename, Remove };
    Kind kind;
    QString path; // below the recorded folder, '/'-separated; "" is the folder itself
    QString to;   // Rename
    qint64 offset = 0; // Write: where; Truncate: the new size
    QByteArray bytes;  // Write
};

class RecordedDisk {
public:
    // Starts recording below root. What is there now counts as flushed.
    explicit RecordedDisk(const QString &root);
    // Stops recording; SQLite's default VFS is "unix" again. Close every
    // connection opened while recording first.
    void stop();
    ~RecordedDisk();
    RecordedDisk(const RecordedDisk &) = delete;
    RecordedDisk &operator=(const RecordedDisk &) = delete;

    // How many events so far: where an acknowledgement stands in the record.
    qsizetype size() const;
    // The record; only once nothing writes any more.
    const std::vector<DiskEvent> &events() const { return events_; }
    // The files below root when recording started (SQLite's -shm left out).
    const std::map<QString, QByteArray> &startFiles() const { return startFiles_; }
    const std::vector<QString> &startFolders() const { return startFolders_; }

    // For the VFS and the file calls: path below root, or nothing when it lies elsewhere.
    std::optional<QString> below(const char *path) const;
    void record(DiskEvent event);

private:
    QString root_;
    std::map<QString, QByteArray> startFiles_;
    std::vector<QString> startFolders_;
    mutable std::mutex mutex_;
    std::vector<DiskEvent> events_;
    struct Hooks;
    std::unique_ptr<Hooks> hooks_;
};

// Where to cut a record of events: three in four spread evenly over the
// moments around a flush or a change of names (just before and just after
// each; between two of them only which writes land differs), the rest
// anywhere. In order.
std::vector<qsizetype> cutPoints(const std::vector<DiskEvent> &events, int points, std::mt19937_64 &random);

// TAVI_POWERCUT_POINTS or else fallback, and TAVI_POWERCUT_SEED or else a random one.
int powerCutPoints(int fallback);
std::uint64_t powerCutSeed();
// Where to record and lay out cuts: tmpfs when there is one, where flushes cost nothing.
QString powerCutScratchParent();

class DiskModel {
public:
    explicit DiskModel(const RecordedDisk &disk);
    void apply(const DiskEvent &event);

    // What lands of what was not flushed.
    enum class Cut { NothingUnflushed, EverythingWritten, SomeOfTheRest };
    struct CutFile {
        int inode;    // the same file, whatever its name
        int flushes;  // how often it was flushed so far
        bool settled; // nothing written since its last flush: the same bytes for the same inode and flushes
        QByteArray bytes;
    };
    // The files a power cut now would leave, by path.
    std::map<QString, CutFile> cut(Cut how, std::mt19937_64 &random) const;

private:
    struct Entry {
        bool folder = false;
        int inode = -1; // files
    };
    using Names = std::map<QString, Entry>;
    using Changes = std::vector<std::pair<QString, std::optional<Entry>>>; // lands whole or not at all
    struct Folder {
        Names flushed, now;
        std::vector<Changes> changes; // since flushed, in order
    };
    struct Change {
        bool truncate = false;
        qint64 offset = 0; // truncate: the new size
        QByteArray bytes;
    };
    struct Inode {
        QByteArray flushed, now;
        std::vector<Change> changes; // since flushed, in order
        int flushes = 0;
    };
    // The folder holding path, and path's name in it.
    Folder &folderOf(const QString &path, QString &name);
    Inode *inodeAt(const QString &path);
    void layOut(const QString &path, Cut how, std::mt19937_64 &random, std::map<int, QByteArray> &contents,
                std::map<QString, CutFile> &files) const;
    QByteArray contentAfterCut(const Inode &inode, Cut how, std::mt19937_64 &random) const;

    std::map<QString, Folder> folders_;
    std::vector<Inode> inodes_;
};

} // namespace tavi::test
