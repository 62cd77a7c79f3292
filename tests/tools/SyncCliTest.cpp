// tavi-cli's sync commands as users run them, against a real Radicale; the
// desktop's keyring is out of reach (no session bus), so the password file is used.
#include "platform/FolderLock.h"
#include "tests/support/NotesFixture.h"
#include "tests/support/RadicaleServer.h"

#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

using namespace tavi;

namespace {

// Runs the tavi-cli binary as a child process and checks its sync commands end to end against a
// local Radicale server. cli() runs one command with optional stdin and returns its exit code and
// UTF-8 decoded output streams. The single test follows a fixed order: commands before setup fail,
// then both folders are set up with the same account, a day written in folder a is pushed and
// pulled into folder b, and finally a held folder lock and then a stopped server each produce
// their own exit status.
struct CliResult {
    int exitCode;
    QString out;
    QString err;
};

CliResult cli(const QStringList &args, const QByteArray &input = {})
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The session bus address points at a path that does not exist, so no keyring is reachable and
    // the CLI has to store the password in the file.
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent/tavi-test-bus"));
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(TAVI_CLI_PATH), args);
    process.write(input);
    // Closing stdin after the write lets a command that reads the password see end of input
    // instead of waiting for more.
    process.closeWriteChannel();
    // On the 60-second timeout the failure is recorded, but the process state is still read and
    // returned.
    EXPECT_TRUE(process.waitForFinished(60000));
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

TEST(SyncCli, SetUpSyncAndStatusWithTheirExitStatuses)
{
    test::RadicaleServer server;
    ASSERT_TRUE(server.start()) << server.error().toStdString();
    test::ProgramFolderFixture a, b;
    const auto in = [](const test::ProgramFolderFixture &folder) {
        return QStringList{QStringLiteral("--folder"), folder.folder()};
    };
    // Before sync-setup has run, both sync and sync-status exit with 1.
    EXPECT_EQ(cli(QStringList{QStringLiteral("sync")} + in(a)).exitCode, 1);
    EXPECT_EQ(cli(QStringList{QStringLiteral("sync-status")} + in(a)).exitCode, 1);
    // A URL with a non-HTTP scheme such as ftp makes sync-setup exit with 2.
    EXPECT_EQ(cli(QStringList{QStringLiteral("sync-setup")} + in(a)
                  + QStringList{QStringLiteral("--url"), QStringLiteral("ftp://x"), QStringLiteral("--user"), QStringLiteral("u")})
                  .exitCode,
              2);

    // Both folders use the same server and account, so b can download what a uploads.
    for (const test::ProgramFolderFixture *folder : {&a, &b}) {
        const CliResult setUp = cli(QStringList{QStringLiteral("sync-setup")} + in(*folder)
                                  + QStringList{QStringLiteral("--url"), server.url().toString(), QStringLiteral("--user"),
                                                QString::fromUtf8(test::RadicaleServer::kUser)},
                              QByteArray(test::RadicaleServer::kPassword) + '\n');
        ASSERT_EQ(setUp.exitCode, 0) << setUp.err.toStdString();
        EXPECT_TRUE(setUp.out.contains(QStringLiteral("SyncPassword"))) << setUp.out.toStdString();
        // The 0x0077 mask selects the group and other bits of Qt's permission flags, so the
        // password file must be readable only by its owner.
        EXPECT_EQ(QFileInfo(folder->folder() + QStringLiteral("Data/SyncPassword")).permissions() & 0x0077, 0);
    }
    ASSERT_EQ(cli(QStringList{QStringLiteral("set-day")} + in(a)
                  + QStringList{QStringLiteral("--slot"), QStringLiteral("A"), QStringLiteral("--month"), QStringLiteral("12"),
                                QStringLiteral("--year"), QStringLiteral("2026"), QStringLiteral("--day"), QStringLiteral("1"),
                                QStringLiteral("写给服务器")})
                  .exitCode,
              0);
    const CliResult pushed = cli(QStringList{QStringLiteral("sync")} + in(a));
    EXPECT_EQ(pushed.exitCode, 0) << pushed.err.toStdString();
    EXPECT_TRUE(pushed.out.contains(QStringLiteral("上传 1 天"))) << pushed.out.toStdString();
    const CliResult pulled = cli(QStringList{QStringLiteral("sync")} + in(b));
    EXPECT_TRUE(pulled.out.contains(QStringLiteral("下载 1 天"))) << pulled.out.toStdString();
    EXPECT_TRUE(pulled.out.contains(QStringLiteral("下载 2026年12月 A 周一"))) << pulled.out.toStdString();

    {
        // The running program holds the folder: nothing is written.
        const std::optional<FolderLock> running = FolderLock::tryTake(b.folder() + QStringLiteral("Data/tavi.lock"));
        ASSERT_TRUE(running);
        // While another holder has the folder lock, sync exits with 3.
        EXPECT_EQ(cli(QStringList{QStringLiteral("sync")} + in(b)).exitCode, 3);
    }
    server.stop();
    const CliResult away = cli(QStringList{QStringLiteral("sync")} + in(b));
    // With the server stopped, sync exits with 4 and reports the connection error on stderr.
    EXPECT_EQ(away.exitCode, 4);
    EXPECT_TRUE(away.err.contains(QStringLiteral("无法连接服务器"))) << away.err.toStdString();
    const CliResult status = cli(QStringList{QStringLiteral("sync-status")} + in(b));
    // sync-status still exits with 0 while offline and prints the error along with the configured
    // URL.
    EXPECT_EQ(status.exitCode, 0);
    EXPECT_TRUE(status.out.contains(QStringLiteral("无法连接服务器"))) << status.out.toStdString();
    EXPECT_TRUE(status.out.contains(server.url().toString())) << status.out.toStdString();
}

} // namespace
