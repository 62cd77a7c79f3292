/*
 * Works out where the user's autostart entry for the login redraw lives, and turns the redraw on
 * or off by removing that entry or writing one that hides the system entry of the same name.
 */
#include "desktop/RefreshAtLogin.h"

#include "desktop/WallpaperSetter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <stdexcept>

namespace tavi {

const char *const kRefreshAutostartName = "io.github.tavi.WeekNotes-refresh.desktop";

QString userRefreshAutostart(const DesktopEnvironment &env)
{
    QString config = env.value("XDG_CONFIG_HOME");
    // An empty or relative XDG_CONFIG_HOME is ignored: with "config" there and HOME /home/u, the
    // result is /home/u/.config/autostart/ followed by the entry name.
    if (!QDir::isAbsolutePath(config))
        config = env.value("HOME") + QStringLiteral("/.config");
    return config + QStringLiteral("/autostart/") + QLatin1String(kRefreshAutostartName);
}

void setRefreshAtLogin(const QString &path, bool on)
{
    // Removing an entry that is already gone is no error; only a failed removal of an existing
    // file throws.
    if (on) {
        QFile entry(path);
        if (entry.exists() && !entry.remove())
            throw std::runtime_error(QCoreApplication::translate("tavi", "无法删除文件 %1：%2").arg(path, entry.errorString()).toStdString());
        return;
    }
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder))
        throw std::runtime_error(QCoreApplication::translate("tavi", "无法创建文件夹 %1").arg(folder).toStdString());
    // QSaveFile writes to a temporary file and replaces path only on commit, so a failed write
    // leaves any earlier entry as it was. The && chain stops at the first step that fails, and
    // errorString reports that step.
    QSaveFile entry(path);
    const bool written = entry.open(QIODevice::WriteOnly)
        && entry.write("[Desktop Entry]\n"
                       "Type=Application\n"
                       "Name=Tavi周记事本 壁纸更新\n"
                       "Exec=tavi-cli apply --refresh\n"
                       "Hidden=true\n") > 0
        && entry.commit();
    if (!written)
        throw std::runtime_error(QCoreApplication::translate("tavi", "无法写入文件 %1：%2").arg(path, entry.errorString()).toStdString());
}

} // namespace tavi
