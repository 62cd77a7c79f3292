/*
 * The constructor builds everything the window shows and works with: the face, the note store
 * wrapper, the wallpaper helper, the caption buttons, the editing commands, the sync controller
 * and the day box menu. The program entry then calls `startUp` once, which runs the login, reads
 * the settings and shows the first week. Almost every user handler is wrapped by `reported`, so an
 * exception becomes an error message instead of ending the program. Every move to another week
 * goes through `showWeek`: it sets `shown_`, updates the slot buttons, month label and side panel,
 * and loads the notes. Leaving a week first tries to store it and asks the user only when that
 * fails. Each ending path sets `ending_` before calling `endProgram`, and `closeEvent` accepts the
 * close only when `ending_` is set.
 */
#include "app/MainWindow.h"

#include "app/CaptionButtons.h"
#include "app/KeyboardCommands.h"
#include "app/MainWindowMenus.h"
#include "app/ProgramPages.h"
#include "app/SidePanel.h"
#include "app/StartUpSettings.h"
#include "app/SyncController.h"
#include "dialogs/ApplyQuestionDialog.h"
#include "dialogs/BackgroundsDialog.h"
#include "dialogs/HistoryDialog.h"
#include "dialogs/LoginDialog.h"
#include "dialogs/PasswordDialog.h"
#include "dialogs/SearchDialog.h"
#include "editing/Export.h"
#include "formats/SettingsFiles.h"
#include "login/PasswordFile.h"
#include "notes/WeekDayName.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Screen.h"
#include "widgets/EventHook.h"
#include "widgets/LabelButton.h"
#include "widgets/RichEdit.h"
#include "widgets/Skin.h"

#include <QCoreApplication>
#include <QCloseEvent>
#include <QIcon>
#include <QTimer>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTextCursor>

