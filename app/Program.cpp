#include "app/Program.h"

#include "platform/Dialogs.h"
#include "platform/FolderPaths.h"
#include "platform/ProgramFolder.h"
#include "desktop/RefreshAtLogin.h"
#include "desktop/WallpaperQuoting.h"
#include "formats/LineFile.h"
#include "setup/FolderLayout.h"
#include "widgets/Skin.h"

#include <QCoreApplication>
#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QTimer>

#include <chrono>
#include <future>

namespace tavi {
namespace {

// The day's copy of the notes reads the whole database: it waits until the
// window has shown the week and the user has had a moment with it.
constexpr std::chrono::milliseconds kDailyWorkAfterFirstPaint{2000};

// Calls then once, when the first paint of window (or of anything in it) is
// done. Watches the whole program: the window's own paint event may never
// come while its children cover it.
void afterFirstPaint(QWidget *window, std::function<void()> then)
{
    class Watch : public QObject {
    public:
        Watch(QWidget *window, std::function<void()> then) : QObject(window), window_(window), then_(std::move(then))
        {
            qApp->installEventFilter(this);
        }
        bool eventFilter(QObject *receiver, QEvent *event) override
        {
            if (event->type() == QEvent::Paint && receiver->isWidgetType()
                && static_cast<QWidget *>(receiver)->window() == window_ && !done_) {
                done_ = true;
                qApp->removeEventFilter(this);
                // Queued: runs once this paint is on the screen.
                QTimer::singleShot(0, window_, then_);
                deleteLater();
            }
            return false;
        }

    private:
        QWidget *window_;
        std::function<void()> then_;
        bool done_ = false;
    };
    new Watch(window, std::move(then));
}

} // namespace

Program::Program(const QString &programFolder, const Clock &clock, const Screen &screen, Dialogs &dialogs,
                 std::function<void()> endProgram, Folder kind)
    : folder_(programFolder), clock_(clock), screen_(screen), dialogs_(dialogs), endProgram_(std::move(endProgram)),
      kind_(kind)
{
}

Program::~Program() = default;

// For people coming from the Windows version: their notes are in an Access
// file that the companion tool brings over. Empty when there is none.
QString Program::legacyImportHint() const
{
    const QString legacy = FolderPaths(folder_).legacyNotes();
    if (!QFileInfo::exists(legacy))
        return {};
    return QCoreApplication::translate("tavi", "找到旧版的笔记 %1，可用此命令导入：%2 import-mdb --folder %3 %1")
        .arg(shellWord(legacy), shellWord(executableFolder() + QStringLiteral("tavi-cli")), shellWord(folder_));
}

bool Program::start()
{
    // Drawn on a second core meanwhile.
    auto facePictures = std::async(std::launch::async, &FacePictures::draw, skinScale()).share();
    // Folders and files from before the program made them for the user alone.
    keepToUser(folder_);
    if (kind_ == Folder::PerUser) {
        try {
            layOutProgramFolder(folder_);
        } catch (const std::exception &error) {
            dialogs_.showMessage(nullptr, QCoreApplication::translate("tavi", "无法建立数据文件夹 %1：%2")
                                              .arg(QDir::toNativeSeparators(folder_), QString::fromUtf8(error.what())));
            exitCode_ = 1;
            return false;
        }
    }
    const FolderPaths paths(folder_);
    removeStrayTemporaries({paths.data(), paths.pictures()}); // what a kill cut short
    // Every edit is stored at once: a database that can only be read would drop them all without a word.
    // The folder's lock is held already (one running program per folder).
    try {
        // The writer's daily copy and checks wait until the window is painted (allowDailyWork below).
        store_ = std::make_unique<NotesStore>(NotesPaths::of(folder_), clock_, NotesStore::Access::LockHeld,
                                              NotesWriter::DailyWork::WhenAllowed);
    } catch (const DatabaseError &) {
        const QString hint = legacyImportHint();
        dialogs_.showMessage(nullptr, QCoreApplication::translate("tavi", "配置文件加载失败，请重试！") + (hint.isEmpty() ? hint : u'\n' + hint));
        exitCode_ = 1;
        return false;
    }
    mainWindow_ = std::make_unique<MainWindow>(
        MainWindowServices{folder_, *store_, clock_, screen_, dialogs_, endProgram_, keyring_, facePictures});
    // The desktop's setter is made at the first apply.
    const auto setter = [this]() -> WallpaperSetter & {
        if (!desktop_)
            desktop_ = std::make_unique<Desktop>();
        return desktop_->setter;
    };
    mainWindow_->setDesktopWallpaper({[setter] { return setter().monitorLayout(); },
                                      [setter](const Wallpapers &wallpapers) {
                                          return desktopWallpaperThrough(setter()).set(wallpapers);
                                      }});
    mainWindow_->setWallpaperShown([setter](const QString &path) {
        return setter().shows(path).value_or(true); // where it cannot be told, it is assumed
    });
    mainWindow_->setRefreshAtLogin([](bool on) { setRefreshAtLogin(userRefreshAutostart(SystemEnvironment()), on); });
    mainWindow_->startUp();
    if (mainWindow_->endedDuringStartUp())
        return false;

    // The build lays out an empty notes database, so the old notes are pointed
    // to while this one holds nothing yet; the program goes on meanwhile. (It
    // stops at the first note: a full database costs nothing here.)
    if (const QString hint = legacyImportHint(); !hint.isEmpty()) {
        try {
            if (!store_->holdsNotes())
                dialogs_.showNotice(mainWindow_.get(), hint);
        } catch (const DatabaseError &) {
            // a database that cannot be read here shows its trouble at the first load or save
        }
    }
    afterFirstPaint(mainWindow_.get(), [this] {
        QTimer::singleShot(kDailyWorkAfterFirstPaint, store_.get(), [this] { store_->allowDailyWork(); });
    });
    return true;
}

} // namespace tavi
