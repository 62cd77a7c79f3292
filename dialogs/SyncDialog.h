#pragma once

#include "dialogs/SkinnedDialog.h"

#include <QString>

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tavi {

class Dialogs;

// "同步…": the CalDAV server's address, the user name and password, whether
// sync is on, a button for a round now and one that removes the account, and
// a line saying how the last round ended. A view: what the buttons do is
// given by whoever opens it.
class SyncDialog : public SkinnedDialog {
    Q_OBJECT
public:
    struct Account {
        QString url;
        QString user;
        QString password; // empty: keep the one stored
        bool enabled = true;
    };
    struct Actions {
        std::function<void(const Account &)> save; // throws with the reason to show
        std::function<void()> syncNow;
        std::function<void()> remove;
    };
    SyncDialog(Dialogs &dialogs, Actions actions, QWidget *parent = nullptr);

    void show(const Account &account, const QString &status);
    void setStatus(const QString &status);
    // Dialogs::runModal: shown until closed.
    void open();

    QLineEdit *urlEntry() const { return url_; }
    QLineEdit *userEntry() const { return user_; }
    QLineEdit *passwordEntry() const { return password_; }
    QCheckBox *enableBox() const { return enabled_; }
    QPushButton *syncNowButton() const { return syncNow_; }
    QPushButton *removeButton() const { return remove_; }
    QLabel *statusLine() const { return status_; }

private:
    Account entered() const;
    Dialogs &dialogs_;
    Actions actions_;
    QLineEdit *url_ = nullptr, *user_ = nullptr, *password_ = nullptr;
    QCheckBox *enabled_ = nullptr;
    QPushButton *syncNow_ = nullptr, *remove_ = nullptr;
    QLabel *status_ = nullptr;
};

} // namespace tavi