namespace tavi {
namespace {

// Asked when they are needed: the user's language is known by then.
QString closeQuestion() { return QCoreApplication::translate("tavi", "本周内容未能保存，退出后将会丢失。\n仍要退出吗？"); }
// Translated on each call, so the text follows the language in use at that moment.
QString switchQuestion() { return QCoreApplication::translate("tavi", "本周内容未能保存，切换后将会丢失。\n仍要切换吗？"); }

} // namespace

const char16_t *const kApplicationTitle = u"Tavi周记事本";

QString dateLabelText(const QDate &date)
{
    // The numbers are given as plain integers, so no zero padding is added. `weekdayShortName`
    // takes Qt's day numbers, 1 for Monday to 7 for Sunday.
    return QCoreApplication::translate("tavi", "今天是 %1年%2月%3日(%4)")
        .arg(date.year())
        .arg(date.month())
        .arg(date.day())
        .arg(weekdayShortName(date.dayOfWeek()));
}

// Members are built in declaration order, so `paths_` exists before `wallpaper_` takes it. The
// wallpaper's lambdas capture `this` and only run later, once the window is fully built.
MainWindow::MainWindow(const MainWindowServices &services, QWidget *parent)
    : QWidget(parent), services_(services), paths_(services.programFolder), weekNotes_(services.store), face_(this, services.facePictures),
      wallpaper_(paths_, services.clock, services.dialogs, this, [this] { return weekTexts(); },
                 [this] { return services_.screen.monitors(); },
                 [this](std::function<void()> redraw) { runReportingErrors(services_.dialogs, this, redraw); })
{
    setWindowTitle(QCoreApplication::translate("tavi", "Tavi桌面记事"));
    // Without the system frame, the window draws its own close, minimise and maximise pictures
    // through `CaptionButtons`.
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    // `CaptionButtons` adds each of its pictures, with its design place, to `face_.rightAnchored`,
    // which `face_.arrange` uses on every resize.
    caption_ = new CaptionButtons(this,
                                  {reported([this] { closeAndSave(); }), reported([this] { minimise(); }),
                                   reported([this] { toggleMaximised(); })},
                                  face_.rightAnchored);
    weekNotes_.saveFailed = [this](const QString &reason) {
        services_.dialogs.showError(this, QCoreApplication::translate("tavi", "本周内容未能保存：") + reason);
    };
    weekNotes_.loadFailed = [this](const QString &reason) {
        services_.dialogs.showError(this, QCoreApplication::translate("tavi", "本周内容未能读取：") + reason);
    };
    connect(&services_.store, &NotesStore::backupFailed, this, [this](const QString &reason) {
        // `std::exchange` returns the old flag and sets it to true. As a result, only the first
        // backup failure in the window's life is shown; later ones are dropped.
        if (!std::exchange(backupFailureShown_, true))
            services_.dialogs.showError(this, reason);
    });
    // Clearing the week stores it with `SaveReason::Clear`, then tells the wallpaper helper that
    // the week changed.
    const auto cleared = [this] { saveWeek(SaveReason::Clear); wallpaper_.edited(); };
    // `EditingCommands` works on `face_.weekPage`, so it can only be made once the face exists.
    editing_ = std::make_unique<EditingCommands>(*face_.weekPage, services_.clock, services_.dialogs, cleared);
    connectFace();
    // Sync writes pulled days through the writer; the shown week is loaded again to show them.
    sync_ = new SyncController(paths_.folder(), services_.store, services_.clock, services_.dialogs, services_.keyring, this,
                               face_.optionsLabel);
    connect(&services_.store, &NotesStore::weekChangedBySync, this, [this](const WeekKey &week) {
        // A sync change to any other week is seen when that week is next loaded.
        if (shown_ == week)
            loadShownWeek();
    });
    // `end` holds the earlier `endProgram`, so every later end request (close, exit, session end,
    // login refusal) first lets sync finish.
    services_.endProgram = [this, end = services_.endProgram] { sync_->finishBeforeClose(); end(); };
    dayBoxMenu_ = makeDayBoxMenu(this, *editing_, [this](std::function<void()> action) { return reported(std::move(action)); });
    // The week page and the memo box share this one menu object.
    face_.weekPage->setContextMenu(dayBoxMenu_);
    face_.memoBox->setContextMenu(dayBoxMenu_);
    // This runs last because it looks up the day boxes, buttons, side panel and caption pictures
    // (by object name), and all of these exist by now.
    installKeyboardCommands(*this);
    resize(kDesignSize);
}

MainWindow::~MainWindow() = default;

void MainWindow::connectFace()
{
    // Moving the mouse over the background returns the caption pictures to their background state.
    onEvent(face_.background, QEvent::MouseMove, [this] { caption_->apply(ChromeEvent::MouseOverBackground); });
    for (int slot = 1; slot <= 5; ++slot)
        connect(face_.weekButtons[slot - 1], &QPushButton::clicked, this, reported([this, slot] { switchSlot(slot); }));
    connect(face_.monthLabel, &LabelButton::clicked, this, reported([this] { openMonthMenu(); }));
    connect(face_.optionsLabel, &LabelButton::clicked, this, reported([this] { openOptionsMenu(); }));
    connect(face_.addBackgroundButton, &LabelButton::clicked, this, reported([this] { openBackgrounds(); }));
    connect(face_.applyButton, &LabelButton::clicked, this, reported([this] { applyToDesktop(); }));
    connect(face_.tickButton, &QPushButton::clicked, this, reported([this] { editing_->tick(); }));
    connect(face_.crossButton, &QPushButton::clicked, this, reported([this] { editing_->cross(); }));
    connect(face_.dateButton, &LabelButton::clicked, this, reported([this] { editing_->stampDate(); }));
    connect(face_.colourButton, &LabelButton::clicked, this, reported([this] { editing_->chooseColour(this); }));
    connect(face_.clearButton, &QPushButton::clicked, this, reported([this] { editing_->clearWeek(); }));
    // Every edit in a day box is saved through `dayBoxChanged`.
    connect(face_.weekPage, &WeekPage::edited, this, reported([this] { dayBoxChanged(); }));
}

QMenu *MainWindow::monthMenu()
{
    // Both menus are made on first use and then kept. The options menu's automatic-wallpaper check
    // takes the state it has at that moment.
    if (!monthMenu_) {
        monthMenu_ = makeMonthMenu(this,
                                   {[this](int month) { switchMonth(month); }, [this](int step) { switchYear(step); },
                                    [this] { showToday(); }},
                                   [this](std::function<void()> action) { return reported(std::move(action)); });
    }
    return monthMenu_;
}

QMenu *MainWindow::optionsMenu()
{
    if (!optionsMenu_) {
        optionsMenu_ = makeOptionsMenu(this,
                                       {[this] { exportWeek(); }, [this] { openSearch(); }, [this] { openHistory(); },
                                        [this] { openPasswordSettings(); },
                                        [this](bool on) { setAutoWallpaper(on); }, [this] { showHelp(); },
                                        [this] { giveFeedback(services_.dialogs, this, issuesPage()); },
                                        [this] { exitProgram(); }, [this] { sync_->openWindow(); }},
                                       [this](std::function<void()> action) { return reported(std::move(action)); },
                                       wallpaper_.state().on);
    }
    return optionsMenu_;
}

const ChromePictures &MainWindow::captionPictures() const
{
    return caption_->pictures();
}

QWidget *MainWindow::captionPicture(const char *name) const
{
    // `findChild` searches all descendants by object name, such as "img_close_normal" as set by
    // `CaptionButtons`. It returns null when no widget has that name.
    return findChild<QWidget *>(QLatin1String(name));
}

void MainWindow::minimise()
{
    // The taskbar entry stays, so the window comes back from it at the bounds it had.
    showMinimized();
    // The state table is told of the click after the window is minimised, so the pictures match
    // the new state.
    caption_->apply(ChromeEvent::MiniClicked);
}

void MainWindow::toggleMaximised()
{
    caption_->apply(ChromeEvent::MaxClicked);
    if (!services_.screen.reportsWindowPositions()) {
        // Only the compositor places windows (Wayland): bounds as wide as the
        // screen would keep the window's corner and push its caption off the
        // screen, while the compositor's own maximised state fills the screen.
        isMaximized() ? showNormal() : showMaximized();
        return;
    }
    // `maximiseToggle` works out the new bounds from the current geometry and the screen's.
    // `windowBounds_` is left alone here; the close path derives it through `boundsToKeep`.
    setGeometry(maximiseToggle(geometry(), services_.screen.geometry()));
}

void MainWindow::showHelp()
{
    services_.dialogs.showPage(this, QCoreApplication::translate("tavi", "帮助说明 - Tavi周记事本"), helpPageHtml(services_.programFolder));
}

void MainWindow::runReported(const std::function<void()> &command)
{
    runReportingErrors(services_.dialogs, this, command);
}

std::function<void()> MainWindow::reported(std::function<void()> handler)
{
    // The handler is moved into the returned function. The returned function calls back into this
    // window, so it must run only while the window exists.
    return [this, handler = std::move(handler)] { runReportingErrors(services_.dialogs, this, handler); };
}

void MainWindow::startUp()
{
    // Until the first `showEvent` sets this flag again, `dayBoxChanged` ignores signals and
    // `showWeek` leaves the side panel page alone.
    everShown_ = false;
    QStringList failures;
    checkLogin(failures);

    const QDate today = services_.clock.today();
    face_.dateLabel->setText(dateLabelText(today));
    face_.dateLabel->adjustSize();

    // Settings that cannot be read are collected in `settings.failures` instead of thrown, so the
    // week is still shown.
    StartUpSettings settings = StartUpSettings::read(paths_, services_.screen.geometry(), today.month());
    failures += settings.failures;
    if (settings.memo)
        face_.memoBox->setContentText(*settings.memo);
    applyQuestionSetting_ = settings.applyQuestion;
    wallpaper_.restore(settings.autoWallpaper, settings.autoWallpaperReadable);
    backgrounds_ = settings.backgrounds;
    windowBounds_ = settings.bounds;
    setGeometry(windowBounds_);
    // Without a month in the settings, today's month is shown, on the slot the settings give.
    showWeek(*WeekKey::of(today.year(), settings.month.value_or(today.month()), settings.slot));
    // Sync starts only after a week is shown, so a week changed by sync has a shown week to
    // compare against.
    sync_->start();

    // Settings that could not be read or written are reported once; the week is loaded either way.
    if (!failures.isEmpty())
        services_.dialogs.showError(nullptr, failures.join(u'\n'));
}

void MainWindow::checkLogin(QStringList &failures)
{
    // When no password is set there is no login question. A settings file that cannot be read adds
    // to `failures` instead.
    if (!StartUpSettings::passwordIsSet(paths_, failures))
        return;
    PasswordFile password(paths_.password());
    LoginDialog login(password, services_.dialogs, services_.endProgram, this);
    // Centred on the screen: the main window is not shown yet.
    login.centreOn(services_.screen.geometry());
    if (!login.ask()) {
        // Refused: nothing is saved on the way out.
        refused_ = true;
        ending_ = true;
        close();
        services_.endProgram();
    }
}

void MainWindow::saveWindowSettings()
{
    // Nothing is written while no week has been shown, since the slot and month come from
    // `shown_`.
    if (shown_)
        StartUpSettings::saveWindow(paths_, shown_->slot(), windowBounds_, shown_->month());
}

void MainWindow::showPanelPage()
{
    if (shown_)
        face_.sidePanel->showPage(panelPageHtml(services_.clock.today(), shown_->year(), shown_->month()));
}

void MainWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The panel page waits for the first show; `startUp` resets the flag, so it runs again after a
    // new start-up.
    if (!everShown_) {
        everShown_ = true;
        showPanelPage();
        // The taskbar's picture is drawn after the first paint, which does not need it.
        QTimer::singleShot(0, this, [this] { setWindowIcon(QIcon(programLogo(QSize(64, 64)))); });
    }
}

void MainWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The face lays out every widget, including the right-anchored caption pictures, for the new
    // size.
    face_.arrange(size());
}

void MainWindow::showWeek(const WeekKey &week)
{
    // `shown_` is set first because `showPanelPage` and `loadShownWeek` both read it.
    shown_ = week;
    for (int slot = 1; slot <= 5; ++slot) {
        QPalette pal = face_.weekButtons[slot - 1]->palette();
        // Red marks the shown slot and black marks the other four.
        pal.setColor(QPalette::ButtonText, slot == week.slot() ? QColor(255, 0, 0) : QColor(0, 0, 0));
        face_.weekButtons[slot - 1]->setPalette(pal);
        // What the red letter tells the eye, told to screen readers.
        face_.weekButtons[slot - 1]->setAccessibleDescription(slot == week.slot() ? QCoreApplication::translate("tavi", "正在显示") : QString());
    }
    // Another year than this one is shown with its year: "2025年12月".
    const QString month = QString::number(week.month());
    const bool otherYear = week.year() != services_.clock.today().year();
    // For example, if today is in 2025 and December 2024 is shown, the label reads "2024年12月"; a
    // month of this year reads just "12".
    face_.monthLabel->setText(otherYear ? QCoreApplication::translate("tavi", "%1年%2月").arg(week.year()).arg(month) : month);
    face_.monthLabel->adjustSize();
    if (everShown_)
        showPanelPage();
    loadShownWeek();
}

