// The pictures: converting and blending them as the program does, the
// week's content picture, the default background, and the wallpaper.
#include "backgrounds/BackgroundList.h"
#include "backgrounds/DefaultBackground.h"
#include "desktop/WallpaperSetter.h"
#include "desktop/WallpaperSystem.h"
#include "formats/AutoWallpaperFile.h"
#include "formats/LineFile.h"
#include "formats/SettingsFiles.h"
#include "pictures/Blend.h"
#include "pictures/BmpReader.h"
#include "pictures/PictureConversion.h"
#include "platform/FolderPaths.h"
#include "platform/Language.h"
#include "platform/ProgramFolder.h"
#include "tools/Commands.h"
#include "wallpaper/ApplyToDesktop.h"
#include "wallpaper/WeekPicture.h"

#include <QFile>

namespace tavi::cli {

namespace {

int toBmp(Args raw)
{
    const QString path = *Arguments(raw, {}, oneFile()).text("FILE");
    const QString bmp = convertToBmp(path);
    if (bmp.isEmpty()) {
        printErr(QStringLiteral("%1: not a BMP, JPEG or GIF file name").arg(path));
        return 1;
    }
    writeOut(bmp.toUtf8() + '\n');
    return 0;
}

int loadBmp(Args raw)
{
    const Arguments args(raw, {}, {"IN and OUT", {text("IN"), text("OUT")}});
    Bitmap picture = readBmp(*args.text("IN"));
    picture.convertTo32();
    writeBmp(*args.text("OUT"), picture);
    return 0;
}

int blendPictures(Args raw)
{
    const Arguments args(raw, {number("shift"), number("weight")},
                         {"CONTENT, BACKGROUND and OUT", {text("CONTENT"), text("BACKGROUND"), text("OUT")}});
    Bitmap content = readBmp(*args.text("CONTENT"));
    Bitmap background = readBmp(*args.text("BACKGROUND"));
    Bitmap &mixed = blend(content, background, args.number("shift").value_or(30), args.number("weight").value_or(50));
    mixed.convertTo32(); // two 24-bit pictures blend in 24 bits; this command promises 32
    writeBmp(*args.text("OUT"), mixed);
    return 0;
}

int contentPicture(Args raw)
{
    const Arguments args(raw, {}, {"DIR and OUT", {text("DIR"), text("OUT")}});
    WeekTexts week;
    for (int day = 0; day < kDayBoxCount; ++day) {
        QFile file(*args.text("DIR") + QStringLiteral("/%1.txt").arg(day + 1));
        if (file.exists() && !file.open(QIODevice::ReadOnly))
            throw FileError(QStringLiteral("cannot read %1: %2").arg(file.fileName(), file.errorString()).toStdString());
        week[day] = file.isOpen() ? QString::fromUtf8(file.readAll()) : QString();
    }
    writeBmp(*args.text("OUT"), drawWeekPicture(week));
    return 0;
}

// The week the program would show at start: slot and month from the window
// settings, today's month and slot A when there are none. With --refresh (the
// login's autostart entry) it is laid on the background of the last apply,
// and only while "自动更新壁纸" is on and the desktop still shows that picture.
int applyWeek(Args raw)
{
    const Arguments args(raw, {text("folder"), flag("refresh"), monitors("screens")});
    // The wallpaper's weekday headings in the user's language, as the program draws them.
    useUserLanguage(QLocale::system(), programFilesFolder());
    const QString folder = folderOf(args);
    const FolderLock lock = lockFolder(folder); // the pictures and the list are written
    const FolderPaths paths(folder);
    const AutoWallpaperFile followFile(paths.autoWallpaper());
    AutoWallpaper follow = followFile.read();
    const bool refresh = args.has("refresh");
    const auto nothingToDo = [](const char *why) {
        writeOut(QByteArray("nothing redrawn: ") + why + '\n');
        return 0;
    };
    if (refresh && !follow.on)
        return nothingToDo("\"自动更新壁纸\" is off");
    if (refresh && !follow.applied())
        return nothingToDo("the week has never been applied to the desktop");

    const std::optional<QStringList> settings = readLineFile(paths.windowSettings());
    const WindowSettings shown = parseWindowSettings(settings.value_or(QStringList()), QRect(0, 0, 1920, 1080));
    const QDate today = systemClock().today();
    const std::optional<WeekKey> key =
        WeekKey::of(today.year(), shown.month ? shown.month->toInt() : today.month(), shown.slot);
    const WeekNote week = NotesStore(NotesPaths::of(folder), systemClock(), NotesStore::Access::Read)
                              .load(key.value_or(*WeekKey::of(today.year(), today.month(), 1)));

    SystemEnvironment environment;
    ProcessRunner runner;
    SessionDBus bus;
    WallpaperSetter setter(environment, runner, bus);
    // A wallpaper the user has chosen since is theirs; where the desktop cannot say, it is still ours.
    if (refresh && !setter.shows(follow.wallpaper).value_or(true))
        return nothingToDo("the desktop shows another picture");
    try {
        // Without a display of its own the monitors are known only when given.
        const Monitors screens = args.monitors("screens").value_or(Monitors());
        ApplyResult result;
        if (refresh) {
            result = redrawWeekOnDesktop(plainTexts(week), follow.background, paths.picturesSlash(), screens,
                                         desktopWallpaperThrough(setter));
        } else {
            BackgroundList backgrounds;
            backgrounds.load(paths.backgroundList(), false);
            const QString background = backgrounds.entries.value(backgrounds.index);
            result = applyWeekToDesktop(plainTexts(week), backgrounds, paths.picturesSlash(), screens,
                                        desktopWallpaperThrough(setter));
            follow.background = background;
            follow.wallpaper = result.wallpaper;
            followFile.write(follow);
        }
        writeOut(QStringLiteral("wallpaper set by %1: %2 (background %3)\n")
                     .arg(result.method, result.wallpaper, result.background)
                     .toUtf8());
        return 0;
    } catch (const WallpaperNotSet &error) {
        printErr(QStringLiteral("no way to set the wallpaper worked (%1); the picture is %2")
                     .arg(QString::fromUtf8(error.what()), error.picturePath));
        return 1;
    }
}

int defaultBackground(Args raw)
{
    writeBmp(*Arguments(raw, {}, oneFile()).text("FILE"), makeDefaultBackground());
    return 0;
}

const Command kCommands[] = {
    {"to-bmp", "to-bmp FILE", "convert a JPEG or GIF to the BMP beside it (as adding a background does); print its path",
     toBmp},
    {"load-bmp", "load-bmp IN OUT", "read a BMP file and write it again as a 32-bit BMP", loadBmp},
    {"blend", "blend CONTENT BACKGROUND OUT [--shift 30] [--weight 50]",
     "lay CONTENT over BACKGROUND as the wallpaper is made; write a 32-bit BMP", blendPictures},
    {"content-picture", "content-picture DIR OUT",
     "draw DIR/1.txt .. DIR/6.txt (UTF-8, missing files empty) as the week's content picture", contentPicture},
    {"apply", "apply [--folder DIR] [--refresh] [--screens [NAME:]WxH[@SCALE][+X+Y],...]",
     "make the week the program would show the desktop wallpaper, without asking (for login scripts); --refresh lays it "
     "on the background of the last apply, only while 自动更新壁纸 is on; with --screens, one picture per monitor "
     "(the first primary), else one the background's size",
     applyWeek},
    {"default-background", "default-background FILE", "write the program's default background picture (A1.bmp)",
     defaultBackground},
};

} // namespace

std::span<const Command> pictureCommands() { return kCommands; }

} // namespace tavi::cli
