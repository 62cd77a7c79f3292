// The running program and sync: the shown week follows what a round pulls,
// the sync window sets up, runs and removes the account, a failure is shown
// beside the options label without a dialog, a refused password asks once.
#include "app/Program.h"
#include "app/SyncController.h"
#include "dialogs/SyncDialog.h"
#include "notes/NotesStore.h"
#include "platform/Language.h"
#include "sync/Keyring.h"
#include "sync/SyncAccountFile.h"
#include "sync/SyncEngine.h"
#include "widgets/RichEdit.h"
#include "tests/app/ShownProgram.h"
#include "tests/support/NotesFixture.h"
#include "tests/support/RadicaleServer.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTranslator>

#include <gtest/gtest.h>

using namespace tavi;

namespace {

// No keyring runs: the password goes to the file.
class NoKeyring : public Keyring {
public:
    bool write(const QString &, const QString &) override { return false; }
    std::optional<QString> read(const QString &) override { return std::nullopt; }
    // Nothing is stored, so there is nothing to remove.
    void remove(const QString &) override {}
};

const QDateTime kNow(QDate(2026, 12, 8), QTime(9, 30));
// value() throws if of() gives no key.
const WeekKey kShown = WeekKey::of(2026, 12, 1).value(); // the slot the program starts on

// The server is started and the Program built but not started, so a test can set up the account
// before start() and the start's own round then uses it. The keyring is declared before program,
// so it is destroyed after the program that points at it.
class SyncWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.start()) << server.error().toStdString();
        program = std::make_unique<Program>(folder.folder(), clock, screen, dialogs, [] {});
        program->setKeyring(&keyring);
    }
    void start()
    {
        ASSERT_TRUE(program->start());
        window = program->mainWindow();
        window->show();
    }
    // The account is enabled, and the password defaults to the one the test server accepts; with
    // NoKeyring it lands in the file.
    void setUpAccount(const QString &password = QString::fromUtf8(test::RadicaleServer::kPassword))
    {
        SyncAccountFile account(folder.folder(), keyring);
        const SyncSettings settings{server.url(), QString::fromUtf8(test::RadicaleServer::kUser), true, {}, {}};
        account.save(settings);
        account.setPassword(settings, password);
    }
    void roundNow()
    {
        window->sync().syncNow();
        window->sync().waitForRound();
        // This lets the round's queued results reach the widgets.
        QCoreApplication::processEvents();
    }
    // Days are counted from 1, while dayBoxes() is indexed from 0.
    RichEdit *box(int day) const { return window->dayBoxes()[day - 1]; }

    test::RadicaleServer server;
    test::ProgramFolderFixture folder;
    test::FakeClock clock{kNow};
    test::FakeScreen screen{QSize(1280, 800)};
    test::FakeDialogs dialogs;
    NoKeyring keyring;
    std::unique_ptr<Program> program;
    MainWindow *window = nullptr;
};

TEST_F(SyncWindowTest, TheShownWeekShowsWhatARoundPullsAndTypingKeepsIt)
{
    // Another folder wrote day 2 of the shown week to the server.
    test::ProgramFolderFixture other;
    NotesStore otherStore(NotesPaths::of(other.folder()), clock, NotesStore::Access::LockHeld);
    WeekNote week = otherStore.load(kShown);
    week[1] = DayNote::fromPlainText(QStringLiteral("from the phone"));
    otherStore.store(kShown, week);
    // A round run from the other folder uploads day 2 (index 1) to the server.
    SyncEngine(otherStore, clock).runRound({server.url(), test::RadicaleServer::kUser, test::RadicaleServer::kPassword});

    setUpAccount();
    start();
    QTest::keyClicks(box(1), QStringLiteral("mine"));
    // The typed text is stored before the round, so the round sees it and leaves it.
    program->notes().flush();
    roundNow();
    EXPECT_EQ(box(2)->toPlainText(), QStringLiteral("from the phone"));
    EXPECT_EQ(box(1)->toPlainText(), QStringLiteral("mine"));
    // Typing goes on elsewhere: the pulled day stays.
    QTest::keyClicks(box(3), QStringLiteral("x"));
    program->notes().flush();
    // A later save of the shown week keeps the pulled day rather than writing back the text the
    // box held before the round.
    EXPECT_EQ(program->notes().load(kShown)[1].plainText(), QStringLiteral("from the phone"));
    EXPECT_TRUE(window->sync().statusText().contains(QStringLiteral("同步成功"))) << window->sync().statusText().toStdString();
}

