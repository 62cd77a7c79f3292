#pragma once

#include <QByteArray>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

// Making a finished picture the desktop wallpaper, on whichever Linux desktop
// is running. The desktop's own settings are tried first, then the
// freedesktop portal, then a plain X11 setter.
namespace tavi {

struct WallpaperResult {
    bool ok = false;
    QString method; // which setter did it, e.g. "GNOME (gsettings)", "portal", "feh"
    QString reason; // when !ok: one line per setter tried, saying why it failed
};

// The environment variables and marker files the setter looks at.
class DesktopEnvironment {
public:
    virtual ~DesktopEnvironment() = default;
    // The variable's value; empty when unset.
    virtual QString value(const char *name) const = 0;
    virtual bool fileExists(const QString &path) const = 0;
    // The window system's names for the monitors (QScreen::name()); empty
    // when there is no GUI to ask.
    virtual QStringList screenNames() const { return {}; }
};

struct CommandResult {
    bool started = false; // false: missing, not executable, or killed after the time limit
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Runs programs directly, never through a shell: each argument reaches the
// program exactly as given.
class CommandRunner {
public:
    virtual ~CommandRunner() = default;
    // Whether program is found on PATH.
    virtual bool isInstalled(const QString &program) const = 0;
    virtual CommandResult run(const QString &program, const QStringList &arguments) = 0;
};

struct DBusCallResult {
    bool ok = false;
    QString error; // the D-Bus error name and message when !ok
    QVariantList values;
};

struct PortalResponse {
    bool answered = false; // false: the call failed or no Response came in time
    QString error;
    uint response = 2;     // 0 success, 1 cancelled by the user, 2 otherwise ended
    QVariantMap results;
};

// Method calls on the session bus.
class DBusCaller {
public:
    virtual ~DBusCaller() = default;
    virtual DBusCallResult call(const QString &service, const QString &path, const QString &interface,
                                const QString &method, const QVariantList &arguments) = 0;
    // A portal method answered through org.freedesktop.portal.Request: the
    // last argument is the options map. Returns when Response arrives or the
    // wait gives up.
    virtual PortalResponse request(const QString &service, const QString &path, const QString &interface,
                                   const QString &method, const QVariantList &arguments) = 0;
};

// One picture for one monitor; an empty monitor stands for every monitor.
struct MonitorPicture {
    QString monitor; // the window system's name ("DP-1")
    QString path;
    QRect area = {}; // the monitor's place in the desktop's layout, where known
};

// What a desktop does with a picture for each of several monitors.
enum class MonitorLayout {
    Each,    // shows each monitor its own picture
    Spanned, // takes one picture laid across all monitors as they stand
    One,     // shows one picture on every monitor
};

// The pictures for the desktop: one per monitor, the primary's first, and
// for a desktop that spans, the one picture across them all.
struct Wallpapers {
    QList<MonitorPicture> pictures;
    QString spanned;
};

enum class Desktop { Unknown, Gnome, Unity, Budgie, Cinnamon, Mate, Kde, Xfce, Lxqt, Lxde, Sway, Deepin, Ukui, Hyprland };

// XDG_CURRENT_DESKTOP (the first entry this program knows), else DESKTOP_SESSION.
Desktop detectDesktop(const DesktopEnvironment &env);

// Flatpak or snap: only the portal reaches the desktop from there.
bool inSandbox(const DesktopEnvironment &env);

class WallpaperSetter {
public:
    WallpaperSetter(const DesktopEnvironment &env, CommandRunner &runner, DBusCaller &bus);

    // Makes the picture at path (complete before the call) the desktop
    // wallpaper, stretched over the screen.
    WallpaperResult set(const QString &path);
    // Each monitor its own picture where the desktop can show that, the
    // spanned picture where it spans monitors, else the first picture.
    WallpaperResult set(const Wallpapers &wallpapers);

    // What the desktop that runs does with several monitors.
    MonitorLayout monitorLayout() const;

    // Also puts the picture on the lock screen where that can be set (GNOME's
    // settings, the portal). When only that part fails the result is still ok
    // and its reason says so.
    void setLockScreenToo(bool on) { m_lockScreenToo = on; }

    // Whether the desktop still shows the picture at path (as set() handed it
    // over), read from GNOME's, Cinnamon's and MATE's settings, xfconf or
    // Plasma; nothing where it cannot be told (another desktop, a sandbox, a
    // tool that failed). In WallpaperReadBack.cpp.
    std::optional<bool> shows(const QString &path);

private:
    struct Outcome {
        bool ok = false;
        QString why;
    };
    struct GSettingsKey {
        const char *key;
        QString value;
        bool optional = false; // only set when the schema has it
    };

    Outcome desktopMethod(Desktop desktop, const QList<MonitorPicture> &pictures, bool spanned);
    Outcome viaGSettings(const char *schema, const QList<GSettingsKey> &keys);
    Outcome viaPlasma(const QList<MonitorPicture> &pictures);
    Outcome viaXfconf(const QList<MonitorPicture> &pictures);
    Outcome viaSway(const QList<MonitorPicture> &pictures);
    Outcome viaProgram(const QString &program, const QStringList &arguments);
    Outcome viaDeepin(const QList<MonitorPicture> &pictures);
    Outcome viaUkui(const QString &path);
    Outcome viaHyprpaper(const QList<MonitorPicture> &pictures);
    Outcome viaPortal(const QString &path);
    QString lockScreen(Desktop desktop, const QString &path);
    Outcome runChecked(const QString &program, const QStringList &arguments, QByteArray *out = nullptr);

    const DesktopEnvironment &m_env;
    CommandRunner &m_runner;
    DBusCaller &m_bus;
    bool m_lockScreenToo = false;
};

} // namespace tavi
