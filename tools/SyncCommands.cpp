// Sync with the user's CalDAV server: the account set up, one round run, its state told.
#include "sync/Keyring.h"
#include "sync/SyncAccountFile.h"
#include "sync/SyncEngine.h"
#include "platform/FolderPaths.h"
#include "tools/Commands.h"

#include <cstdio>
#include <iostream>
#include <string>

#include <unistd.h>

namespace tavi::cli {

namespace {

// Handles three sync commands. Each takes the folder from the arguments and builds a
// SyncAccountFile over the system keyring. Setup checks the URL, reads one password line from
// standard input, saves the settings while holding the folder lock, and reports where the password
// went. A sync round loads the settings and password, opens the notes store, runs the engine, and
// records the outcome in the account file, both on success and on a SyncFailure. Status only reads
// the saved settings and the last recorded round.
constexpr int kNotSetUp = 1;
// These exit codes follow the usage text: 1 when sync is missing, switched off or has no password,
// and 4 when the round throws SyncFailure.
constexpr int kServerFailed = 4;

QString placeText(SyncAccountFile::PasswordPlace place, const QString &folder)
{
    return place == SyncAccountFile::PasswordPlace::Keyring
        ? QStringLiteral("密码保存在桌面的钥匙环中")
        : QStringLiteral("没有运行中的钥匙环，密码保存在 %1（只有你能读取）").arg(FolderPaths(folder).syncPassword());
}

// sync-setup: the account, the password from standard input.
int setUp(Args raw)
{
    const Arguments args(raw, {text("folder"), text("url").needed(), text("user").needed()});
    const QString folder = folderOf(args);
    const QUrl url(*args.text("url"), QUrl::StrictMode);
    // The URL is checked by the account file's own parser, fed a one-line "url=" entry, before any
    // input is read or file written.
    if (!SyncAccountFile::parse("url=" + url.toString().toUtf8())) {
        printErr(QStringLiteral("服务器地址应以 https:// 或 http:// 开头，例如 https://cloud.example.org/remote.php/dav"));
        return 2;
    }
    std::string line;
    // Only the first line of standard input is used; an empty input gives an empty password.
    std::getline(std::cin, line);
    if (line.size() > 4096) {
        printErr(QStringLiteral("密码过长"));
        return 2;
    }
    // A carriage return is dropped, so a password piped from a CR LF file does not end in one.
    const QString password = QString::fromStdString(line).remove(u'\r');
    // The lock is taken only after input has passed its checks, and it is held until the function
    // returns.
    const FolderLock lock = lockFolder(folder);
    SystemKeyring keyring;
    SyncAccountFile account(folder, keyring);
    const SyncSettings settings{url, *args.text("user"), true, {}, {}};
    account.save(settings);
    // setPassword reports where the password actually landed, which picks the message.
    writeOut((placeText(account.setPassword(settings, password), folder) + u'\n').toUtf8());
    return 0;
}

// sync: one round now.
int syncNow(Args raw)
{
    const Arguments args(raw, {text("folder")});
    const QString folder = folderOf(args);
    SystemKeyring keyring;
    SyncAccountFile account(folder, keyring);
    const std::optional<SyncSettings> settings = account.load();
    // All three early exits return kNotSetUp, so scripts cannot tell them apart by status.
    if (!settings) {
        printErr(QStringLiteral("还没有设置同步：请先运行 tavi-cli sync-setup --url 地址 --user 用户名"));
        return kNotSetUp;
    }
    if (!settings->enabled) {
        printErr(QStringLiteral("同步已关闭"));
        return kNotSetUp;
    }
    const std::optional<QString> password = account.password(*settings);
    if (!password) {
        printErr(QStringLiteral("找不到同步的密码：请再运行一次 tavi-cli sync-setup"));
        return kNotSetUp;
    }
    const std::unique_ptr<NotesStore> store = openStore(folder, NotesStore::Access::TakeLock);
    SyncEngine engine(*store, systemClock());
    // A first round may send years of notes: a terminal sees how far it is.
    if (isatty(STDERR_FILENO)) {
        engine.setProgress([](int sent, int total) {
            // Each call rewrites the same line; a newline ends it once sent equals total, for
            // example 120 of 120.
            std::fprintf(stderr, "\r上传 %d / %d 天%s", sent, total, sent == total ? "\n" : "");
            std::fflush(stderr);
        });
    }
    try {
        const SyncReport report = engine.runRound({settings->url, settings->user, *password});
        QString out;
        for (const QString &line : report.lines)
            out += line + u'\n';
        out += QStringLiteral("上传 %1 天，删除 %2 天，下载 %3 天，冲突 %4 天")
                   .arg(report.uploaded)
                   .arg(report.deletedOnServer)
                   .arg(report.downloaded)
                   .arg(report.conflicts);
        if (report.conflicts > 0)
            out += QStringLiteral("（另一方的内容保存在“历史版本”中，标为“同步冲突”）");
        if (report.unreadable > 0)
            out += QStringLiteral("\n服务器上有 %1 个本程序的条目无法读取，已跳过").arg(report.unreadable);
        writeOut((out + u'\n').toUtf8());
        // Success is recorded with the current time, and sync-status later shows that time and
        // message.
        account.recordRound(systemClock().now(), true, QStringLiteral("同步成功"));
        return 0;
    } catch (const SyncFailure &failure) {
        // The failure's reason is stored as the last result before it is printed.
        account.recordRound(systemClock().now(), false, failure.reason());
        printErr(failure.reason());
        return kServerFailed;
    }
}

// sync-status: the account and how the last round ended.
int status(Args raw)
{
    const Arguments args(raw, {text("folder")});
    const QString folder = folderOf(args);
    SystemKeyring keyring;
    SyncAccountFile account(folder, keyring);
    const std::optional<SyncSettings> settings = account.load();
    if (!settings) {
        writeOut(QStringLiteral("还没有设置同步\n").toUtf8());
        // A missing setup is written to standard output here, yet still exits with 1.
        return kNotSetUp;
    }
    QString out = QStringLiteral("服务器：%1\n用户：%2\n同步：%3\n")
                      .arg(settings->url.toString(), settings->user,
                           settings->enabled ? QStringLiteral("开启") : QStringLiteral("关闭"));
    const std::optional<SyncAccountFile::PasswordPlace> place = account.passwordPlace(*settings);
    out += (place ? placeText(*place, folder) : QStringLiteral("没有保存密码")) + u'\n';
    // An invalid lastEnded means no round has been recorded yet.
    out += settings->lastEnded.isValid()
        ? QStringLiteral("上次同步：%1 %2\n")
              .arg(settings->lastEnded.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), settings->lastResult)
        : QStringLiteral("上次同步：还没有同步过\n");
    writeOut(out.toUtf8());
    return 0;
}

// Each entry gives the command name, usage line, summary and handler.
const Command kCommands[] = {
    {"sync-setup", "sync-setup [--folder DIR] --url URL --user NAME  (the password on standard input)",
     "set up sync with a CalDAV server (Nextcloud, Radicale, Baikal ...); the password goes to the desktop's keyring, "
     "or Data/SyncPassword (0600) where none runs",
     setUp},
    {"sync", "sync [--folder DIR]",
     "one sync round now: prints what it uploaded, downloaded and kept as conflicts (exit 1 not set up, "
     "4 the server could not be reached or refused)",
     syncNow},
    {"sync-status", "sync-status [--folder DIR]", "the sync account, where its password is kept and how the last round ended",
     status},
};

} // namespace

// The span views the static array, so it stays valid for the whole program.
std::span<const Command> syncCommands() { return kCommands; }

} // namespace tavi::cli
