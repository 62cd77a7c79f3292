/*
 * Sets the desktop wallpaper by trying ways in turn: first the detected desktop's own settings,
 * then the wallpaper portal, then feh and xwallpaper on X11. Commands run through m_runner and
 * D-Bus calls go through m_bus. Each way returns an Outcome, and set gathers the reasons of the
 * ways that failed into one message. The gsettings, Plasma and xfconf ways read their settings
 * back after writing, so a silent refusal counts as failure. Plasma and hyprpaper get alternating
 * copies of the picture, which set settles once it knows whether any way worked.
 */
#include "desktop/WallpaperSetter.h"

#include "desktop/WallpaperQuoting.h"

#include <QDBusUnixFileDescriptor>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

#include <optional>
#include <utility>

namespace tavi {

namespace {

const QString kXfceChannel = QStringLiteral("xfce4-desktop");

// The tables of these are scanned in order and the first match wins.
struct DesktopName {
    const char *name;
    Desktop desktop;
};

// XDG_CURRENT_DESKTOP entries, compared case-insensitively.
constexpr DesktopName kCurrentDesktops[] = {
    {"gnome", Desktop::Gnome},       {"gnome-classic", Desktop::Gnome}, {"gnome-flashback", Desktop::Gnome},
    {"unity", Desktop::Unity},       {"budgie", Desktop::Budgie},       {"budgie-desktop", Desktop::Budgie},
    {"x-cinnamon", Desktop::Cinnamon}, {"cinnamon", Desktop::Cinnamon}, {"mate", Desktop::Mate},
    {"kde", Desktop::Kde},           {"plasma", Desktop::Kde},          {"xfce", Desktop::Xfce},
    {"lxqt", Desktop::Lxqt},         {"lxde", Desktop::Lxde},           {"sway", Desktop::Sway},
    // Deepin 20 and UOS say "Deepin", Deepin 23's session "DDE".
    {"deepin", Desktop::Deepin},     {"deepin-tablet", Desktop::Deepin}, {"dde", Desktop::Deepin},
    {"ukui", Desktop::Ukui},         {"hyprland", Desktop::Hyprland},
};

// DESKTOP_SESSION names vary by distribution ("plasmawayland", "gnome-xorg",
// "xubuntu"), so they are matched by how they begin.
constexpr DesktopName kSessionPrefixes[] = {
    {"plasma", Desktop::Kde},      {"kde", Desktop::Kde},          {"gnome", Desktop::Gnome},
    {"ubuntu", Desktop::Gnome},    {"unity", Desktop::Unity},      {"budgie", Desktop::Budgie},
    {"cinnamon", Desktop::Cinnamon}, {"mate", Desktop::Mate},      {"xfce", Desktop::Xfce},
    {"xubuntu", Desktop::Xfce},    {"lxqt", Desktop::Lxqt},        {"lxde", Desktop::Lxde},
    {"sway", Desktop::Sway},       {"deepin", Desktop::Deepin},    {"dde", Desktop::Deepin},
    {"ukui", Desktop::Ukui},       {"hyprland", Desktop::Hyprland},
};

// Deepin's appearance daemon and the display service that names its
// monitors, newest generation first: Deepin 23 renamed both.
struct DeepinServices {
    // D-Bus service and object path of the appearance daemon, which sets each monitor's picture.
    const char *appearance;
    const char *appearancePath;
    // Service and object path whose ListOutputNames gives the monitor names the daemon expects.
    const char *display;
    const char *displayPath;
};
// viaDeepin tries these in order and stops at the first generation that sets every monitor.
constexpr DeepinServices kDeepinGenerations[] = {
    {"org.deepin.dde.Appearance1", "/org/deepin/dde/Appearance1", "org.deepin.dde.Display1", "/org/deepin/dde/Display1"},
    {"com.deepin.daemon.Appearance", "/com/deepin/daemon/Appearance", "com.deepin.daemon.Display", "/com/deepin/daemon/Display"},
};

// The label used in results and failure lines. Unknown gets "desktop settings", the same label
// that the sandbox and unrecognised-desktop failures use.
QString methodName(Desktop desktop)
{
    switch (desktop) {
    case Desktop::Gnome: return QStringLiteral("GNOME (gsettings)");
    case Desktop::Unity: return QStringLiteral("Unity (gsettings)");
    case Desktop::Budgie: return QStringLiteral("Budgie (gsettings)");
    case Desktop::Cinnamon: return QStringLiteral("Cinnamon (gsettings)");
    case Desktop::Mate: return QStringLiteral("MATE (gsettings)");
    case Desktop::Kde: return QStringLiteral("KDE Plasma");
    case Desktop::Xfce: return QStringLiteral("XFCE (xfconf)");
    case Desktop::Lxqt: return QStringLiteral("LXQt (pcmanfm-qt)");
    case Desktop::Lxde: return QStringLiteral("LXDE (pcmanfm)");
    case Desktop::Sway: return QStringLiteral("sway (swaymsg)");
    case Desktop::Deepin: return QStringLiteral("Deepin (Appearance)");
    case Desktop::Ukui: return QStringLiteral("UKUI (gsettings)");
    case Desktop::Hyprland: return QStringLiteral("Hyprland (hyprpaper)");
    case Desktop::Unknown: break;
    }
    return QStringLiteral("desktop settings");
}

QString fileUri(const QString &path)
{
    return QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
}

QString firstLine(const QByteArray &bytes)
{
    // Trimming first skips leading blank lines. The result keeps a tool's error output to one line
    // within a message.
    return QString::fromUtf8(bytes).trimmed().section(QLatin1Char('\n'), 0, 0);
}

// A command's single value, without the line end the tools print after it.
QString printedValue(const QByteArray &out)
{
    QString value = QString::fromUtf8(out);
    // Only one trailing line end is removed and other white space stays, so read-back comparisons
    // are exact.
    if (value.endsWith(QLatin1Char('\n')))
        value.chop(1);
    return value;
}

// Every desktop gets the primary's picture unless a monitor's picture was
// given for its screen's place in the layout.
QString plasmaScript(const QList<MonitorPicture> &pictures)
{
    QStringList screens;
    for (const MonitorPicture &picture : pictures) {
        if (!picture.area.isEmpty())
            screens << QStringLiteral("[%1, %2, %3, %4, %5]")
                           .arg(picture.area.x())
                           .arg(picture.area.y())
                           .arg(picture.area.width())
                           .arg(picture.area.height())
                           .arg(javaScriptString(fileUri(picture.path)));
    }
    // For every desktop the script resets uri to the primary's (the first picture). It replaces
    // uri when the desktop's screen geometry equals an entry exactly, with the last match winning.
    // It then writes the picture and prints "mismatch i" when Plasma reads back anything else. The
    // closing "desktops N" line lets viaPlasma check that at least one desktop was reached.
    return QStringLiteral(
               "var uri = %1;\n"
               "var primary = uri;\n"
               "var screens = [%2];\n"
               "var all = desktops();\n"
               "for (var i = 0; i < all.length; ++i) {\n"
               "    var d = all[i];\n"
               "    uri = primary;\n"
               "    var g = d.screen >= 0 && screens.length > 0 ? screenGeometry(d.screen) : null;\n"
               "    for (var j = 0; g && j < screens.length; ++j) {\n"
               "        var s = screens[j];\n"
               "        if (g.x == s[0] && g.y == s[1] && g.width == s[2] && g.height == s[3])\n"
               "            uri = s[4];\n"
               "    }\n"
               "    d.wallpaperPlugin = \"org.kde.image\";\n"
               "    d.currentConfigGroup = [\"Wallpaper\", \"org.kde.image\", \"General\"];\n"
               "    d.writeConfig(\"Image\", uri);\n"
               "    d.writeConfig(\"FillMode\", 0);\n"
               "    if (String(d.readConfig(\"Image\")) != uri)\n"
               "        print(\"mismatch \" + i + \"\\n\");\n"
               "}\n"
               "print(\"desktops \" + all.length + \"\\n\");\n")
        .arg(javaScriptString(fileUri(pictures.value(0).path)), screens.join(QStringLiteral(", ")));
}

// Plasma and hyprpaper keep showing their cached picture when the file behind
// an unchanged path is rewritten, so they are handed one of two alternating
// copies beside the picture. After each call at most one copy is left: the one
// the desktop shows.
class AlternatingCopies {
public:
    // Example: /x/Mix.bmp with tag plasma names /x/Mix-plasma-a.bmp and /x/Mix-plasma-b.bmp,
    // beside the picture. Without a suffix the names are /x/Mix-plasma-a and /x/Mix-plasma-b.
    AlternatingCopies(const QString &picture, const QString &tag)
    {
        const QFileInfo info(picture);
        const QString stem = info.dir().filePath(info.completeBaseName() + QLatin1Char('-') + tag + QLatin1Char('-'));
        const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
        m_a = stem + QLatin1Char('a') + suffix;
        m_b = stem + QLatin1Char('b') + suffix;
    }