TEST_F(SyncWindowTest, TheSyncWindowSetsUpRunsAndRemovesTheAccount)
{
    start();
    box(4)->setContentText(QStringLiteral("周四"));
    program->notes().flush();
    // One yes is queued for a question asked while the window is used.
    dialogs.questionAnswers = {true};
    // This runs while the sync dialog is open: it fills the account, runs a round, waits for it,
    // checks the status line and then removes the account.
    dialogs.whileModal = [this](QDialog *shown) {
        auto *sync = static_cast<SyncDialog *>(shown);
        sync->urlEntry()->setText(server.url().toString());
        sync->userEntry()->setText(QString::fromUtf8(test::RadicaleServer::kUser));
        sync->passwordEntry()->setText(QString::fromUtf8(test::RadicaleServer::kPassword));
        sync->enableBox()->setChecked(true);
        sync->syncNowButton()->click();
        window->sync().waitForRound();
        EXPECT_TRUE(sync->statusLine()->text().contains(QStringLiteral("同步成功"))) << sync->statusLine()->text().toStdString();
        EXPECT_TRUE(sync->statusLine()->text().contains(QStringLiteral("SyncPassword")));
        sync->removeButton()->click();
    };
    test::menuItem(window->optionsMenu(), "N_Sync")->trigger();
    // After removal the account file loads nothing.
    EXPECT_FALSE(SyncAccountFile(folder.folder(), keyring).load());
    EXPECT_EQ(box(4)->toPlainText(), QStringLiteral("周四")); // the notes stay
    // What the round uploaded is on the server.
    test::ProgramFolderFixture fresh;
    NotesStore freshStore(NotesPaths::of(fresh.folder()), clock, NotesStore::Access::LockHeld);
    // A fresh folder pulls what the round uploaded, which shows that day 4 (index 3) reached the
    // server.
    SyncEngine(freshStore, clock).runRound({server.url(), test::RadicaleServer::kUser, test::RadicaleServer::kPassword});
    EXPECT_EQ(freshStore.load(kShown)[3].plainText(), QStringLiteral("周四"));
}

TEST_F(SyncWindowTest, FailuresAreAStatusBesideTheOptionsAndARefusedPasswordAsksOnce)
{
    setUpAccount(QStringLiteral("wrong"));
    int opened = 0;
    dialogs.whileModal = [&opened](QDialog *shown) {
        // Only openings of the sync dialog are counted.
        opened += qobject_cast<SyncDialog *>(shown) != nullptr;
    };
    start();
    window->sync().waitForRound(); // the start's round
    QCoreApplication::processEvents();
    // The refused password from the start's round opens the sync dialog once.
    EXPECT_EQ(opened, 1);
    roundNow();
    EXPECT_EQ(opened, 1); // asked once a run
    auto *failure = window->findChild<QLabel *>(QStringLiteral("syncFailure"));
    ASSERT_TRUE(failure);
    EXPECT_TRUE(failure->isVisibleTo(window));
    EXPECT_TRUE(failure->toolTip().contains(QStringLiteral("密码")));

    setUpAccount();
    server.stop();
    roundNow();
    // The failure stays a tooltip on the label; the loop below checks that no error dialog
    // appeared.
    EXPECT_TRUE(failure->toolTip().contains(QStringLiteral("无法连接服务器"))) << failure->toolTip().toStdString();
    for (const auto &shown : dialogs.shown)
        EXPECT_NE(shown.kind, "error") << shown.text.toStdString(); // no dialog per round
    ASSERT_TRUE(server.start());
    roundNow();
    // A successful round hides the failure label.
    EXPECT_FALSE(failure->isVisibleTo(window));
}

TEST_F(SyncWindowTest, InEnglishASuccessIsNoFailureAndTheReasonIsEnglish)
{
    ASSERT_TRUE(useUserLanguage(QLocale(QStringLiteral("en_US")), QStringLiteral(TAVI_PROGRAM_DIR "assets")));
    // When the test ends, every translator is removed and deleted, so later tests run with the
    // default texts.
    const auto chineseAgain = qScopeGuard([] {
        for (QTranslator *translator : QCoreApplication::instance()->findChildren<QTranslator *>()) {
            QCoreApplication::removeTranslator(translator);
            delete translator;
        }
    });
    setUpAccount();
    start();
    window->sync().waitForRound();
    QCoreApplication::processEvents();
    const auto failure = [this] { return window->findChild<QLabel *>(QStringLiteral("syncFailure")); };
    // After a successful round the label either does not exist yet or is hidden.
    EXPECT_TRUE(!failure() || !failure()->isVisibleTo(window));
    server.stop();
    roundNow();
    ASSERT_TRUE(failure());
    EXPECT_TRUE(failure()->isVisibleTo(window));
    EXPECT_TRUE(failure()->toolTip().startsWith(QStringLiteral("Cannot connect to the server"))) << failure()->toolTip().toStdString();
}

TEST_F(SyncWindowTest, TheCloseEndsARoundTheServerNeverAnswers)
{
    // A server that takes the connection and says nothing: only the close's limit ends the round.
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
    std::vector<QTcpSocket *> held;
    // The accepted sockets are kept, so each connection stays open without ever getting an answer.
    QObject::connect(&silent, &QTcpServer::newConnection, [&] {
        while (QTcpSocket *socket = silent.nextPendingConnection())
            held.push_back(socket);
    });
    SyncAccountFile account(folder.folder(), keyring);
    const SyncSettings settings{QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(silent.serverPort())), QStringLiteral("anna"),
                                true, {}, {}};
    account.save(settings);
    account.setPassword(settings, QStringLiteral("x"));
    start();
    box(5)->setContentText(QStringLiteral("kept"));
    // The start's round is still waiting on the silent server.
    EXPECT_TRUE(window->sync().roundRunning());
    // The 200 ms limit is the only thing that ends the round.
    window->sync().finishBeforeClose(std::chrono::milliseconds(200));
    EXPECT_FALSE(window->sync().roundRunning());
    // The account file's last result records the abort.
    EXPECT_TRUE(account.load()->lastResult.contains(QStringLiteral("中止"))) << account.load()->lastResult.toStdString();
    program->notes().flush();
    // The aborted round does not cost the day 5 text typed during it.
    EXPECT_EQ(program->notes().load(kShown)[4].plainText(), QStringLiteral("kept"));
}

} // namespace
