#include "formats/AutoWallpaperFile.h"

#include "formats/LineFile.h"

#include <QStringList>

namespace tavi {

AutoWallpaper AutoWallpaperFile::read() const
{
    AutoWallpaper state;
    const QStringList lines = readLineFile(path_).value_or(QStringList());
    // Only an explicit 0 switches it off: a damaged line must not stop the wallpaper following silently.
    if (!lines.isEmpty())
        state.on = lines[0].trimmed() != QLatin1String("0");
    state.background = lines.value(1);
    state.wallpaper = lines.value(2);
    return state;
}

void AutoWallpaperFile::write(const AutoWallpaper &state) const
{
    writeLineFile(path_, {state.on ? QStringLiteral("1") : QStringLiteral("0"), state.background, state.wallpaper});
}

} // namespace tavi
