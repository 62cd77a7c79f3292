#pragma once

#include "dialogs/SkinnedDialog.h"

#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;

namespace tavi {

class Dialogs;

// The question before the wallpaper changes: "您确定要更换壁纸？" with
// "下次不再提示". Created once, so the tick stays from one showing to the next.
class ApplyQuestionDialog : public SkinnedDialog {
    Q_OBJECT
public:
    // switchOff: called on OK with the tick, to keep the question off for
    // good; what it throws is reported and the window stays open.
    ApplyQuestionDialog(Dialogs &dialogs, std::function<void()> switchOff, QWidget *parent = nullptr);

    struct Answer {
        bool apply = false;      // OK; Cancel, X, Escape and any other close say no
        bool stopAsking = false; // OK with the tick: not asked again
    };
    // Shows the question modally and gives the answer.
    Answer ask();

    // "确  定": yes; with the tick, the question is switched off for good
    // (switchOff). When that fails it is reported and the window stays open.
    void confirm();
    // Cancel, the close button, Escape and any other close.
    void reject() override;

    QCheckBox *dontAskAgain() const { return dontAskAgain_; }
    QPushButton *okButton() const { return okButton_; }
    QPushButton *cancelButton() const { return cancelButton_; }
    QPushButton *closeButton() const { return closeButton_; }
    QLabel *question() const { return question_; }

private:
    Dialogs &dialogs_;
    std::function<void()> switchOff_;
    Answer answer_;
    QLabel *question_ = nullptr;
    QCheckBox *dontAskAgain_ = nullptr;
    QPushButton *okButton_ = nullptr;
    QPushButton *cancelButton_ = nullptr;
    QPushButton *closeButton_ = nullptr;
};

} // namespace tavi