bool MainWindow::unsavedMayGo(const QString &question)
{
    // After a failed load the boxes hold nothing that could be stored: nothing to lose.
    if (!weekNotes_.shownWeek())
        return true;
    // Because of short-circuit evaluation, the question is asked only when storing fails. A yes
    // means the unsaved edits are let go.
    return weekNotes_.storeAll() || services_.dialogs.askYesNo(this, question);
}

bool MainWindow::mayLeaveShownWeek(const QString &question)
{
    if (!weekNotes_.storeAll())
        saveWeek(); // one more try first
    return unsavedMayGo(question);
}

void MainWindow::switchSlot(int slot)
{
    // The boxes are saved first whatever their state, and only then does `unsavedMayGo` try to
    // store them.
    saveWeek();
    if (unsavedMayGo(switchQuestion()))
        showWeek(shown_->withSlot(slot));
}

void MainWindow::switchMonth(int month)
{
    if (mayLeaveShownWeek(switchQuestion()))
        showWeek(shown_->withMonth(shown_->year(), month));
}

void MainWindow::switchYear(int step)
{
    // For example, step -1 from March 2025 asks for March 2024, keeping the shown slot.
    showMonth(shown_->year() + step, shown_->month());
}

void MainWindow::showMonth(int year, int month)
{
    const std::optional<WeekKey> week = WeekKey::of(year, month, shown_->slot());
    // When `WeekKey::of` finds no such week, nothing changes and no question is asked.
    if (week && mayLeaveShownWeek(switchQuestion()))
        showWeek(*week);
}