    // Copies picture to the copy not in use; false with why when it cannot.
    bool prepare(const QString &picture, QString *why)
    {
        // The copy in use is the only one present, or the newer of two, and fresh is always the
        // other. When neither exists, nothing is in use and a is filled.
        const QFileInfo a(m_a), b(m_b);
        // Both exist only after an interrupted call; the newer one was handed over last.
        if (a.exists() && (!b.exists() || a.lastModified() >= b.lastModified())) {
            m_inUse = m_a;
            m_fresh = m_b;
        } else {
            m_inUse = b.exists() ? m_b : QString();
            m_fresh = m_a;
        }
        // QFile::copy does not overwrite an existing file, so a leftover fresh copy is removed
        // first.
        QFile::remove(m_fresh);
        QFile source(picture);
        if (!source.copy(m_fresh)) {
            *why = QStringLiteral("cannot copy the picture to %1: %2").arg(m_fresh, source.errorString());
            // An empty fresh name tells settle that no copy was made.
            m_fresh.clear();
            return false;
        }
        return true;
    }

    QString fresh() const { return m_fresh; }

    // After the call: keep the copy the desktop now shows, drop the other.
    void settle(bool freshInUse)
    {
        // Success removes the older copy and failure removes the new one, so the copy the desktop
        // was last handed is kept. With nothing in use before, success leaves just the fresh copy.
        if (m_fresh.isEmpty())
            return;
        if (freshInUse && !m_inUse.isEmpty())
            QFile::remove(m_inUse);
        else if (!freshInUse)
            QFile::remove(m_fresh);
    }

private:
    QString m_a, m_b, m_inUse, m_fresh;
};

} // namespace

Desktop detectDesktop(const DesktopEnvironment &env)
{
    // Entries are lower-cased and checked left to right: "ubuntu:GNOME" gives Gnome, since ubuntu
    // is not in the table.
    const QStringList current = env.value("XDG_CURRENT_DESKTOP").toLower().split(QLatin1Char(':'), Qt::SkipEmptyParts);
    for (const QString &entry : current) {
        for (const DesktopName &known : kCurrentDesktops) {
            if (entry.trimmed() == QLatin1String(known.name))
                return known.desktop;
        }
    }
    // Some display managers give the session file's path.
    const QString session = env.value("DESKTOP_SESSION").toLower().section(QLatin1Char('/'), -1);
    // Only the last path part is compared: /usr/share/xsessions/plasmawayland gives plasmawayland,
    // which begins with plasma. An empty session matches nothing.
    for (const DesktopName &known : kSessionPrefixes) {
        if (!session.isEmpty() && session.startsWith(QLatin1String(known.name)))
            return known.desktop;
    }
    return Desktop::Unknown;
}

bool inSandbox(const DesktopEnvironment &env)
{
    // Any one sign is enough: a FLATPAK_ID, a /.flatpak-info file, or a SNAP variable.
    return !env.value("FLATPAK_ID").isEmpty() || env.fileExists(QStringLiteral("/.flatpak-info"))
        || !env.value("SNAP").isEmpty();
}

WallpaperSetter::WallpaperSetter(const DesktopEnvironment &env, CommandRunner &runner, DBusCaller &bus)
    : m_env(env), m_runner(runner), m_bus(bus)
{
}

WallpaperResult WallpaperSetter::set(const QString &picture)
{
    // One picture with no monitor name or area, and no spanned picture.
    return set(Wallpapers{{{QString(), picture}}, {}});
}

MonitorLayout WallpaperSetter::monitorLayout() const
{
    if (inSandbox(m_env))
        return MonitorLayout::One; // only the portal, which takes one picture
    // Each means one picture per monitor, Spanned means one picture that the desktop lays across
    // all monitors, and One means a single picture for everything.
    switch (detectDesktop(m_env)) {
    case Desktop::Kde:
    case Desktop::Xfce:
    case Desktop::Sway:
    case Desktop::Deepin:
    case Desktop::Hyprland:
        return MonitorLayout::Each;
    case Desktop::Gnome:
    case Desktop::Unity:
    case Desktop::Budgie:
    case Desktop::Cinnamon:
    case Desktop::Mate:
        return MonitorLayout::Spanned;
    default:
        return MonitorLayout::One;
    }
}

WallpaperResult WallpaperSetter::set(const Wallpapers &wallpapers)
{
    // Failure results carry no method name; the message is the reason.
    if (wallpapers.pictures.isEmpty())
        return {false, {}, QStringLiteral("No picture was given.")};
    QList<MonitorPicture> pictures;
    // Each picture is copied by value to store its absolute path. A missing file stops the whole
    // call before anything is changed.
    for (MonitorPicture picture : wallpapers.pictures) {
        const QFileInfo info(picture.path);
        if (!info.isFile())
            return {false, {}, QStringLiteral("The picture %1 does not exist.").arg(picture.path)};
        picture.path = info.absoluteFilePath();
        pictures << picture;
    }
    const MonitorLayout layout = monitorLayout();
    // A spanned picture is used only where the desktop spans; elsewhere it is ignored and the
    // per-monitor pictures apply.
    const bool spanned = layout == MonitorLayout::Spanned && !wallpapers.spanned.isEmpty();
    if (spanned) {
        const QFileInfo info(wallpapers.spanned);
        if (!info.isFile())
            return {false, {}, QStringLiteral("The picture %1 does not exist.").arg(wallpapers.spanned)};
    }
    // The primary monitor's picture: for the lock screen and every setter of one picture.
    const QString path = pictures.first().path;

    QStringList failures;
    // Records a failed way's reason under its name and passes the result on.
    const auto succeeded = [&](const QString &method, const Outcome &outcome) {
        if (!outcome.ok)
            failures << method + QStringLiteral(": ") + outcome.why;
        return outcome.ok;
    };

    const Desktop desktop = detectDesktop(m_env);
    QList<MonitorPicture> toDesktop;
    if (spanned)
        toDesktop = {{QString(), QFileInfo(wallpapers.spanned).absoluteFilePath()}};
    else if (layout == MonitorLayout::Each) {
        // A monitor without a name cannot be addressed (Plasma goes by its place) and keeps the primary's.
        for (const MonitorPicture &picture : pictures) {
            // The first picture is always kept as the primary. Later ones need a monitor name, or
            // on Plasma an area. Example: [primary, unnamed with area, DP-2] gives primary and
            // DP-2 on XFCE, and all three on Plasma.
            if (toDesktop.isEmpty() || !picture.monitor.isEmpty() || (desktop == Desktop::Kde && !picture.area.isEmpty()))
                toDesktop << picture;
        }
    }
    else
        toDesktop = {{QString(), path}};
    std::vector<AlternatingCopies> copies;
    // One copy pair is made for each picture handed to the desktop. A failed copy is reported, and
    // the desktop then gets the original picture.
    if (desktop == Desktop::Kde || desktop == Desktop::Hyprland) {
        for (MonitorPicture &picture : toDesktop) {
            AlternatingCopies &copy = copies.emplace_back(picture.path, desktop == Desktop::Kde ? QStringLiteral("plasma")
                                                                                                : QStringLiteral("hyprpaper"));
            QString why;
            if (copy.prepare(picture.path, &why))
                picture.path = copy.fresh();
            else
                failures << methodName(desktop) + QStringLiteral(": ") + why + QStringLiteral(" (the picture itself was used)");
        }
    }
    // The setters of one picture get the primary's, as the desktop was handed it.
    const QString handedOver = spanned ? path : toDesktop.first().path;
    // Every exit goes through this. A non-empty method keeps the fresh copies. An empty one
    // removes them and joins the failures into the result's reason. Failures of ways tried before
    // a success are dropped.
    const auto finish = [&](const QString &method) {
        for (AlternatingCopies &copy : copies)
            copy.settle(!method.isEmpty());
        if (!method.isEmpty())
            return WallpaperResult{true, method, {}};
        return WallpaperResult{false, {}, QStringLiteral("No way of setting the wallpaper worked:\n") + failures.join(QLatin1Char('\n'))};
    };

    const bool sandboxed = inSandbox(m_env);
    if (sandboxed) {
        failures << QStringLiteral("desktop settings: not reachable from inside a flatpak or snap sandbox");
    } else if (desktop == Desktop::Unknown) {
        failures << QStringLiteral("desktop settings: desktop not recognised (XDG_CURRENT_DESKTOP \"%1\", DESKTOP_SESSION \"%2\")")
                        .arg(m_env.value("XDG_CURRENT_DESKTOP"), m_env.value("DESKTOP_SESSION"));
    } else if (succeeded(methodName(desktop), desktopMethod(desktop, toDesktop, spanned))) {
        WallpaperResult done = finish(methodName(desktop));
        // The wallpaper result stays a success. reason carries the lock-screen message, which is
        // empty when that also worked.
        if (m_lockScreenToo)
            done.reason = lockScreen(desktop, path);
        return done;
    }

    // Reached inside a sandbox, on an unknown desktop, or when the desktop's own way failed.
    const QString portal = QStringLiteral("portal");
    if (succeeded(portal, viaPortal(handedOver)))
        return finish(portal);
    // Inside a sandbox the X programs below are not tried.
    if (sandboxed)
        return finish({});

    // feh and xwallpaper need an X display, and are skipped in Wayland sessions.
    if (m_env.value("DISPLAY").isEmpty()) {
        failures << QStringLiteral("feh, xwallpaper: no X display (DISPLAY is not set)");
    } else if (!m_env.value("WAYLAND_DISPLAY").isEmpty() || m_env.value("XDG_SESSION_TYPE") == QLatin1String("wayland")) {
        // They would paint the X root window, which no Wayland compositor shows.
        failures << QStringLiteral("feh, xwallpaper: not used in a Wayland session");
    } else {
        const QString feh = QStringLiteral("feh");
        // --no-fehbg keeps feh from writing its ~/.fehbg script.
        if (succeeded(feh, viaProgram(feh, {QStringLiteral("--no-fehbg"), QStringLiteral("--bg-scale"), handedOver})))
            return finish(feh);
        const QString xwallpaper = QStringLiteral("xwallpaper");
        if (succeeded(xwallpaper, viaProgram(xwallpaper, {QStringLiteral("--stretch"), handedOver})))
            return finish(xwallpaper);
    }
    return finish({});
}

WallpaperSetter::Outcome WallpaperSetter::desktopMethod(Desktop desktop, const QList<MonitorPicture> &pictures, bool spanned)
{
    // The settings below hold one picture for all monitors: the first is it.
    const QString path = pictures.value(0).path;
    const QString uri = fileUri(path);
    // A spanned picture is laid across the monitors as they stand, each monitor at its own pixels.
    const QString stretched = spanned ? QStringLiteral("spanned") : QStringLiteral("stretched");
    // GNOME, Cinnamon and MATE store one setting for all monitors. Plasma, XFCE, sway, Deepin and
    // Hyprland get the whole list.
    switch (desktop) {
    case Desktop::Gnome:
    case Desktop::Unity:
    case Desktop::Budgie:
        // Options first, so the new picture never shows with the old placement.
        return viaGSettings("org.gnome.desktop.background", {{"picture-options", stretched},
                                                             {"picture-uri-dark", uri, true},
                                                             {"picture-uri", uri}});
    case Desktop::Cinnamon:
        return viaGSettings("org.cinnamon.desktop.background", {{"picture-options", stretched}, {"picture-uri", uri}});
    case Desktop::Mate:
        // MATE's key holds a plain path, not a URI.
        return viaGSettings("org.mate.background", {{"picture-options", stretched}, {"picture-filename", path}});
    case Desktop::Kde:
        return viaPlasma(pictures);
    case Desktop::Xfce:
        return viaXfconf(pictures);
    case Desktop::Lxqt:
        // pcmanfm-qt and pcmanfm take the path inside the option itself, as one argument, so no
        // quoting is needed.
        return viaProgram(QStringLiteral("pcmanfm-qt"),
                          {QStringLiteral("--set-wallpaper=") + path, QStringLiteral("--wallpaper-mode=stretch")});
    case Desktop::Lxde:
        return viaProgram(QStringLiteral("pcmanfm"),
                          {QStringLiteral("--set-wallpaper=") + path, QStringLiteral("--wallpaper-mode=stretch")});
    case Desktop::Sway:
        return viaSway(pictures);
    case Desktop::Deepin:
        return viaDeepin(pictures);
    case Desktop::Ukui:
        return viaUkui(path);
    case Desktop::Hyprland:
        return viaHyprpaper(pictures);
    case Desktop::Unknown:
        break;
    }
    // Unknown has no way of its own; set never calls this for it.
    return {false, QStringLiteral("desktop not recognised")};
}

WallpaperSetter::Outcome WallpaperSetter::runChecked(const QString &program, const QStringList &arguments, QByteArray *out)
{
    // The joined command is only for messages; the arguments are passed as a list.
    const CommandResult result = m_runner.run(program, arguments);
    const QString command = program + QLatin1Char(' ') + arguments.join(QLatin1Char(' '));
    if (!result.started)
        return {false, QStringLiteral("%1 could not be run: %2").arg(command, firstLine(result.err))};
    // out is filled only on success.
    if (result.exitCode != 0)
        return {false, QStringLiteral("%1 failed (exit code %2): %3").arg(command).arg(result.exitCode).arg(firstLine(result.err))};
    if (out)
        *out = result.out;
    return {true, {}};
}

WallpaperSetter::Outcome WallpaperSetter::viaGSettings(const char *schemaName, const QList<GSettingsKey> &keys)
{
    const QString gsettings = QStringLiteral("gsettings");
    if (!m_runner.isInstalled(gsettings))
        return {false, QStringLiteral("gsettings is not installed")};
    const QString schema = QString::fromLatin1(schemaName);

    // Listing the keys also tells a missing schema apart from a failed write.
    QByteArray listed;
    // The listing must succeed before anything is written. A missing required key then fails the
    // call with nothing changed, while a missing optional one, such as picture-uri-dark, is
    // skipped.
    if (Outcome o = runChecked(gsettings, {QStringLiteral("list-keys"), schema}, &listed); !o.ok)
        return o;
    const QStringList available = QString::fromUtf8(listed).split(QLatin1Char('\n'), Qt::SkipEmptyParts);

    QList<GSettingsKey> present;
    for (const GSettingsKey &k : keys) {
        const QString key = QString::fromLatin1(k.key);
        if (available.contains(key))
            present << k;
        else if (!k.optional)
            return {false, QStringLiteral("schema %1 has no key %2").arg(schema, key)};
    }
    // All keys are written, in the caller's order, before any is read.
    for (const GSettingsKey &k : present) {
        if (Outcome o = runChecked(gsettings, {QStringLiteral("set"), schema, QString::fromLatin1(k.key), gvariantString(k.value)}); !o.ok)
            return o;
    }
    for (const GSettingsKey &k : present) {
        const QString key = QString::fromLatin1(k.key);
        QByteArray printed;
        if (Outcome o = runChecked(gsettings, {QStringLiteral("get"), schema, key}, &printed); !o.ok)
            return o;
        // Output that does not parse as one string also counts as a mismatch, since an empty
        // optional never equals a text.
        if (parseGVariantString(printed) != k.value)
            return {false, QStringLiteral("%1 %2 reads back as %3").arg(schema, key, printedValue(printed))};
    }
    return {true, {}};
}

WallpaperSetter::Outcome WallpaperSetter::viaPlasma(const QList<MonitorPicture> &pictures)
{
    const DBusCallResult reply = m_bus.call(QStringLiteral("org.kde.plasmashell"), QStringLiteral("/PlasmaShell"),
                                            QStringLiteral("org.kde.PlasmaShell"), QStringLiteral("evaluateScript"),
                                            {plasmaScript(pictures)});
    if (!reply.ok)
        return {false, reply.error};
    // Plasma returns what the script printed; versions that return nothing
    // cannot be checked.
    const QString printed = reply.values.value(0).toString();
    // Success here is unchecked.
    if (printed.trimmed().isEmpty())
        return {true, {}};
    if (printed.contains(QLatin1String("mismatch")))
        return {false, QStringLiteral("a desktop kept its old picture")};
    const QRegularExpressionMatch count = QRegularExpression(QStringLiteral("desktops (\\d+)")).match(printed);
    // A reply with neither a mismatch nor a desktops line fails, as does one with desktops 0.
    if (!count.hasMatch() || count.captured(1).toInt() == 0)
        return {false, QStringLiteral("Plasma found no desktop to set (%1)").arg(printed.trimmed())};
    return {true, {}};
}

WallpaperSetter::Outcome WallpaperSetter::viaXfconf(const QList<MonitorPicture> &pictures)
{
    const QString query = QStringLiteral("xfconf-query");
    if (!m_runner.isInstalled(query))
        return {false, QStringLiteral("xfconf-query is not installed")};
    const QString channel = QStringLiteral("-c");
    QByteArray listed;
    // -l lists every property name of the channel, one per line.
    if (Outcome o = runChecked(query, {channel, kXfceChannel, QStringLiteral("-l")}, &listed); !o.ok)
        return o;

    // xfdesktop creates one property per monitor and workspace it has shown.
    static const QRegularExpression imageProperty(QStringLiteral("^/backdrop/screen0/monitor[^/]*/workspace[^/]*/last-image$"));
    QStringList images;
    for (const QString &line : QString::fromUtf8(listed).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (imageProperty.match(line.trimmed()).hasMatch())
            images << line.trimmed();
    }
    if (images.isEmpty())
        return {false, QStringLiteral("channel xfce4-desktop has no /backdrop/screen0/monitor*/workspace*/last-image (is xfdesktop running?)")};

    // Example: /backdrop/screen0/monitorHDMI-1/workspace0/last-image has the style property
    // /backdrop/screen0/monitorHDMI-1/workspace0/image-style.
    const auto styleOf = [](QString image) { return image.replace(QLatin1String("/last-image"), QLatin1String("/image-style")); };
    // A monitor's properties carry its name ("monitorHDMI-1"); the others
    // (older xfdesktop's "monitor0") get the primary's picture.
    const auto pictureOf = [&](const QString &image) {
        // Section 3 of that example is monitorHDMI-1, which matches a picture for monitor HDMI-1.
        const QString monitor = image.section(QLatin1Char('/'), 3, 3);
        for (const MonitorPicture &picture : pictures) {
            if (!picture.monitor.isEmpty() && monitor == QLatin1String("monitor") + picture.monitor)
                return picture.path;
        }
        return pictures.value(0).path;
    };
    const QString property = QStringLiteral("-p");
    const QString stretched = QStringLiteral("3");
    for (const QString &image : images) {
        // -n with -t int creates the style property if it is missing. On each pair of properties,
        // the style is set before the image.
        if (Outcome o = runChecked(query, {channel, kXfceChannel, property, styleOf(image), QStringLiteral("-n"),
                                           QStringLiteral("-t"), QStringLiteral("int"), QStringLiteral("-s"), stretched});
            !o.ok)
            return o;
        if (Outcome o = runChecked(query, {channel, kXfceChannel, property, image, QStringLiteral("-s"), pictureOf(image)}); !o.ok)
            return o;
    }
    // Read back after all writes: each image property must hold its picture and each style
    // property the value written.
    for (const QString &image : images) {
        for (const auto &[name, expected] : {std::pair{image, pictureOf(image)}, std::pair{styleOf(image), stretched}}) {
            QByteArray out;
            if (Outcome o = runChecked(query, {channel, kXfceChannel, property, name}, &out); !o.ok)
                return o;
            if (printedValue(out) != expected)
                return {false, QStringLiteral("%1 reads back as %2").arg(name, printedValue(out))};
        }
    }
    return {true, {}};
}

WallpaperSetter::Outcome WallpaperSetter::viaSway(const QList<MonitorPicture> &pictures)
{
    const QString swaymsg = QStringLiteral("swaymsg");
    if (!m_runner.isInstalled(swaymsg))
        return {false, QStringLiteral("not installed")};
    // One swaymsg call per picture. The first failure stops the loop, and outputs set before it
    // keep their new picture.
    for (const MonitorPicture &picture : pictures) {
        const std::optional<QString> file = swayPathArgument(picture.path);
        if (!file)
            return {false, QStringLiteral("sway cannot be given a path with control characters")};
        // sway's own quotes keep a name with blanks one word.
        static const QRegularExpression plainName(QStringLiteral("^[A-Za-z0-9_.:-]*$"));
        // No monitor name means *, every output. Names with other characters are double-quoted,
        // and refused when they hold a quote or backslash.
        QString output = picture.monitor.isEmpty() ? QStringLiteral("*") : picture.monitor;
        if (!plainName.match(output).hasMatch() && output != QLatin1String("*")) {
            if (output.contains(u'"') || output.contains(u'\\'))
                return {false, QStringLiteral("sway cannot be given the output name %1").arg(output)};
            output = QLatin1Char('"') + output + QLatin1Char('"');
        }
        if (Outcome o = runChecked(swaymsg, {QStringLiteral("output"), output, QStringLiteral("bg"), *file, QStringLiteral("stretch")});
            !o.ok)
            return o;
    }
    return {true, {}};
}

WallpaperSetter::Outcome WallpaperSetter::viaProgram(const QString &program, const QStringList &arguments)
{
    if (!m_runner.isInstalled(program))
        return {false, QStringLiteral("not installed")}; // the method name says which program
    return runChecked(program, arguments);
}

WallpaperSetter::Outcome WallpaperSetter::viaDeepin(const QList<MonitorPicture> &pictures)
{
    QStringList failures;
    for (const DeepinServices &services : kDeepinGenerations) {
        const QString appearance = QString::fromLatin1(services.appearance);
        const QString display = QString::fromLatin1(services.display);
        // The daemon sets one monitor at a time, by the display service's name for it.
        const DBusCallResult listed = m_bus.call(display, QString::fromLatin1(services.displayPath), display,
                                                 QStringLiteral("ListOutputNames"), {});
        // Monitor names come from the display service, or from the environment's screens when the
        // service lists none.
        QStringList monitors = listed.ok ? listed.values.value(0).toStringList() : QStringList();
        if (monitors.isEmpty())
            monitors = m_env.screenNames();
        if (monitors.isEmpty()) {
            failures << QStringLiteral("%1: no monitor names (%2)").arg(display, listed.ok ? QStringLiteral("none listed") : listed.error);
            continue;
        }
        const auto setAll = [&]() -> Outcome {
            for (const MonitorPicture &picture : pictures) {
                // A picture without a monitor name goes to every monitor, and one with a name goes
                // only to that monitor. The order of the pictures therefore decides which picture
                // each monitor ends with.
                for (const QString &monitor : picture.monitor.isEmpty() ? monitors : QStringList{picture.monitor}) {
                    // Both generations take a path as well as a URI; a path
                    // reaches them without any decoding of theirs.
                    const DBusCallResult reply = m_bus.call(appearance, QString::fromLatin1(services.appearancePath), appearance,
                                                            QStringLiteral("SetMonitorBackground"), {monitor, picture.path});
                    if (!reply.ok)
                        return {false, QStringLiteral("%1 %2: %3").arg(appearance, monitor, reply.error)};
                }
            }
            return {true, {}};
        };
        const Outcome outcome = setAll();
        // The first generation that sets every monitor wins. Otherwise its reason is kept and the
        // next generation is tried.
        if (outcome.ok)
            return outcome;
        failures << outcome.why;
    }
    return {false, failures.join(QStringLiteral("; "))};
}

WallpaperSetter::Outcome WallpaperSetter::viaUkui(const QString &path)
{
    // UKUI's own schema where it is installed; UKUI 3 (Ubuntu Kylin, Debian)
    // draws its desktop from MATE's, so that one is written too.
    const Outcome ukui = viaGSettings("org.ukui.background", {{"picture-filename", path}});
    // Both schemas are written whatever the first one's result, and either success counts.
    const Outcome mate = viaGSettings("org.mate.background", {{"picture-options", QStringLiteral("stretched")},
                                                              {"picture-filename", path}});
    if (ukui.ok || mate.ok)
        return {true, {}};
    return {false, ukui.why + QStringLiteral("; ") + mate.why};
}

WallpaperSetter::Outcome WallpaperSetter::viaHyprpaper(const QList<MonitorPicture> &pictures)
{
    const QString hyprctl = QStringLiteral("hyprctl");
    if (!m_runner.isInstalled(hyprctl))
        return {false, QStringLiteral("hyprctl is not installed")};
    // hyprpaper splits its arguments at commas and reads # as a comment; no quoting exists.
    static const QRegularExpression unsayable(QStringLiteral("[,#\\x00-\\x1f\\x7f]"));
    for (const MonitorPicture &picture : pictures) {
        // Every picture is checked before any request is sent.
        if (picture.path.contains(unsayable))
            return {false, QStringLiteral("hyprpaper cannot be given a path with a comma, # or control characters")};
    }

    // hyprctl prints hyprpaper's answer, or why it could not ask, on standard output.
    const QString hyprpaper = QStringLiteral("hyprpaper");
    const auto ask = [&](const QStringList &request, bool answersOk) -> Outcome {
        // Runs hyprctl hyprpaper followed by the request. The answer is the first line of standard
        // output followed by standard error.
        const CommandResult result = m_runner.run(hyprctl, QStringList{hyprpaper} + request);
        const QString answer = firstLine(result.out + result.err);
        const QString command = QStringLiteral("hyprctl hyprpaper ") + request.join(QLatin1Char(' '));
        // answersOk demands the literal answer ok; otherwise only the start and the exit code
        // count. When there is no answer, the message shows the exit code.
        if (!result.started || result.exitCode != 0 || (answersOk && answer != QLatin1String("ok")))
            return {false, QStringLiteral("%1: %2").arg(command, answer.isEmpty() ? QStringLiteral("exit code %1").arg(result.exitCode) : answer)};
        return {true, {}};
    };

    // Before 0.8 hyprpaper takes text commands, answers "ok", and shows only
    // pictures it has preloaded; it keeps a path's picture until that path is
    // unloaded. Newer hyprctl knows only "wallpaper" and reports by exit code.
    const Outcome older = ask({QStringLiteral("unload"), pictures.value(0).path}, true);
    // When unloading the first path succeeds, hyprpaper speaks the older protocol, so that path is
    // not unloaded again in the loop.
    if (older.ok) {
        for (const MonitorPicture &picture : pictures) {
            if (picture.path != pictures.value(0).path) {
                if (Outcome o = ask({QStringLiteral("unload"), picture.path}, true); !o.ok)
                    return o;
            }
            if (Outcome o = ask({QStringLiteral("preload"), picture.path}, true); !o.ok)
                return o;
            // The request is monitor,path, so an empty monitor name gives ,path.
            if (Outcome o = ask({QStringLiteral("wallpaper"), picture.monitor + QLatin1Char(',') + picture.path}, true); !o.ok)
                return o;
        }
        return {true, {}};
    }
    for (const MonitorPicture &picture : pictures) {
        // Example: DP-1 with /x/Mix-hyprpaper-b.bmp gives DP-1,/x/Mix-hyprpaper-b.bmp,stretch.
        const QString request = picture.monitor + QLatin1Char(',') + picture.path + QStringLiteral(",stretch");
        // A failure reports both protocols' reasons.
        if (Outcome o = ask({QStringLiteral("wallpaper"), request}, false); !o.ok)
            return {false, older.why + QStringLiteral("; ") + o.why};
    }
    return {true, {}};
}

QString WallpaperSetter::lockScreen(Desktop desktop, const QString &path)
{
    // The returned text is empty on success, so set can store it as the result's reason.
    if (desktop != Desktop::Gnome && desktop != Desktop::Unity && desktop != Desktop::Budgie)
        return QStringLiteral("lock screen: not set, only GNOME's and the portal's can be");
    // picture-options is optional: a schema without it still gets the picture.
    const Outcome o = viaGSettings("org.gnome.desktop.screensaver", {{"picture-options", QStringLiteral("stretched"), true},
                                                                     {"picture-uri", fileUri(path)}});
    return o.ok ? QString() : QStringLiteral("lock screen: ") + o.why;
}

WallpaperSetter::Outcome WallpaperSetter::viaPortal(const QString &path)
{
    // The portal receives an open file descriptor rather than a path.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {false, QStringLiteral("cannot open %1: %2").arg(path, file.errorString())};
    // set-on is "both" when the lock screen is also wanted. show-preview false asks the portal not
    // to show a preview.
    const QVariantMap options{{QStringLiteral("set-on"), m_lockScreenToo ? QStringLiteral("both") : QStringLiteral("background")},
                              {QStringLiteral("show-preview"), false}};
    // The descriptor is duplicated into the message; the file closes on return.
    const PortalResponse answer = m_bus.request(
        QStringLiteral("org.freedesktop.portal.Desktop"), QStringLiteral("/org/freedesktop/portal/desktop"),
        QStringLiteral("org.freedesktop.portal.Wallpaper"), QStringLiteral("SetWallpaperFile"),
        {QString(), QVariant::fromValue(QDBusUnixFileDescriptor(file.handle())), options});
    // No answer means the call itself failed.
    if (!answer.answered)
        return {false, answer.error};
    // 0 is success and 1 is a cancellation; any other response is reported with its number.
    switch (answer.response) {
    case 0: return {true, {}};
    case 1: return {false, QStringLiteral("the request was cancelled")};
    default: return {false, QStringLiteral("the portal ended the request (response %1)").arg(answer.response)};
    }
}

} // namespace tavi
