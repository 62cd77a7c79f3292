/*
 * A modal yes-or-no question shown before the wallpaper changes, with a tick box to stop asking.
 * ask() clears the answer, runs the dialog through Dialogs and returns whatever confirm() or
 * reject() left in answer_. OK goes through confirm(), and every other way out goes through
 * reject().
 */
#include "dialogs/ApplyQuestionDialog.h"

#include "platform/Dialogs.h"
#include "widgets/FocusFrame.h"

#include <QCoreApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

namespace tavi {

ApplyQuestionDialog::ApplyQuestionDialog(Dialogs &dialogs, std::function<void()> switchOff, QWidget *parent)
    : SkinnedDialog(QSize(344, 156), parent), dialogs_(dialogs), switchOff_(std::move(switchOff))
{
    setWindowTitle(QCoreApplication::translate("tavi", "应用到桌面")); // what screen readers call the window
    // The white face with its thin blue-grey border.
    addFace(QStringLiteral("background: white; border: 1px solid rgb(216, 227, 243);"));

    auto *mark = new QLabel(QStringLiteral("?"), this);
    mark->setGeometry(24, 40, 45, 46);
    mark->setAlignment(Qt::AlignCenter);
    mark->setStyleSheet(QStringLiteral("color: white; background: rgb(91, 127, 181); border-radius: 22px;"
                                       "font: bold 30px;"));

    question_ = new QLabel(QCoreApplication::translate("tavi", "您确定要更换壁纸？"), this);
    QFont bold(QStringLiteral("宋体"));
    bold.setPixelSize(14);
    bold.setBold(true);
    question_->setFont(bold);
    question_->move(86, 48);
    question_->adjustSize();

    dontAskAgain_ = new QCheckBox(QCoreApplication::translate("tavi", "下次不再提示"), this);
    dontAskAgain_->move(86, 78);
    dontAskAgain_->adjustSize();

    okButton_ = new QPushButton(QCoreApplication::translate("tavi", "确  定"), this);
    okButton_->setGeometry(176, 118, 70, 24);
    cancelButton_ = new QPushButton(QCoreApplication::translate("tavi", "取  消"), this);
    cancelButton_->setGeometry(256, 118, 70, 24);
    closeButton_ = new QPushButton(QStringLiteral("X"), this);
    QFont arial(QStringLiteral("Arial"));
    arial.setBold(true);
    closeButton_->setFont(arial);
    closeButton_->setFlat(true);
    closeButton_->setAccessibleName(QCoreApplication::translate("tavi", "关闭"));
    new FocusFrame(closeButton_);
    // Pinned to the top-right corner: with the width of 344, its left edge sits at 320.
    closeButton_->setGeometry(width() - 24, 2, 22, 20);
    // None of the buttons becomes the default button when it takes focus.
    for (QPushButton *button : {okButton_, cancelButton_, closeButton_})
        button->setAutoDefault(false);

    // confirm runs inside runReportingErrors, so a throw from switchOff is shown to the user.
    // Because accept() is then skipped, the window stays open.
    connect(okButton_, &QPushButton::clicked, this, [this] { runReportingErrors(dialogs_, this, [this] { confirm(); }); });
    connect(cancelButton_, &QPushButton::clicked, this, &ApplyQuestionDialog::reject);
    connect(closeButton_, &QPushButton::clicked, this, &ApplyQuestionDialog::reject);
}

ApplyQuestionDialog::Answer ApplyQuestionDialog::ask()
{
    // Each showing asks afresh: only OK answers yes.
    answer_ = {};
    // Returns when confirm() accepts or reject() closes the window.
    dialogs_.runModal(this);
    return answer_;
}

void ApplyQuestionDialog::confirm()
{
    answer_.apply = true;
    // switchOff is called only with the tick. Without it, OK just accepts.
    if (dontAskAgain_->isChecked()) {
        answer_.stopAsking = true;
        switchOff_(); // throws: the window stays open
    }
    accept();
}

void ApplyQuestionDialog::reject()
{
    // Escape and closing the window also arrive here, since QDialog routes them through reject().
    answer_.apply = false;
    QDialog::reject();
}

} // namespace tavi