void MainWindow::showToday()
{
    const QDate today = services_.clock.today();
    showMonth(today.year(), today.month());
}

void MainWindow::openSearch()
{
    SearchDialog search([this](const QString &term) { return services_.store.search(term); }, services_.dialogs, this);
    const std::optional<SearchHit> hit = search.choose();
    // A hit whose week cannot be made into a `WeekKey` is dropped like a cancelled search.
    const std::optional<WeekKey> week = hit ? WeekKey::of(hit->year, hit->month, hit->slot) : std::nullopt;
    if (!week || !mayLeaveShownWeek(switchQuestion()))
        return;
    showWeek(*week);
    // The day's box, with the match selected.
    RichEdit *box = dayBoxes()[std::size_t(hit->day)];
    QTextCursor cursor(box->document());
    // The matched text is taken from `hit->text` and then found again in the box, ignoring case.
    // For example, with "Buy milk", `at` 4 and `length` 4, "milk" is searched for. When it is not
    // found, the cursor stays at the start and nothing is selected.
    const qsizetype at = box->document()->toRawText().indexOf(hit->text.mid(hit->at, hit->length), 0, Qt::CaseInsensitive);
    if (at >= 0) {
        cursor.setPosition(int(at));
        // The anchor stays at the match start while the position moves to its end, which selects
        // the match.
        cursor.setPosition(int(at + hit->length), QTextCursor::KeepAnchor);
    }
    box->setTextCursor(cursor);
    box->setFocus(Qt::OtherFocusReason);
}

void MainWindow::openMonthMenu()
{
    popUpBelow(face_.monthLabel, monthMenu());
}

void MainWindow::openOptionsMenu()
{
    popUpBelow(face_.optionsLabel, optionsMenu());
}

void MainWindow::exportWeek()
{
    // The boxes' texts are exported as they are shown now, together with the shown slot.
    tavi::exportWeek(weekTexts(), currentSlot(), services_.dialogs, this);
}

BackgroundsDialog &MainWindow::backgroundsDialog()
{
    if (!backgroundsDialog_)
        backgroundsDialog_ = std::make_unique<BackgroundsDialog>(
            services_.programFolder, services_.dialogs,
            [this](const BackgroundList &list) { list.save(paths_.backgroundList()); }, this);
    return *backgroundsDialog_;
}

ApplyQuestionDialog &MainWindow::applyQuestion()
{
    if (!applyQuestion_)
        applyQuestion_ = std::make_unique<ApplyQuestionDialog>(
            services_.dialogs, [this] { applyQuestionSetting_.save(false); }, this);
    return *applyQuestion_;
}

PasswordDialog &MainWindow::passwordDialog()
{
    if (!passwordDialog_)
        passwordDialog_ = std::make_unique<PasswordDialog>(PasswordFile(paths_.password()), services_.dialogs, this);
    return *passwordDialog_;
}

