/*
 * Builds the sync settings window as a view over an Account and three callbacks supplied by its
 * caller. show fills the fields from a stored account, and entered reads them back. Each button
 * wraps its action in runReportingErrors, which runs it with the Dialogs object and this window.
 * Save and sync-now both save what is entered first. The password field is emptied on show and
 * after each save call that returns, so it holds only a password typed since.
 */
#include "dialogs/SyncDialog.h"

#include "dialogs/PasswordField.h"
#include "platform/Dialogs.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tavi {

SyncDialog::SyncDialog(Dialogs &dialogs, Actions actions, QWidget *parent)
    : SkinnedDialog(QSize(460, 262), parent), dialogs_(dialogs), actions_(std::move(actions))
{
    addTitledFace(QCoreApplication::translate("tavi", "同步"));
    // Each row pairs a caption and a spoken name with the member that receives its entry. The
    // texts are marked for translation here and translated when the row is built.
    const struct {
        const char *caption;
        const char *name; // what a screen reader says for the entry
        QLineEdit **entry;
    } rows[] = {{QT_TRANSLATE_NOOP("tavi", "服务器地址："), QT_TRANSLATE_NOOP("tavi", "服务器地址"), &url_},
                {QT_TRANSLATE_NOOP("tavi", "用户名："), QT_TRANSLATE_NOOP("tavi", "用户名"), &user_},
                {QT_TRANSLATE_NOOP("tavi", "密码："), QT_TRANSLATE_NOOP("tavi", "密码"), &password_}};
    // The rows fall 32 pixels apart, at y 46, 78 and 110, which leaves y at 142 for the checkbox
    // and puts the status line at 170.
    int y = 46;
    for (const auto &row : rows) {
        auto *label = new QLabel(QCoreApplication::translate("tavi", row.caption), this);
        label->move(24, y + 3);
        label->adjustSize();
        *row.entry = row.entry == &password_ ? newPasswordField(this) : new QLineEdit(this);
        (*row.entry)->setGeometry(110, y, 320, 22);
        (*row.entry)->setAccessibleName(QCoreApplication::translate("tavi", row.name));
        y += 32;
    }
    url_->setPlaceholderText(QStringLiteral("https://cloud.example.org/remote.php/dav"));
    password_->setPlaceholderText(QCoreApplication::translate("tavi", "不改就留空"));
    enabled_ = new QCheckBox(QCoreApplication::translate("tavi", "开启同步"), this);
    enabled_->move(110, y);
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("status"));
    status_->setWordWrap(true);
    status_->setGeometry(24, y + 28, 412, 40);

    auto *save = new QPushButton(QCoreApplication::translate("tavi", "保  存"), this);
    syncNow_ = new QPushButton(QCoreApplication::translate("tavi", "立即同步"), this);
    remove_ = new QPushButton(QCoreApplication::translate("tavi", "删除账户"), this);
    auto *close = new QPushButton(QCoreApplication::translate("tavi", "关  闭"), this);
    // Four 72-wide buttons, 80 pixels apart, start at x 124, 204, 284 and 364.
    placeButtonRow({save, syncNow_, remove_, close}, QPoint(124, 224), QSize(72, 24), 80);
    // Turns an action into a slot that runs it through runReportingErrors, so every button's
    // action goes the same way.
    const auto reported = [this](std::function<void()> action) {
        return [this, action] { runReportingErrors(dialogs_, this, action); };
    };
    connect(save, &QPushButton::clicked, this, reported([this] {
                actions_.save(entered());
                // Cleared after the save call returns. If save throws, this line is skipped and
                // the typed password stays.
                password_->clear();
            }));
    connect(syncNow_, &QPushButton::clicked, this, reported([this] {
                // What is entered counts first: a round with the old address would say nothing useful.
                actions_.save(entered());
                password_->clear();
                actions_.syncNow();
            }));
    connect(remove_, &QPushButton::clicked, this, reported([this] {
                // Declining leaves both the account and the fields as they were.
                if (!dialogs_.askYesNo(this, QCoreApplication::translate("tavi", "删除同步账户？本机的笔记会保留，服务器上的条目不变。")))
                    return;
                actions_.remove();
                url_->clear();
                user_->clear();
                password_->clear();
            }));
    connect(close, &QPushButton::clicked, this, &SyncDialog::reject);
}

SyncDialog::Account SyncDialog::entered() const
{
    // The address and user name are trimmed, but the password is taken as typed, spaces included.
    return {url_->text().trimmed(), user_->text().trimmed(), password_->text(), enabled_->isChecked()};
}

void SyncDialog::show(const Account &account, const QString &status)
{
    url_->setText(account.url);
    user_->setText(account.user);
    // Always emptied, so an empty password on the next save means the stored one is kept.
    password_->clear();
    enabled_->setChecked(account.enabled);
    setStatus(status);
}

void SyncDialog::setStatus(const QString &status)
{
    status_->setText(status);
}

void SyncDialog::open()
{
    dialogs_.runModal(this);
}

} // namespace tavi
