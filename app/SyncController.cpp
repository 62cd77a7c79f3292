/*
 * Runs sync rounds on a worker thread of their own. Rounds are started by start(), by syncNow, by
 * the dialog, by a 5 s single-shot timer restarted on each store save, by a 5-minute repeating
 * timer, and by finishBeforeClose. Only one round runs at a time: a request made during a round
 * sets again_, and takeOutcome starts one more round after collecting the result. The worker
 * writes into a shared Outcome and posts progress back through queued calls. On the controller's
 * thread, takeOutcome records the round in the account file, updates the failure label and the
 * dialog, and emits roundEnded.
 */
#include "app/SyncController.h"

#include "dialogs/SyncDialog.h"
#include "notes/NotesStore.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/FolderPaths.h"
#include "sync/Keyring.h"

#include <QCoreApplication>
#include <QLabel>
#include <QScopeGuard>
#include <QThread>

namespace tavi {

// ownKeyring_ is made only when no keyring is passed, and keyring_ then binds to it. This works
// because the header declares ownKeyring_ before keyring_ and account_, so it is constructed
// first.
SyncController::SyncController(const QString &programFolder, NotesStore &store, const Clock &clock, Dialogs &dialogs,
                               Keyring *keyring, QWidget *window, QWidget *optionsLabel)
    : QObject(window), folder_(programFolder), store_(store), clock_(clock), dialogs_(dialogs),
      ownKeyring_(keyring ? nullptr : std::make_unique<SystemKeyring>()), keyring_(keyring ? *keyring : *ownKeyring_),
      account_(programFolder, keyring_), window_(window), optionsLabel_(optionsLabel)
{
    // This timer is single-shot and restarted by every saved signal, so a round starts 5 s after
    // the last save, not the first. The 5-minute timer repeats.
    afterSaves_.setSingleShot(true);
    afterSaves_.setInterval(std::chrono::seconds(5));
    every_.setInterval(std::chrono::minutes(5));
    connect(&afterSaves_, &QTimer::timeout, this, &SyncController::startRound);
    connect(&every_, &QTimer::timeout, this, &SyncController::startRound);
    // Typing saves on every keystroke: the round waits until it pauses.
    connect(&store_, &NotesStore::saved, &afterSaves_, qOverload<>(&QTimer::start));
}

SyncController::~SyncController()
{
    if (round_) {
        cancel_ = true;
        round_->wait();
        delete round_;
    }
}

void SyncController::setDelays(std::chrono::milliseconds afterSaves, std::chrono::milliseconds every)
{
    afterSaves_.setInterval(afterSaves);
    every_.setInterval(every);
}

void SyncController::start()
{
    every_.start();
    startRound();
}

void SyncController::syncNow()
{
    startRound();
}

void SyncController::startRound()
{
    if (closing_)
        return;
    if (round_ || starting_) {
        again_ = true; // one more once this one ends: the changes it did not see
        return;
    }
    // Asking the keyring waits in an event loop, where a timer may ask for a round again.
    starting_ = true;
    const auto started = qScopeGuard([this] { starting_ = false; });
    const std::optional<SyncSettings> settings = account_.load();
    if (!settings || !settings->enabled)
        return;
    const std::optional<QString> password = account_.password(*settings);
    if (!password) {
        // A missing password is recorded as a failed round without starting a thread, so the
        // failure label and the dialog show it.
        account_.recordRound(clock_.now(), false, QCoreApplication::translate("tavi", "找不到密码，请在“选项 → 同步…”中重新输入"));
        showStatus();
        return;
    }
    // The worker gets its own copy of the account and writes its result into an Outcome it shares
    // with outcome_.
    const SyncAccount account{settings->url, settings->user, *password};
    auto outcome = std::make_shared<Outcome>();
    outcome_ = outcome;
    cancel_ = false;
    round_ = QThread::create([this, account, outcome] {
        try {
            SyncEngine engine(store_, clock_);
            engine.setCancel(&cancel_);
            // Progress arrives on the worker thread; the queued call moves showProgress onto the
            // controller's thread.
            engine.setProgress([this](int sent, int total) {
                QMetaObject::invokeMethod(this, [this, sent, total] { showProgress(sent, total); }, Qt::QueuedConnection);
            });
            const SyncReport report = engine.runRound(account);
            outcome->ok = true;
            outcome->text = report.conflicts > 0
                ? QCoreApplication::translate("tavi", "同步成功，%1 天有冲突（另一方保存在“历史版本”中）").arg(report.conflicts)
                : QCoreApplication::translate("tavi", "同步成功");
        } catch (const SyncFailure &failure) {
            outcome->refused = failure.kind() == SyncFailure::Kind::Refused;
            outcome->text = failure.reason();
        } catch (const std::exception &error) {
            outcome->text = reasonOf(error);
        }
    });
    connect(round_, &QThread::finished, this, &SyncController::takeOutcome, Qt::QueuedConnection);
    round_->start(QThread::LowPriority);
}

// Reached from the queued finished signal and also directly from waitForRound and
// finishBeforeClose; whichever call comes second finds round_ null and returns.
void SyncController::takeOutcome()
{
    if (!round_)
        return; // taken already (the close waited for it)
    round_->wait();
    delete round_;
    round_ = nullptr;
    const std::shared_ptr<Outcome> outcome = std::move(outcome_);
    try {
        account_.recordRound(clock_.now(), outcome->ok, outcome->text);
    } catch (const std::exception &) {
        // the status still shows it this run
    }
    showStatus();
    emit roundEnded(outcome->ok);
    // Only the first refused round of a run opens the window, and never while closing. The return
    // leaves a pending again_ request set.
    if (outcome->refused && !std::exchange(askedAgain_, true) && !closing_) {
        openWindow();
        return;
    }
    if (std::exchange(again_, false))
        startRound();
}

void SyncController::waitForRound()
{
    if (round_) {
        round_->wait();
        takeOutcome();
    }
}

// The last round is started before closing_ is set, because startRound refuses once closing_ is
// true; a round already running counts as the last. With sync off or no password, round_ stays
// null and nothing waits. With the default 2 s, a round still going after 2 s is cancelled and
// then waited for without limit.
void SyncController::finishBeforeClose(std::chrono::milliseconds most)
{
    if (!round_)
        startRound();
    closing_ = true;
    if (!round_)
        return;
    if (!round_->wait(QDeadlineTimer(most))) {
        cancel_ = true; // its requests end at once; what it acknowledged is stored
        round_->wait();
    }
    takeOutcome();
}

// Joins up to three parts: an off notice when sync is disabled, then the last round's local end
// time and result (or a never-synced note), then where the password is kept when passwordPlace
// names a place.
QString SyncController::statusText() const
{
    const std::optional<SyncSettings> settings = account_.load();
    if (!settings)
        return QCoreApplication::translate("tavi", "还没有设置同步");
    QString text = settings->enabled ? QString() : QCoreApplication::translate("tavi", "同步已关闭。");
    text += settings->lastEnded.isValid()
        ? QCoreApplication::translate("tavi", "上次同步 %1：%2")
              .arg(settings->lastEnded.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")), settings->lastResult)
        : QCoreApplication::translate("tavi", "还没有同步过");
    if (const auto place = account_.passwordPlace(*settings)) {
        text += *place == SyncAccountFile::PasswordPlace::Keyring
            ? QCoreApplication::translate("tavi", "\n密码保存在桌面的钥匙环中")
            : QCoreApplication::translate("tavi", "\n没有运行中的钥匙环，密码保存在 %1（只有你能读取）").arg(FolderPaths(folder_).syncPassword());
    }
    return text;
}

void SyncController::showStatus()
{
    const std::optional<SyncSettings> settings = account_.load();
    // The label shows only for an enabled account whose last recorded round failed, so turning
    // sync off hides it.
    const bool failed = settings && settings->enabled && settings->lastEnded.isValid() && !settings->lastOk;
    if (failed && !failureLabel_ && optionsLabel_) {
        // Made at the first failure: nothing else at start-up uses its face,
        // whose loading was 4 % of the start's work.
        failureLabel_ = new QLabel(optionsLabel_->parentWidget());
        failureLabel_->setObjectName(QStringLiteral("syncFailure"));
        failureLabel_->setStyleSheet(QStringLiteral("color: rgb(200, 0, 0);"));
        failureLabel_->setText(QCoreApplication::translate("tavi", "同步失败"));
        failureLabel_->adjustSize();
        failureLabel_->move(optionsLabel_->geometry().right() + 8, optionsLabel_->y());
    }
    if (failureLabel_) {
        failureLabel_->setVisible(failed);
        failureLabel_->setToolTip(failed ? settings->lastResult : QString());
    }
    if (dialog_)
        dialog_->setStatus(statusText());
}

void SyncController::showProgress(int sent, int total)
{
    // A progress call queued before the round ended can arrive after takeOutcome; the round_ check
    // stops it from overwriting the final status.
    if (dialog_ && round_)
        dialog_->setStatus(QCoreApplication::translate("tavi", "正在同步：已上传 %1 / %2 天").arg(sent).arg(total));
}

SyncDialog &SyncController::dialog()
{
    if (dialog_)
        return *dialog_;
    SyncDialog::Actions actions;
    actions.save = [this](const SyncDialog::Account &entered) {
        const QUrl url(entered.url, QUrl::StrictMode);
        // The address is checked with the account file's own parser, so only a URL the file would
        // read back is saved; the throw stops the save before anything is written.
        if (!SyncAccountFile::parse("url=" + url.toString().toUtf8()))
            throw std::runtime_error(
                QCoreApplication::translate("tavi", "服务器地址应以 https:// 或 http:// 开头，例如 https://cloud.example.org/remote.php/dav").toStdString());
        // Starts from the stored settings, so the last round's time and result survive the edit.
        SyncSettings settings = account_.load().value_or(SyncSettings{});
        settings.url = url;
        settings.user = entered.user;
        settings.enabled = entered.enabled;
        account_.save(settings);
        // An empty password field keeps the stored password.
        if (!entered.password.isEmpty())
            account_.setPassword(settings, entered.password);
        every_.start();
        showStatus();
    };
    actions.syncNow = [this] { startRound(); };
    actions.remove = [this] {
        account_.remove(); // the notes, and what they were synced with, stay
        showStatus();
    };
    dialog_ = std::make_unique<SyncDialog>(dialogs_, std::move(actions), window_);
    return *dialog_;
}

void SyncController::openWindow()
{
    SyncDialog &window = dialog();
    const std::optional<SyncSettings> settings = account_.load();
    // The password field is always passed empty, so a stored password is never put back into the
    // dialog.
    window.show(settings ? SyncDialog::Account{settings->url.toString(), settings->user, {}, settings->enabled}
                         : SyncDialog::Account{},
                statusText());
    window.open();
}

} // namespace tavi
