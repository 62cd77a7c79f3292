/*
 * Builds the window that turns the login password on or off and stores a new one. It holds a
 * password file handle and a Dialogs object for its messages. Each opening calls
 * readPasswordState, which can only check the box, so the box and fields keep whatever they held
 * from the last opening. The apply button runs apply through runReportingErrors. apply either
 * clears the file when the box is unchecked, or writes the password once both fields are filled
 * and equal, and only those two paths close the window with accept.
 */
#include "dialogs/PasswordDialog.h"

#include "dialogs/PasswordField.h"
#include "platform/Dialogs.h"
#include "widgets/Skin.h"

#include <QCoreApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace tavi {

PasswordDialog::PasswordDialog(PasswordFile passwordFile, Dialogs &dialogs, QWidget *parent)
    : SkinnedDialog(QSize(442, 222), parent), passwordFile_(std::move(passwordFile)), dialogs_(dialogs)
{
    // Frame and body, and the title strip with a small icon before the title.
    addFace(QStringLiteral("background: white; border: 1px solid rgb(216, 227, 243);"));
    // The 30-pixel strip starts at (1,1), inside the one-pixel border drawn by addFace's style.
    // The icon and title made after it lie above it as later siblings.
    addTitleStrip(30);
    auto *icon = new QLabel(this);
    icon->setPixmap(programLogo(QSize(26, 26)));
    icon->setGeometry(6, 2, 26, 26);
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    setWindowTitle(QCoreApplication::translate("tavi", "登录密码设置"));
    auto *title = new QLabel(windowTitle(), this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    title->move(38, 8);
    title->adjustSize();

    closeButton_ = new QToolButton(this);
    closeButton_->setText(QStringLiteral("×"));
    closeButton_->setToolTip(QCoreApplication::translate("tavi", "关闭"));
    closeButton_->setAccessibleName(closeButton_->toolTip());
    closeButton_->setAutoRaise(true);
    // Kept 4 pixels from the right edge: with the 442-pixel width the button spans x 414 to 438.
    closeButton_->setGeometry(width() - 28, 4, 24, 22);
    connect(closeButton_, &QToolButton::clicked, this, &PasswordDialog::reject);

    enableBox_ = new QCheckBox(QCoreApplication::translate("tavi", "启动登录密码"), this);
    enableBox_->move(60, 52);
    auto *first = new QLabel(QCoreApplication::translate("tavi", "请输入登录密码："), this);
    first->move(60, 92);
    first->adjustSize();
    firstEntry_ = newPasswordField(this);
    firstEntry_->setGeometry(180, 88, 190, 22);
    firstEntry_->setAccessibleName(QCoreApplication::translate("tavi", "登录密码"));
    auto *second = new QLabel(QCoreApplication::translate("tavi", "请再次输入密码："), this);
    second->move(60, 130);
    second->adjustSize();
    secondEntry_ = newPasswordField(this);
    secondEntry_->setGeometry(180, 126, 190, 22);
    secondEntry_->setAccessibleName(QCoreApplication::translate("tavi", "再次输入密码"));

    applyButton_ = new QPushButton(QCoreApplication::translate("tavi", "应   用"), this);
    // Without auto-default the button does not become the default button that Enter presses in the
    // fields.
    applyButton_->setAutoDefault(false);
    applyButton_->setGeometry(300, 176, 70, 26);
    connect(applyButton_, &QPushButton::clicked, this, [this] { runReportingErrors(dialogs_, this, [this] { apply(); }); });
}

void PasswordDialog::showEvent(QShowEvent *event)
{
    SkinnedDialog::showEvent(event);
    runReportingErrors(dialogs_, this, [this] { readPasswordState(); }); // the window opens whatever happens
}

void PasswordDialog::readPasswordState()
{
    // Only the checked case is written. A file that is off leaves the box as it was, including a
    // check left from an earlier opening.
    if (passwordFile_.isOn())
        enableBox_->setChecked(true);
}

void PasswordDialog::apply()
{
    // An unchecked box wins over anything typed: the fields are ignored and the file is cleared.
    if (!enableBox_->isChecked()) {
        passwordFile_.clear();
        dialogs_.showMessageBox(this, QCoreApplication::translate("tavi", "提示"), QCoreApplication::translate("tavi", "取消密码成功!"));
        accept();
        return;
    }
    // There are three cases. If both fields are filled, they are compared and then written. If
    // only the first is filled, the focus moves to the second. If the first is empty, the user is
    // asked for it, even when the second field alone is filled.
    if (!firstEntry_->text().isEmpty() && !secondEntry_->text().isEmpty()) {
        if (firstEntry_->text() != secondEntry_->text()) {
            dialogs_.showMessage(this, QCoreApplication::translate("tavi", "两次输入的密码不一致!"));
            return;
        }
        // Reached only with two equal, non-empty texts, so both arguments are the same string.
        passwordFile_.set(firstEntry_->text(), secondEntry_->text());
        dialogs_.showMessageBox(this, QCoreApplication::translate("tavi", "提示"), QCoreApplication::translate("tavi", "设置登录密码成功!"));
        accept();
    } else if (!firstEntry_->text().isEmpty()) {
        dialogs_.showMessage(this, QCoreApplication::translate("tavi", "请再次输入登录密码!"));
        secondEntry_->setFocus();
    } else {
        dialogs_.showMessage(this, QCoreApplication::translate("tavi", "请输入登录密码!"));
        firstEntry_->setFocus();
    }
}

} // namespace tavi
