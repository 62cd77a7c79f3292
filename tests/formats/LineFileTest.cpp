/*
 * Checks the line-file helpers. splitLines cuts bytes at CR, LF or CR LF. writeLineFile and
 * readLineFile keep text as GBK with CR LF after every line, and the raw variants keep bytes
 * exactly. removeStrayTemporaries deletes leftover temporary files. A write goes first to a file
 * named with kTemporarySuffix, which is then renamed over the target. The result is readable and
 * writable by its owner only. A write throws FileError when the target cannot be replaced, and a
 * missing file reads as std::nullopt.
 */
#include "formats/LineFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

using namespace tavi;

TEST(LineFile, SplitsAtEveryKindOfLineEnd)
{
    struct Case {
        QByteArray bytes;
        QList<QByteArray> lines;
    };
    // CR LF counts as one line end, and a lone CR or LF as one each. A line end after the last
    // line adds no empty line. So "a\r\r\n" is a CR followed by a CR LF and gives "a" and one
    // empty line.
    const Case cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\n", {"a"}},
        {"\r\n", {""}},
        {"a\r\nb", {"a", "b"}},
        {"a\rb\nc\r\n", {"a", "b", "c"}},
        {"a\n\r\nb", {"a", "", "b"}},
        {"a\n\rb", {"a", "", "b"}}, // LF CR is two line ends
        {"a\r\r\n", {"a", ""}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(splitLines(c.bytes), c.lines) << c.bytes.toStdString();
}

TEST(LineFile, NulByteEndsTheTextOnlyWhenAsked)
{
    const QByteArray bytes("a\0b\r\nc", 6);
    // EndsText drops everything from the first NUL on, line ends included. IsText keeps the NUL
    // inside its line.
    EXPECT_EQ(splitLines(bytes, NulByte::EndsText), QList<QByteArray>{"a"});
    EXPECT_EQ(splitLines(bytes, NulByte::IsText), (QList<QByteArray>{QByteArray("a\0b", 3), "c"}));
    // A NUL at the very start leaves no lines at all, not one empty line.
    EXPECT_EQ(splitLines(QByteArray("\0x", 2), NulByte::EndsText), QList<QByteArray>{});
}

TEST(LineFile, WritesGbkWithCrLfAfterEveryLine)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("FormSize.ini"));
    // The empty last string still gets its own CR LF, so the file ends in two line ends and reads
    // back as three lines.
    writeLineFile(path, {QStringLiteral("906"), QStringLiteral("中文"), QString()});
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("906\r\n\xD6\xD0\xCE\xC4\r\n\r\n"));
    EXPECT_EQ(readLineFile(path), (QStringList{QStringLiteral("906"), QStringLiteral("中文"), QString()}));
}

TEST(LineFile, ReplacesTheWholeFileAndLeavesNoTemporaryFiles)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("list.ini"));
    writeLineFile(path, {QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")});
    // The shorter second write leaves nothing of the first.
    writeLineFile(path, {QStringLiteral("new")});
    EXPECT_EQ(readLineFile(path), QStringList{QStringLiteral("new")});
    // A new file is the user's alone, whatever the umask lets through.
    EXPECT_EQ(QFile::permissions(path), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser
                                            | QFileDevice::WriteUser);
    // No temporary file is left behind, hidden files included.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("list.ini")});

    // A crash between writing and renaming left the temporary file: the next
    // write takes it over. The file keeps the permissions it had.
    QFile stray(path + QLatin1String(kTemporarySuffix));
    ASSERT_TRUE(stray.open(QIODevice::WriteOnly));
    // A leftover temporary file that is far larger than the new content. Reading back only "after"
    // shows none of its bytes survive.
    stray.write(QByteArray(100000, 'x'));
    stray.close();
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    writeLineFile(path, {QStringLiteral("after")});
    EXPECT_EQ(readLineFile(path), QStringList{QStringLiteral("after")});
    EXPECT_EQ(QFile::permissions(path), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser
                                            | QFileDevice::WriteUser);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("list.ini")});
}

TEST(LineFile, UntouchedRawLinesAreWrittenBackExactly)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("raw.ini"));
    const QList<QByteArray> lines{"\x81\xFF", "plain", "\xD6\xD0"};
    writeRawLineFile(path, lines);
    EXPECT_EQ(readRawLineFile(path), lines);
}

TEST(LineFile, MissingAndUnwritableFiles)
{
    QTemporaryDir dir;
    // A file that does not exist reads as std::nullopt, not as an empty list.
    EXPECT_EQ(readLineFile(dir.filePath(QStringLiteral("none.ini"))), std::nullopt);
    // A folder that does not exist: the program creates no folders, so this fails clearly.
    EXPECT_THROW(writeLineFile(dir.filePath(QStringLiteral("no/such.ini")), {QStringLiteral("x")}), FileError);
    // A folder standing where the file should be cannot be replaced.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("taken")));
    EXPECT_THROW(writeLineFile(dir.filePath(QStringLiteral("taken")), {QStringLiteral("x")}), FileError);
    // The refused write leaves the folder standing.
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("taken"))).isDir());
}

