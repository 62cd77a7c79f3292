#pragma once

#include "app/MainWindowFace.h"
#include "app/WeekWallpaper.h"
#include "app/WindowChrome.h"
#include "backgrounds/BackgroundList.h"
#include "editing/EditingCommands.h"
#include "editing/WeekPage.h"
#include "formats/SettingsFiles.h"
#include "formats/AutoWallpaperFile.h"
#include "notes/WeekNotes.h"
#include "platform/FolderPaths.h"
#include "wallpaper/ApplyToDesktop.h"
#include "widgets/LabelButton.h"

#include <QDate>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QMenu;
class QPushButton;

namespace tavi {

class ApplyQuestionDialog;
class BackgroundsDialog;
class CaptionButtons;
class Clock;
class Dialogs;
class Keyring;
class SyncController;
class PasswordDialog;
class RichEdit;
class Screen;
class SidePanel;

// The application title: the taskbar text and the caption of its messages.
extern const char16_t *const kApplicationTitle;

// "今天是 2010年6月6日(日)": no leading zeros, ASCII brackets.
QString dateLabelText(const QDate &date);

// What the main window works with, handed in by the program entry (tests
// hand in fakes).
struct MainWindowServices {
    QString programFolder;
    NotesStore &store;
    const Clock &clock;
    const Screen &screen;
    Dialogs &dialogs;
    std::function<void()> endProgram; // asks the program to end
    Keyring *keyring = nullptr;       // where the sync password is kept: the desktop's when null
    std::shared_future<FacePictures> facePictures = {}; // being drawn; none: the window draws them
};

// The main window: the controller between what it shows (MainWindowFace,
// the WeekPage) and the libraries below. The shown week is one WeekKey; it
// owns the windows it opens, each made when first asked for.
class MainWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize kDesignSize = MainWindowFace::kDesignSize;

    explicit MainWindow(const MainWindowServices &services, QWidget *parent = nullptr);
    ~MainWindow() override;

    // The start-up sequence, run once by the program entry before the window
    // is shown: the login, today's month, the settings files, the background
    // list and the week.
    void startUp();
    // True when start-up was refused (the login): the program must end before the user can work.
    bool endedDuringStartUp() const { return refused_; }
    // How the wallpaper is set (the desktop's setter; tests give their own).
    void setWallpaperSetter(SetWallpaper setter) { wallpaper_.setSetter(std::move(setter)); }
    // The same for each monitor (the program's: the desktop's setter and the screen's monitors).
    void setDesktopWallpaper(DesktopWallpaper desktop) { wallpaper_.setDesktop(std::move(desktop)); }
    // Whether the desktop still shows the picture at a path, true where that
    // cannot be told; and the switch of the redraw at login (the desktop's;
    // tests give their own). Without them a redraw assumes the picture is
    // shown, and the switch does nothing.
    void setWallpaperShown(std::function<bool(const QString &path)> shown) { wallpaper_.setShown(std::move(shown)); }
    void setRefreshAtLogin(std::function<void(bool on)> switchTo) { wallpaper_.setRefreshAtLogin(std::move(switchTo)); }
    // The timer of the pause before a redraw (tests drive their own).
    void setRedrawTimer(std::unique_ptr<PauseTimer> timer) { wallpaper_.setTimer(std::move(timer)); }

    // The caption buttons. Close saves the week and the window settings, then
    // ends the program; minimise sends it to the taskbar; maximise toggles
    // between the screen's width and 906 x 540 (where the compositor alone
    // places windows, between its maximised state and the window's own bounds).
    void closeAndSave();
    void minimise();
    void toggleMaximised();
    // "退出程序", and any other close: ends at once, without saving again.
    void exitProgram();
    // The session ends (logging out, SIGTERM, SIGHUP): the week and the
    // window settings are stored, no question asked, and the program ends.
    void endSession();
    // The same without ending: the session manager asks before a logout
    // that may still be cancelled.
    void storeEverything();

    // Week slots and months.
    void switchSlot(int slot);
    void switchMonth(int month);
    // "上一年", "下一年" (step -1, 1) and "今天" in the month menu.
    void switchYear(int step);
    // Any month of any year the notes reach, on the shown slot.
    void showMonth(int year, int month);
    void showToday();
    // "查找…" and Ctrl+F: the search window; the day chosen is shown, its match selected.
    void openSearch();
    void openMonthMenu();
    void openOptionsMenu();
    // "帮助说明": the program's help page beside the window.
    void showHelp();
    // Runs a command as the window's own handlers do: what it throws goes to the error report.
    void runReported(const std::function<void()> &command);
    // "内容导出": the shown week into a text file.
    void exportWeek();
    // "登陆密码": the password settings window.
    void openPasswordSettings();
    // "历史版本…": the shown week's earlier states; the one chosen is put back.
    void openHistory();
    // "添加桌面背景": the background selection window, then the list again.
    void openBackgrounds();
    // "应用到桌面": after the question (unless switched off), the shown week
    // becomes the wallpaper on the next background of the list.
    void applyToDesktop();
    // "自动更新壁纸": once the week has been applied, the wallpaper is drawn
    // again on the same background when edits pause (WallpaperFollower), and
    // at login; kept in Data/AutoWallpaper.ini.
    void setAutoWallpaper(bool on) { wallpaper_.setOn(on); }
    const AutoWallpaper &autoWallpaper() const { return wallpaper_.state(); }
    bool redrawWaiting() const { return wallpaper_.redrawWaiting(); }