void MainWindow::openHistory()
{
    if (!shown_)
        return;
    HistoryDialog history(services_.store.versions(*shown_), services_.dialogs, this);
    const std::optional<WeekVersion> chosen = history.choose();
    // Putting a version back changes the shown week like a switch does: the
    // boxes are stored first, or the user lets their unsaved edits go.
    if (!chosen || !mayLeaveShownWeek(switchQuestion()))
        return;
    // The restored state is loaded into the boxes, and the wallpaper helper is told of the change
    // as for an edit.
    services_.store.restore(chosen->id); // the state it replaces is kept as a version
    loadShownWeek();
    wallpaper_.edited();
}

void MainWindow::openPasswordSettings()
{
    services_.dialogs.runModal(&passwordDialog());
}

void MainWindow::loadBackgroundList(bool changed)
{
    backgrounds_.load(paths_.backgroundList(), changed);
}

void MainWindow::openBackgrounds()
{
    // The window shows the list file as it is now; one that cannot be read is reported and the window opens all the same.
    runReportingErrors(services_.dialogs, this, [this] { loadBackgroundList(false); });
    backgrounds_.takeEdited(backgroundsDialog().choose(backgrounds_));
}

void MainWindow::applyToDesktop()
{
    // OK with the tick has switched the question off through applyQuestionSetting_ already.
    wallpaper_.apply(backgrounds_, [this] { return !applyQuestionSetting_.asks() || applyQuestion().ask().apply; });
}

void MainWindow::dayBoxChanged()
{
    // Nothing is edited before the window shows; a load fills the boxes with their signals blocked.
    if (everShown_) {
        saveWeek();
        wallpaper_.edited();
    }
}

void MainWindow::loadShownWeek()
{
    // The caller must have set `shown_`, since it is dereferenced without a check.
    face_.weekPage->setWeek(weekNotes_.load(*shown_));
}

void MainWindow::saveWeek(SaveReason reason)
{
    // Without a shown week there is nothing to save the boxes into.
    if (shown_)
        weekNotes_.save(*shown_, face_.weekPage->week(), reason);
}

void MainWindow::closeAndSave()
{
    // A throw anywhere in the close path is reported, and the program keeps running without
    // ending.
    runReportingErrors(services_.dialogs, this, [this] {
        saveWeek();
        if (!unsavedMayGo(closeQuestion()))
            return;
        // `boundsToKeep` chooses between the remembered bounds and the current geometry, depending
        // on whether the screen reports window positions.
        windowBounds_ = boundsToKeep(windowBounds_, geometry(), services_.screen.reportsWindowPositions());
        saveWindowSettings(); // a failure is reported and the program goes on
        ending_ = true;
        services_.endProgram();
    });
}

void MainWindow::storeEverything()
{
    saveWeek();
    weekNotes_.storeAll();
    windowBounds_ = boundsToKeep(windowBounds_, geometry(), services_.screen.reportsWindowPositions());
    // Errors are swallowed because the session is ending and no dialog could be answered.
    try {
        saveWindowSettings();
    } catch (const std::exception &) {
        // nobody is there to be told any more
    }
}

void MainWindow::endSession()
{
    // This guards against a second end, for example a session end after the close path has already
    // begun ending.
    if (ending_)
        return;
    storeEverything();
    ending_ = true;
    services_.endProgram();
}

void MainWindow::exitProgram()
{
    // Edits are stored as they are made; only a week whose saves failed makes this wait.
    if (!mayLeaveShownWeek(closeQuestion()))
        return;
    // `ending_` is set before `endProgram`, so any close that call triggers is accepted by
    // `closeEvent`.
    ending_ = true;
    services_.endProgram();
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // Only the close picture takes the close path; any other close ends the program at once.
    if (!ending_)
        exitProgram();
    if (ending_)
        event->accept();
    else
        event->ignore();
}


} // namespace tavi