// In a shared folder another user may leave a link where a file is to be
// written, or a file of their own: neither is written through or replaced.
TEST(LineFile, AnotherUsersLinkOrFileIsNeverWrittenThroughOrReplaced)
{
    // chown and lchown to another user need root, so the test is skipped otherwise.
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving files to another user takes root";
    constexpr uid_t kNobody = 65534;
    QTemporaryDir dir;
    const struct {
        const char *what;
        bool theirLink, theirFile, viaLink, refused;
    } cases[] = {
        {"their link to our file", true, false, true, true},
        {"our link to their file", false, true, true, true},
        {"their file", false, true, false, true},
        {"our link to our file", false, false, true, false},
    };
    int n = 0;
    for (const auto &c : cases) {
        // Each case gets its own pair of numbered names. far holds the real file when a link is
        // used, and path is the name that gets written.
        const QString far = dir.filePath(QStringLiteral("far%1.txt").arg(n));
        const QString path = dir.filePath(QStringLiteral("week%1.txt").arg(n++));
        // The real file is written with "before" first. Ownership and the link are then set up as
        // the case asks.
        writeLineFile(c.viaLink ? far : path, {QStringLiteral("before")});
        const QString file = c.viaLink ? far : path;
        if (c.theirFile) {
            ASSERT_EQ(::chown(QFile::encodeName(file).constData(), kNobody, kNobody), 0);
        }
        if (c.viaLink) {
            ASSERT_TRUE(QFile::link(far, path));
        }
        if (c.theirLink) {
            // lchown gives the link itself to the other user, not the file it points to.
            ASSERT_EQ(::lchown(QFile::encodeName(path).constData(), kNobody, kNobody), 0);
        }
        if (c.refused) {
            EXPECT_THROW(writeLineFile(path, {QStringLiteral("after")}), FileError) << c.what;
        } else {
            EXPECT_NO_THROW(writeLineFile(path, {QStringLiteral("after")})) << c.what;
        }
        // A refused write leaves the real file unchanged. The accepted write through our own link
        // changes the file the link points to.
        EXPECT_EQ(readLineFile(file), QStringList{QString::fromLatin1(c.refused ? "before" : "after")}) << c.what;
        // Whatever the outcome, a link stays a link and is not replaced by a regular file.
        EXPECT_EQ(QFileInfo(path).isSymLink(), c.viaLink) << c.what;
    }
    // The refusal says why, in the words of every failed write.
    const QString theirLink = dir.filePath(QStringLiteral("week0.txt"));
    try {
        // Even a write of no lines is refused.
        writeLineFile(theirLink, {});
        ADD_FAILURE() << "written through their link";
    } catch (const FileError &error) {
        EXPECT_EQ(QString::fromUtf8(error.what()), QStringLiteral("无法写入文件 %1：它是另一个用户的链接").arg(theirLink));
    }
}

TEST(LineFile, StrayTemporariesAreRemovedButNothingElse)
{
    QTemporaryDir data, pictures;
    const auto make = [](const QString &path) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
        file.write("x");
    };
    make(data.filePath(QStringLiteral("FormSize.ini")));
    make(data.filePath(QStringLiteral("FormSize.ini.tavi-new")));
    make(data.filePath(QStringLiteral(".hidden.tavi-new")));
    make(data.filePath(QStringLiteral("notes.tavi-new.txt")));
    make(pictures.filePath(QStringLiteral("BGPicList.ini.tavi-new")));
    // A link is never followed, and a folder is no temporary file.
    make(data.filePath(QStringLiteral("target")));
    ASSERT_TRUE(QFile::link(data.filePath(QStringLiteral("target")), data.filePath(QStringLiteral("link.tavi-new"))));
    ASSERT_TRUE(QDir(data.path()).mkdir(QStringLiteral("folder.tavi-new")));

    // Three files are removed: FormSize.ini.tavi-new, .hidden.tavi-new and the one in the pictures
    // folder. notes.tavi-new.txt does not end in the suffix, and the link and the folder are left
    // as they are.
    EXPECT_EQ(removeStrayTemporaries({data.path(), pictures.path()}), 3);
    EXPECT_EQ(QDir(data.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                          QDir::Name),
              (QStringList{"FormSize.ini", "folder.tavi-new", "link.tavi-new", "notes.tavi-new.txt", "target"}));
    EXPECT_TRUE(QDir(pictures.path()).isEmpty());
    // A folder that does not exist adds nothing and throws nothing, and a second pass over data
    // finds nothing left to remove.
    EXPECT_EQ(removeStrayTemporaries({data.path(), data.filePath(QStringLiteral("no such folder"))}), 0);
}