    // The six day boxes' plain texts, Monday first.
    WeekTexts weekTexts() const { return face_.weekPage->texts(); }

    // What tests and the other parts of the program look at.
    const std::optional<WeekKey> &shownWeek() const { return shown_; }
    int currentSlot() const { return shown_ ? shown_->slot() : 1; }
    QString selectedYearMonth() const { return shown_ ? shown_->yearMonth() : QString(); }
    bool hasBeenShown() const { return everShown_; }
    bool asksBeforeApply() const { return applyQuestionSetting_.asks(); }
    const BackgroundList &backgrounds() const { return backgrounds_; }
    // Reads the background list file again (see BackgroundList::load).
    void loadBackgroundList(bool changed);
    const ChromePictures &captionPictures() const;
    QWidget *captionPicture(const char *name) const;
    QLabel *background() const { return face_.background; }
    SidePanel *sidePanel() const { return face_.sidePanel; }
    const std::array<RichEdit *, kDayBoxCount> &dayBoxes() const { return face_.weekPage->boxes(); }
    QPushButton *weekButton(int slot) const { return face_.weekButtons[slot - 1]; }
    LabelButton *monthLabel() const { return face_.monthLabel; }
    QMenu *monthMenu();
    QLabel *dateLabel() const { return face_.dateLabel; }
    WeekPage *weekPage() const { return face_.weekPage; }
    RichEdit *memoBox() const { return face_.memoBox; }
    QMenu *optionsMenu();
    SyncController &sync() { return *sync_; }
    LabelButton *optionsButton() const { return face_.optionsLabel; }
    QMenu *dayBoxMenu() const { return dayBoxMenu_; }
    EditingCommands &editing() { return *editing_; }
    QPushButton *tickButton() const { return face_.tickButton; }
    QPushButton *crossButton() const { return face_.crossButton; }
    QPushButton *clearButton() const { return face_.clearButton; }
    LabelButton *dateButton() const { return face_.dateButton; }
    LabelButton *colourButton() const { return face_.colourButton; }
    LabelButton *addBackgroundButton() const { return face_.addBackgroundButton; }
    LabelButton *applyButton() const { return face_.applyButton; }
    // The windows it opens, made on first use.
    BackgroundsDialog &backgroundsDialog();
    ApplyQuestionDialog &applyQuestion();
    PasswordDialog &passwordDialog();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void connectFace();
    // A handler that reports any error it does not catch itself.
    std::function<void()> reported(std::function<void()> handler);

    // The login gate: asks for the password when one is set; a refusal ends the program.
    void checkLogin(QStringList &failures);
    void saveWindowSettings();
    // Shows week: the slot's button, the month label, the panel's calendar and the notes.
    void showWeek(const WeekKey &week);
    void showPanelPage();
    // The shown week into the day boxes, and the boxes into the notes.
    void loadShownWeek();
    void saveWeek(SaveReason reason = SaveReason::Edit);
    void dayBoxChanged();
    // Whether the shown week may be left: it is stored, or the user lets its
    // unsaved edits go. mayLeaveShownWeek tries one more save first.
    bool unsavedMayGo(const QString &question);
    bool mayLeaveShownWeek(const QString &question);

    MainWindowServices services_;
    FolderPaths paths_;
    WeekNotes weekNotes_;
    MainWindowFace face_;
    CaptionButtons *caption_ = nullptr;
    std::unique_ptr<EditingCommands> editing_;
    WeekWallpaper wallpaper_;

    std::optional<WeekKey> shown_;
    bool everShown_ = false;
    ApplyQuestionSetting applyQuestionSetting_{paths_.applyQuestion()};
    BackgroundList backgrounds_;
    bool ending_ = false;
    bool refused_ = false;
    bool backupFailureShown_ = false;
    // The bounds the close path remembers (FormSize.ini lines 2 to 5).
    QRect windowBounds_;

    std::unique_ptr<BackgroundsDialog> backgroundsDialog_;
    std::unique_ptr<ApplyQuestionDialog> applyQuestion_;
    std::unique_ptr<PasswordDialog> passwordDialog_;
    QMenu *monthMenu_ = nullptr;
    QMenu *optionsMenu_ = nullptr;
    QMenu *dayBoxMenu_ = nullptr;
    SyncController *sync_ = nullptr;
};

} // namespace tavi
