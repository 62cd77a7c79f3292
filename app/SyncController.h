#pragma once

#include "sync/SyncAccountFile.h"
#include "sync/SyncEngine.h"

#include <QObject>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <memory>

class QLabel;
class QThread;
class QWidget;

namespace tavi {

class Clock;
class Dialogs;
class Keyring;
class NotesStore;
class SyncDialog;

// When the program syncs, and what it tells: a round on a thread of its own
// at the start, 5 s after saves pause, every 5 minutes and before the close
// (waited for at most 2 s); one status line (the last round's end and
// result) in the sync window and, for a failure, beside the options label;
// a refused password opens the sync window once a run. Never a dialog per round.
class SyncController : public QObject {
    Q_OBJECT
public:
    // keyring: the desktop's when null.
    SyncController(const QString &programFolder, NotesStore &store, const Clock &clock, Dialogs &dialogs,
                   Keyring *keyring, QWidget *window, QWidget *optionsLabel);
    ~SyncController() override;

    void start();
    // "选项 → 同步…".
    void openWindow();
    void syncNow();
    // A last round before the program ends, waited for at most most.
    void finishBeforeClose(std::chrono::milliseconds most = std::chrono::seconds(2));
    // Waits for a round under way (tests).
    void waitForRound();
    QString statusText() const;
    bool roundRunning() const { return round_ != nullptr; }

    void setDelays(std::chrono::milliseconds afterSaves, std::chrono::milliseconds every);

signals:
    void roundEnded(bool ok);

private:
    struct Outcome {
        bool ok = false;
        bool refused = false;
        QString text;
    };
    void startRound();
    void takeOutcome();
    void showStatus();
    void showProgress(int sent, int total);
    SyncDialog &dialog();

    QString folder_;
    NotesStore &store_;
    const Clock &clock_;
    Dialogs &dialogs_;
    std::unique_ptr<Keyring> ownKeyring_;
    Keyring &keyring_;
    SyncAccountFile account_;
    QWidget *window_;
    QWidget *optionsLabel_;
    QLabel *failureLabel_ = nullptr; // made at the first failure
    std::unique_ptr<SyncDialog> dialog_;
    QTimer afterSaves_, every_;
    QThread *round_ = nullptr;
    std::atomic<bool> cancel_{false};
    std::shared_ptr<Outcome> outcome_;
    bool again_ = false;
    bool starting_ = false;
    bool askedAgain_ = false;
    bool closing_ = false;
};

} // namespace tavi
