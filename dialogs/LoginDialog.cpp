/*
 * The password prompt, with a check against the password file. ask() clears passed_ and runs the
 * window modally. confirm() checks the field against the PasswordFile on OK or Return, and
 * cancel() fails the login and calls endProgram. ask() returns passed_ as these handlers left it.
 */
#include "dialogs/LoginDialog.h"

#include "dialogs/PasswordField.h"
#include "platform/Dialogs.h"
#include "widgets/Skin.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tavi {

LoginDialog::LoginDialog(PasswordFile passwordFile, Dialogs &dialogs, std::function<void()> endProgram,
                         QWidget *parent)
    : SkinnedDialog(QSize(246, 145), parent), passwordFile_(std::move(passwordFile)), dialogs_(dialogs),
      endProgram_(std::move(endProgram))
{
    setWindowTitle(QCoreApplication::translate("tavi", "登录")); // what screen readers call the window
    // The face behind the fields, and the title strip with the logo.
    addFace(QStringLiteral("background: rgb(238, 243, 250); border: 1px solid rgb(216, 227, 243);"));
    addTitleStrip(22)->setPixmap(programLogo(QSize(110, 22)));

    auto *user = new QLabel(QCoreApplication::translate("tavi", "用户名：Tavi周记事本"), this);
    user->move(24, 32);
    user->adjustSize();
    auto *password = new QLabel(QCoreApplication::translate("tavi", "密  码："), this);
    password->move(24, 62);
    password->adjustSize();
    passwordField_ = newPasswordField(this);
    passwordField_->setGeometry(80, 58, 140, 22);
    passwordField_->setAccessibleName(QCoreApplication::translate("tavi", "密码"));
    // Return in the field confirms, the same as OK, since the buttons never take the focus.
    connect(passwordField_, &QLineEdit::returnPressed, this, &LoginDialog::confirm);

    okButton_ = new QPushButton(QCoreApplication::translate("tavi", "确定"), this);
    cancelButton_ = new QPushButton(QCoreApplication::translate("tavi", "取消"), this);
    forgotButton_ = new QPushButton(QCoreApplication::translate("tavi", "忘记密码"), this);
    placeButtonRow({okButton_, cancelButton_, forgotButton_}, QPoint(24, 104), QSize(62, 24), 68);
    for (QPushButton *button : {okButton_, cancelButton_, forgotButton_})
        button->setFocusPolicy(Qt::NoFocus); // the password field is the only control that takes the focus
    connect(okButton_, &QPushButton::clicked, this, &LoginDialog::confirm);
    connect(cancelButton_, &QPushButton::clicked, this, &LoginDialog::cancel);
}

bool LoginDialog::ask()
{
    passed_ = false;
    dialogs_.runModal(this);
    return passed_;
}

void LoginDialog::showEvent(QShowEvent *event)
{
    SkinnedDialog::showEvent(event);
    // Runs after the base handler, so every showing, not only the first, starts with the focus in
    // the password field.
    passwordField_->setFocus();
}

void LoginDialog::confirm()
{
    switch (passwordFile_.check(passwordField_->text())) {
    case PasswordFile::Check::Gone:
        // The file vanished while the window was open: the program ends.
        endProgram_();
        // The window closes only after endProgram has been called, and ask() then returns false.
        reject();
        return;
    case PasswordFile::Check::NoPassword:
        // This case marks the login as passed without closing the window here.
        passed_ = true;
        return;
    case PasswordFile::Check::Wrong:
        dialogs_.showMessageBox(this, QCoreApplication::translate("tavi", "登陆提示"), QCoreApplication::translate("tavi", "密码不正确,请重新输入登录密码!"));
        // A wrong password empties the field and puts the focus back, and the window stays open
        // for another try.
        passwordField_->clear();
        passwordField_->setFocus();
        return;
    case PasswordFile::Check::Right:
        passed_ = true;
        accept();
        return;
    }
}

void LoginDialog::cancel()
{
    // Cancel fails the login, closes the window and then ends the program.
    passed_ = false;
    reject();
    endProgram_();
}

} // namespace tavi
