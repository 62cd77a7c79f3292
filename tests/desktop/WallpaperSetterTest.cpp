/*
 * Tests the wallpaper setter against fakes of the environment, the command runner and D-Bus, so no
 * real desktop is touched. FakeEnvironment supplies variables, existing files and screen names.
 * FakeRunner records every command and emulates gsettings and xfconf-query over in-memory maps, so
 * values the setter writes can be read back. FakeBus records calls and returns configured replies.
 * Both fakes append to one shared journal, so a test can check the order of programs and D-Bus
 * methods together. The fixture makes a picture in a folder whose name holds a blank, both quotes
 * and Chinese characters, and seeds every desktop's settings with an older picture.
 */
#include "desktop/RefreshAtLogin.h"
#include "desktop/WallpaperQuoting.h"
#include "desktop/WallpaperSetter.h"

#include <QDBusUnixFileDescriptor>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QMap>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <functional>

using namespace tavi;

namespace {

// An unset variable is modelled by its absence: QHash::value then returns an empty QString, as the
// niri case relies on for DISPLAY.
class FakeEnvironment : public DesktopEnvironment {
public:
    QHash<QString, QString> vars;
    // The paths fileExists reports as present; the sandbox test adds /.flatpak-info here.
    QSet<QString> files;
    // Returned as the monitor names; the Deepin cases show they are used only when no display
    // service names the outputs.
    QStringList screens;

    QString value(const char *name) const override { return vars.value(QString::fromLatin1(name)); }
    bool fileExists(const QString &path) const override { return files.contains(path); }
    QStringList screenNames() const override { return screens; }
};

// Runs nothing; gsettings and xfconf-query are emulated over a map so that
// what was written can be read back.
class FakeRunner : public CommandRunner {
public:
    // The journal is not owned; the fixture declares its journal before the runner and the bus, so
    // it is built before them and destroyed after them.
    explicit FakeRunner(QStringList *journal) : m_journal(journal) {}

    QSet<QString> installed;
    QList<QStringList> calls; // the program, then its arguments
    // Exit codes for programs that are neither emulated nor answered; a program missing here exits
    // 0, and feh set to 1 makes the setter go on to xwallpaper.
    QHash<QString, int> exitCodes;
    // The key is the program and at most its first two arguments joined by blanks, e.g. "hyprctl
    // hyprpaper unload"; later arguments such as the path are ignored.
    QHash<QString, CommandResult> answers;           // by the program and its first two arguments
    QMap<QString, QMap<QString, QString>> gsettings; // schema -> key -> printed value
    QMap<QString, QString> xfconf;                   // xfce4-desktop property -> value
    // With this set, gsettings set and xfconf-query -s still exit 0 but leave existing values
    // alone, so only the setter's read-back can notice.
    bool keepOldValues = false;                      // writes succeed but change nothing

    bool isInstalled(const QString &program) const override { return installed.contains(program); }

    CommandResult run(const QString &program, const QStringList &args) override
    {
        // Every run is recorded before dispatch, including runs of the emulated programs, so the
        // tests' expected call lists include list-keys and get calls.
        calls << (QStringList{program} + args);
        *m_journal << program;
        // The emulated programs are handled first, so an entry in answers can never override
        // gsettings or xfconf-query.
        if (program == QLatin1String("gsettings"))
            return runGSettings(args);
        if (program == QLatin1String("xfconf-query"))
            return runXfconf(args);
        if (const QString key = (QStringList{program} + args.mid(0, 2)).join(QLatin1Char(' ')); answers.contains(key))
            return answers[key];
        return {true, exitCodes.value(program, 0), {}, {}};
    }

private:
    // Arguments are verb, schema, key, value. A missing schema fails with exit 1 for every verb,
    // which the lock-screen case sees as "No such schema". list-keys prints the keys one per line
    // in QMap's sorted order. set stores the argument exactly as given, already a quoted GVariant
    // literal, so get prints it back the way gsettings would. Any other verb, and set itself, end
    // in an empty success.
    CommandResult runGSettings(const QStringList &args)
    {
        if (!gsettings.contains(args.value(1)))
            return {true, 1, {}, "No such schema “" + args.value(1).toUtf8() + "”\n"};
        QMap<QString, QString> &keys = gsettings[args[1]];
        if (args[0] == QLatin1String("list-keys"))
            return {true, 0, QStringList(keys.keys()).join(QLatin1Char('\n')).toUtf8() + '\n', {}};
        if (args[0] == QLatin1String("set") && !keepOldValues)
            keys[args[2]] = args[3];
        if (args[0] == QLatin1String("get"))
            return {true, 0, keys.value(args[2]).toUtf8() + '\n', {}};
        return {true, 0, {}, {}};
    }

    // -l lists every property; otherwise -p names the property and -s, if present, sets it.
    // Setting a property that does not exist fails unless -n is also given, which is why the
    // setter's image-style writes (never seeded) carry -n while last-image writes do not.
    // keepOldValues keeps existing values but still lets new ones be created. Reading a missing
    // property fails with exit 1.
    CommandResult runXfconf(const QStringList &args)
    {
        if (args.contains(QLatin1String("-l")))
            return {true, 0, QStringList(xfconf.keys()).join(QLatin1Char('\n')).toUtf8() + '\n', {}};
        const QString property = args.value(args.indexOf(QLatin1String("-p")) + 1);
        if (const qsizetype s = args.indexOf(QLatin1String("-s")); s >= 0) {
            if (!xfconf.contains(property) && !args.contains(QLatin1String("-n")))
                return {true, 1, {}, "Property does not exist\n"};
            if (!keepOldValues || !xfconf.contains(property))
                xfconf[property] = args.value(s + 1);
            return {true, 0, {}, {}};
        }
        if (!xfconf.contains(property))
            return {true, 1, {}, "Property does not exist\n"};
        return {true, 0, xfconf[property].toUtf8() + '\n', {}};
    }

    QStringList *m_journal;
};

// call() is the plain D-Bus path (Plasma's script, Deepin's services) and answers by
// "interface.method" from replies, else with plasmaReply. request() is the portal path and also
// finds out which file the descriptor it was handed opens.
class FakeBus : public DBusCaller {
public:
    explicit FakeBus(QStringList *journal) : m_journal(journal) {}

    struct Call {
        QString service, path, interface, method;
        QVariantList arguments;
    };
    QList<Call> calls;
    // Success with the printed text "desktops 1"; the read-back test shows "desktops 0" or a
    // "mismatch" line make the setter count Plasma as failed.
    DBusCallResult plasmaReply{true, {}, {QStringLiteral("desktops 1\n")}};
    QHash<QString, DBusCallResult> replies; // by interface.method; others get plasmaReply
    // Defaults to failure, response 2, with a ServiceUnknown message; that message is the portal
    // line expected in the reason tests. Response 1 is reported as a cancelled request.
    PortalResponse portalReply{false, QStringLiteral("org.freedesktop.DBus.Error.ServiceUnknown: The name is not activatable"), 2, {}};
    // Runs inside the call, while the caller still waits, so a test can see which files exist
    // while the desktop holds the picture.
    std::function<void()> duringCall; // looks at the files while the desktop holds the call
    QString portalFile;               // the file behind the descriptor the portal got

    DBusCallResult call(const QString &service, const QString &path, const QString &interface, const QString &method,
                        const QVariantList &arguments) override
    {
        calls << Call{service, path, interface, method, arguments};
        *m_journal << method;
        if (duringCall)
            duringCall();
        return replies.value(interface + QLatin1Char('.') + method, plasmaReply);
    }

    PortalResponse request(const QString &service, const QString &path, const QString &interface,
                           const QString &method, const QVariantList &arguments) override
    {
        calls << Call{service, path, interface, method, arguments};
        *m_journal << method;
        // Argument 1 carries the picture's descriptor; on Linux the /proc/self/fd/N link names the
        // file it opens, so portalFile shows whether the original or a copy was handed over.
        const int fd = arguments.value(1).value<QDBusUnixFileDescriptor>().fileDescriptor();
        portalFile = QFile::symLinkTarget(QStringLiteral("/proc/self/fd/%1").arg(fd));
        if (duringCall)
            duringCall();
        return portalReply;
    }

private:
    QStringList *m_journal;
};

const QString kGnome = QStringLiteral("org.gnome.desktop.background");
// Two monitors' property prefixes for xfce4-desktop; both are seeded, so the setter must write
// each one it lists.
const QString kBackdrop = QStringLiteral("/backdrop/screen0/monitor0/workspace0/");
const QString kVirtualBackdrop = QStringLiteral("/backdrop/screen0/monitorVirtual1/workspace0/");

// Builds the exact command the setter is expected to run. The value goes through gvariantString as
// the setter quotes it; a null value is left out, so list-keys and get calls have no value
// argument, while an empty but non-null value would still be added.
QStringList gsettingsCall(const char *verb, const QString &schema, const char *key = nullptr, const QString &value = QString())
{
    QStringList call{QStringLiteral("gsettings"), QString::fromLatin1(verb), schema};
    if (key)
        call << QString::fromLatin1(key);
    if (!value.isNull())
        call << gvariantString(value);
    return call;
}

QStringList xfconfCall(const QStringList &rest)
{
    return QStringList{QStringLiteral("xfconf-query"), QStringLiteral("-c"), QStringLiteral("xfce4-desktop")} + rest;
}

// Gives "<missing>" when the file cannot be opened, so a copy that was removed can be told from
// one that is empty.
QString readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QStringLiteral("<missing>");
}

class WallpaperSetterTest : public ::testing::Test {
protected:
    // The picture must exist before any setter runs, since set reports a missing picture; the URI
    // is fully encoded, so the blank, the quotes and the Chinese name appear percent-encoded in
    // it.
    void SetUp() override
    {
        // A blank, both quotes and Chinese: every setter must pass the path through intact.
        const QString folder = dir.filePath(QStringLiteral("壁纸 it's \"q\""));
        ASSERT_TRUE(QDir().mkpath(folder));
        picture = folder + QStringLiteral("/Mix.bmp");
        writePicture("first");
        uri = QUrl::fromLocalFile(picture).toString(QUrl::FullyEncoded);
        prepareDesktops();
    }

    // Every desktop's tools installed, its settings holding an older picture.
    void prepareDesktops()
    {
        // hyprctl, feh and xwallpaper are left out; the tests that need them install them
        // themselves.
        runner.installed = {QStringLiteral("gsettings"), QStringLiteral("xfconf-query"), QStringLiteral("pcmanfm-qt"),
                            QStringLiteral("pcmanfm"), QStringLiteral("swaymsg")};
        // Stored in the quoted form gsettings get prints, so unchanged values read back as this
        // literal.
        const QString old = QStringLiteral("'file:///old.png'");
        // 'zoom' is what the read-back test expects to find when keepOldValues makes the setter's
        // write of picture-options do nothing.
        runner.gsettings[kGnome] = {{QStringLiteral("picture-options"), QStringLiteral("'zoom'")},
                                    {QStringLiteral("picture-uri"), old},
                                    {QStringLiteral("picture-uri-dark"), old}};
        runner.gsettings[QStringLiteral("org.cinnamon.desktop.background")] = {
            {QStringLiteral("picture-options"), QStringLiteral("'zoom'")}, {QStringLiteral("picture-uri"), old}};
        // UKUI's schema has only picture-filename here, so its expected calls set no placement
        // option on it.
        runner.gsettings[QStringLiteral("org.ukui.background")] = {{QStringLiteral("picture-filename"), QStringLiteral("'/old.png'")}};
        runner.gsettings[QStringLiteral("org.mate.background")] = {
            {QStringLiteral("picture-options"), QStringLiteral("'zoom'")}, {QStringLiteral("picture-filename"), QStringLiteral("'/old.png'")}};
        // color-style is seeded only to check later that no setter touches it; image-style is not
        // seeded, so it must be created.
        runner.xfconf = {{kBackdrop + QStringLiteral("last-image"), QStringLiteral("/old.png")},
                         {kBackdrop + QStringLiteral("color-style"), QStringLiteral("0")},
                         {kVirtualBackdrop + QStringLiteral("last-image"), QStringLiteral("/old.png")}};
    }

    // WriteOnly truncates, so each call replaces the picture's content; the file is closed when it
    // goes out of scope.
    void writePicture(const QByteArray &bytes)
    {
        QFile file(picture);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // Only XDG_CURRENT_DESKTOP is changed, so variables a test set earlier, such as FLATPAK_ID or
    // DISPLAY, stay in force.
    WallpaperResult setOn(const char *desktop)
    {
        env.vars[QStringLiteral("XDG_CURRENT_DESKTOP")] = QString::fromLatin1(desktop);
        return setter.set(picture);
    }

    QTemporaryDir dir;
    QString picture, uri;
    QStringList journal; // programs run and D-Bus methods called, in order
    FakeEnvironment env;
    FakeRunner runner{&journal};
    FakeBus bus{&journal};
    // Declared last, so it is built after the environment, runner and bus it is given.
    WallpaperSetter setter{env, runner, bus};
};

// Cases show XDG_CURRENT_DESKTOP decides when it names a known desktop and DESKTOP_SESSION is read
// otherwise: "kde" with session "gnome" gives KDE, an unknown entry like "ubuntu" before "GNOME"
// is passed over, "Budgie:GNOME" gives Budgie, and a session path or a suffix like "-wayland" or
// "-uwsm" is still recognised.
TEST(WallpaperDetection, ReadsTheCurrentDesktopThenTheSession)
{
    struct Case {
        const char *current, *session;
        Desktop expected;
    };
    const Case cases[] = {
        {"GNOME", "", Desktop::Gnome},
        {"ubuntu:GNOME", "ubuntu", Desktop::Gnome},
        {"KDE", "", Desktop::Kde},
        {"XFCE", "", Desktop::Xfce},
        {"X-Cinnamon", "", Desktop::Cinnamon},
        {"MATE", "", Desktop::Mate},
        {"LXQt", "", Desktop::Lxqt},
        {"LXDE", "", Desktop::Lxde},
        {"sway", "", Desktop::Sway},
        {"Budgie:GNOME", "", Desktop::Budgie},
        {"Unity", "", Desktop::Unity},
        {"kde", "gnome", Desktop::Kde},
        {"", "plasmawayland", Desktop::Kde},
        {"", "xfce", Desktop::Xfce},
        {"", "/usr/share/xsessions/mate", Desktop::Mate},
        {"Deepin", "", Desktop::Deepin},
        {"DDE", "", Desktop::Deepin},
        {"", "deepin", Desktop::Deepin},
        {"", "dde-wayland", Desktop::Deepin},
        {"UKUI", "ukui", Desktop::Ukui},
        {"", "ukui-wayland", Desktop::Ukui},
        {"Hyprland", "", Desktop::Hyprland},
        {"", "hyprland-uwsm", Desktop::Hyprland},
        {"niri", "", Desktop::Unknown},
        {"", "", Desktop::Unknown},
    };
    for (const Case &c : cases) {
        // A fresh environment per case, so no variable from an earlier case leaks in.
        FakeEnvironment env;
        env.vars = {{QStringLiteral("XDG_CURRENT_DESKTOP"), QString::fromLatin1(c.current)},
                    {QStringLiteral("DESKTOP_SESSION"), QString::fromLatin1(c.session)}};
        EXPECT_EQ(detectDesktop(env), c.expected) << c.current << " / " << c.session;
    }
}

// Each desktop lists its keys or properties first, then writes the placement before the picture,
// then reads every written value back. GNOME writes picture-uri-dark before picture-uri; UKUI
// writes its own schema and then MATE's; XFCE creates image-style 3 with -n for every monitor
// prefix it listed. None of these touch D-Bus.
TEST_F(WallpaperSetterTest, EachDesktopIsGivenExactlyTheseCommands)
{
    const QString options = QStringLiteral("stretched");
    const QString mate = QStringLiteral("org.mate.background");
    const QString cinnamon = QStringLiteral("org.cinnamon.desktop.background");
    const QString ukui = QStringLiteral("org.ukui.background");
    const QString mode = QStringLiteral("--wallpaper-mode=stretch");
    struct Case {
        const char *desktop;
        QString method;
        QList<QStringList> calls;
    };
    const Case cases[] = {
        {"GNOME", QStringLiteral("GNOME (gsettings)"),
         {gsettingsCall("list-keys", kGnome), gsettingsCall("set", kGnome, "picture-options", options),
          gsettingsCall("set", kGnome, "picture-uri-dark", uri), gsettingsCall("set", kGnome, "picture-uri", uri),
          gsettingsCall("get", kGnome, "picture-options"), gsettingsCall("get", kGnome, "picture-uri-dark"),
          gsettingsCall("get", kGnome, "picture-uri")}},
        {"X-Cinnamon", QStringLiteral("Cinnamon (gsettings)"),
         {gsettingsCall("list-keys", cinnamon), gsettingsCall("set", cinnamon, "picture-options", options),
          gsettingsCall("set", cinnamon, "picture-uri", uri), gsettingsCall("get", cinnamon, "picture-options"),
          gsettingsCall("get", cinnamon, "picture-uri")}},
        {"MATE", QStringLiteral("MATE (gsettings)"),
         {gsettingsCall("list-keys", mate), gsettingsCall("set", mate, "picture-options", options),
          gsettingsCall("set", mate, "picture-filename", picture), gsettingsCall("get", mate, "picture-options"),
          gsettingsCall("get", mate, "picture-filename")}},
        {"XFCE", QStringLiteral("XFCE (xfconf)"),
         {xfconfCall({QStringLiteral("-l")}),
          xfconfCall({"-p", kBackdrop + "image-style", "-n", "-t", "int", "-s", "3"}),
          xfconfCall({"-p", kBackdrop + "last-image", "-s", picture}),
          xfconfCall({"-p", kVirtualBackdrop + "image-style", "-n", "-t", "int", "-s", "3"}),
          xfconfCall({"-p", kVirtualBackdrop + "last-image", "-s", picture}),
          xfconfCall({"-p", kBackdrop + "last-image"}), xfconfCall({"-p", kBackdrop + "image-style"}),
          xfconfCall({"-p", kVirtualBackdrop + "last-image"}), xfconfCall({"-p", kVirtualBackdrop + "image-style"})}},
        {"UKUI", QStringLiteral("UKUI (gsettings)"),
         {gsettingsCall("list-keys", ukui), gsettingsCall("set", ukui, "picture-filename", picture),
          gsettingsCall("get", ukui, "picture-filename"), gsettingsCall("list-keys", mate),
          gsettingsCall("set", mate, "picture-options", options), gsettingsCall("set", mate, "picture-filename", picture),
          gsettingsCall("get", mate, "picture-options"), gsettingsCall("get", mate, "picture-filename")}},
        {"LXQt", QStringLiteral("LXQt (pcmanfm-qt)"), {{"pcmanfm-qt", "--set-wallpaper=" + picture, mode}}},
        {"LXDE", QStringLiteral("LXDE (pcmanfm)"), {{"pcmanfm", "--set-wallpaper=" + picture, mode}}},
        {"sway", QStringLiteral("sway (swaymsg)"), {{"swaymsg", "output", "*", "bg", *swayPathArgument(picture), "stretch"}}},
    };
    for (const Case &c : cases) {
        // The previous case wrote new values; reseeding makes each desktop start from the older
        // picture.
        prepareDesktops();
        runner.calls.clear();
        const WallpaperResult result = setOn(c.desktop);
        EXPECT_TRUE(result.ok) << c.desktop << ": " << result.reason.toStdString();
        EXPECT_EQ(result.method, c.method);
        EXPECT_EQ(runner.calls, c.calls) << c.desktop;
        // bus.calls is never cleared in this test, so this holds for all cases together.
        EXPECT_TRUE(bus.calls.isEmpty()) << c.desktop;
    }
    EXPECT_EQ(runner.xfconf.value(kBackdrop + QStringLiteral("color-style")), QStringLiteral("0"));
}

// "service path interface.method(arguments)": a D-Bus call on one line (a
// descriptor or a map shows as nothing).
QString described(const FakeBus::Call &call)
{
    // QVariant::toString gives an empty string for a descriptor or a map, so the portal call
    // prints as SetWallpaperFile(,,).
    QStringList arguments;
    for (const QVariant &argument : call.arguments)
        arguments << argument.toString();
    return QStringLiteral("%1 %2 %3.%4(%5)").arg(call.service, call.path, call.interface, call.method, arguments.join(QLatin1Char(',')));
}

// Each case is one run: Deepin 23's display service names the outputs and each gets
// SetMonitorBackground; if a service is absent or names none, Qt's screen names are used; if
// neither generation works and there are no screens, only the portal is left.
TEST_F(WallpaperSetterTest, DeepinSetsEveryMonitorTryingDeepin23ThenDeepin20)
{
    const QString v23 = QStringLiteral("org.deepin.dde.Appearance1 /org/deepin/dde/Appearance1 org.deepin.dde.Appearance1.SetMonitorBackground(%1,") + picture + ')';
    const QString v20 = QStringLiteral("com.deepin.daemon.Appearance /com/deepin/daemon/Appearance com.deepin.daemon.Appearance.SetMonitorBackground(%1,") + picture + ')';
    const QString list23 = QStringLiteral("org.deepin.dde.Display1 /org/deepin/dde/Display1 org.deepin.dde.Display1.ListOutputNames()");
    const QString list20 = QStringLiteral("com.deepin.daemon.Display /com/deepin/daemon/Display com.deepin.daemon.Display.ListOutputNames()");
    // A failed call with ServiceUnknown, as when the service is not on the bus.
    const DBusCallResult absent{false, QStringLiteral("org.freedesktop.DBus.Error.ServiceUnknown"), {}};
    // A call that succeeded but returned an empty list of names.
    const DBusCallResult none{true, {}, {QStringList()}};
    struct Case {
        QHash<QString, DBusCallResult> replies;
        QStringList screens;
        QStringList calls;
        bool ok;
    };
    const Case cases[] = {
        {{{"org.deepin.dde.Display1.ListOutputNames", {true, {}, {QStringList{"eDP-1", "HDMI-1"}}}}},
         {"ignored"},
         {list23, v23.arg("eDP-1"), v23.arg("HDMI-1")},
         true},
        // Deepin 20: the new names are unknown; Qt names the screens when a display service does not.
        {{{"org.deepin.dde.Display1.ListOutputNames", absent}, {"org.deepin.dde.Appearance1.SetMonitorBackground", absent},
          {"com.deepin.daemon.Display.ListOutputNames", none}},
         {"VGA-1"},
         {list23, v23.arg("VGA-1"), list20, v20.arg("VGA-1")},
         true},
        {{{"org.deepin.dde.Display1.ListOutputNames", absent}, {"com.deepin.daemon.Display.ListOutputNames", absent}},
         {},
         {list23, list20, QStringLiteral("org.freedesktop.portal.Desktop /org/freedesktop/portal/desktop org.freedesktop.portal.Wallpaper.SetWallpaperFile(,,)")},
         false},
    };
    for (const Case &c : cases) {
        bus.calls.clear();
        bus.replies = c.replies;
        env.screens = c.screens;
        const WallpaperResult result = setOn("Deepin");
        EXPECT_EQ(result.ok, c.ok) << result.reason.toStdString();
        QStringList calls;
        for (const FakeBus::Call &call : bus.calls)
            calls << described(call);
        EXPECT_EQ(calls, c.calls);
    }
    // DDE is also detected as Deepin; replies still hold the last case, so the reason lists both
    // services' failures.
    EXPECT_TRUE(setOn("DDE").reason.contains(QStringLiteral(
        "Deepin (Appearance): org.deepin.dde.Display1: no monitor names (org.freedesktop.DBus.Error.ServiceUnknown); "
        "com.deepin.daemon.Display: no monitor names (org.freedesktop.DBus.Error.ServiceUnknown)\n")));
}

// Older hyprpaper is told unload, preload, then wallpaper with an empty monitor; when unload gets
// "Unknown hyprpaper request", the newer single wallpaper request with ",stretch" is used. A
// preload that exits 0 but prints an error still fails, and a reason joins both attempts with ";
// ".
TEST_F(WallpaperSetterTest, HyprpaperIsToldByItsOlderTextCommandsOrItsNewerWallpaperRequest)
{
    // The copy hyprpaper gets, made next to the picture.
    const QString copy = dir.filePath(QStringLiteral("壁纸 it's \"q\"/Mix-hyprpaper-a.bmp"));
    const CommandResult ok{true, 0, "ok\n", {}};
    const CommandResult unknown{true, 1, "error: Unknown hyprpaper request\n", {}};
    const CommandResult notRunning{true, 1, "error: can't send: failed to connect to hyprpaper (is it running?)\n", {}};
    const QStringList unload{"hyprctl", "hyprpaper", "unload", copy};
    struct Case {
        QHash<QString, CommandResult> answers;
        QList<QStringList> calls;
        QString failure; // empty: set
    };
    const Case cases[] = {
        {{{"hyprctl hyprpaper unload", ok}, {"hyprctl hyprpaper preload", ok}, {"hyprctl hyprpaper wallpaper", ok}},
         {unload, {"hyprctl", "hyprpaper", "preload", copy}, {"hyprctl", "hyprpaper", "wallpaper", "," + copy}},
         {}},
        {{{"hyprctl hyprpaper unload", unknown}}, {unload, {"hyprctl", "hyprpaper", "wallpaper", "," + copy + ",stretch"}}, {}},
        {{{"hyprctl hyprpaper unload", ok}, {"hyprctl hyprpaper preload", {true, 0, "no such file: " + copy.toUtf8() + '\n', {}}}},
         {unload, {"hyprctl", "hyprpaper", "preload", copy}},
         "Hyprland (hyprpaper): hyprctl hyprpaper preload " + copy + ": no such file: " + copy + '\n'},
        {{{"hyprctl hyprpaper unload", unknown}, {"hyprctl hyprpaper wallpaper", notRunning}},
         {unload, {"hyprctl", "hyprpaper", "wallpaper", "," + copy + ",stretch"}},
         "Hyprland (hyprpaper): hyprctl hyprpaper unload " + copy + ": error: Unknown hyprpaper request; hyprctl hyprpaper wallpaper ,"
             + copy + ",stretch: error: can't send: failed to connect to hyprpaper (is it running?)\n"},
    };
    runner.installed << QStringLiteral("hyprctl");
    for (const Case &c : cases) {
        // Each case starts with no copy left over from the previous one.
        QFile::remove(copy);
        runner.calls.clear();
        runner.answers = c.answers;
        const WallpaperResult result = setOn("Hyprland");
        EXPECT_EQ(result.method, c.failure.isEmpty() ? QStringLiteral("Hyprland (hyprpaper)") : QString());
        // A successful case expects an empty failure, which every reason contains.
        EXPECT_TRUE(result.reason.contains(c.failure)) << result.reason.toStdString();
        EXPECT_EQ(runner.calls, c.calls);
    }

    // Neither generation can be handed a comma or a #.
    runner.calls.clear();
    // A comma in the folder is refused before any command runs, as the empty call list shows.
    const QString folder = dir.filePath(QStringLiteral("a,b"));
    ASSERT_TRUE(QDir().mkpath(folder));
    picture = folder + QStringLiteral("/Mix.bmp");
    writePicture("BM");
    EXPECT_TRUE(setOn("Hyprland").reason.contains(QStringLiteral("hyprpaper cannot be given a path with a comma")));
    EXPECT_TRUE(runner.calls.isEmpty());
}

// One schema is enough: only with both missing does the set fail, and every present schema ends
// with the picture's path as its picture-filename.
TEST_F(WallpaperSetterTest, UkuiTakesEitherItsOwnSchemaOrMates)
{
    const QString ukui = QStringLiteral("org.ukui.background"), mate = QStringLiteral("org.mate.background");
    struct Case {
        QStringList missing;
        bool ok;
    };
    const Case cases[] = {{{}, true}, {{ukui}, true}, {{mate}, true}, {{ukui, mate}, false}};
    for (const Case &c : cases) {
        prepareDesktops();
        for (const QString &schema : c.missing)
            runner.gsettings.remove(schema);
        const WallpaperResult result = setOn("UKUI");
        EXPECT_EQ(result.ok, c.ok) << c.missing.join(' ').toStdString();
        for (const QString &schema : {ukui, mate}) {
            if (!c.missing.contains(schema)) {
                EXPECT_EQ(runner.gsettings[schema].value(QStringLiteral("picture-filename")), gvariantString(picture));
            }
        }
    }
}

// The screensaver schema is removed and then added back only where a case wants it. A lock-screen
// failure is only added to the reason; the desktop result stays GNOME (gsettings).
TEST_F(WallpaperSetterTest, TheLockScreenIsSetOnlyWhenAskedAndItsFailureIsOnlyNoted)
{
    const QString screensaver = QStringLiteral("org.gnome.desktop.screensaver");
    struct Case {
        bool lockScreenToo;
        bool schemaInstalled;
        QString reason;
    };
    const Case cases[] = {
        {false, true, {}},
        {true, true, {}},
        {true, false, QStringLiteral("lock screen: gsettings list-keys org.gnome.desktop.screensaver failed (exit code 1): "
                                     "No such schema “org.gnome.desktop.screensaver”")},
    };
    for (const Case &c : cases) {
        prepareDesktops();
        runner.gsettings.remove(screensaver);
        if (c.schemaInstalled)
            runner.gsettings[screensaver] = {{QStringLiteral("picture-uri"), QStringLiteral("'file:///old.png'")}};
        // This stays set after the loop, so the portal check below runs with the lock screen
        // requested.
        setter.setLockScreenToo(c.lockScreenToo);
        const WallpaperResult result = setOn("GNOME");
        EXPECT_EQ(result.method, QStringLiteral("GNOME (gsettings)"));
        EXPECT_EQ(result.reason, c.reason);
        const bool lockScreenSet = runner.gsettings.value(screensaver).value(QStringLiteral("picture-uri")) == gvariantString(uri);
        EXPECT_EQ(lockScreenSet, c.lockScreenToo && c.schemaInstalled);
    }

    // The portal is asked for both.
    env.vars[QStringLiteral("FLATPAK_ID")] = QStringLiteral("org.example.Tavi");
    setOn("GNOME");
    // Argument 2 is the portal's options map; asking for the lock screen too makes set-on "both".
    EXPECT_EQ(bus.calls.last().arguments.value(2).toMap().value(QStringLiteral("set-on")), QVariant(QStringLiteral("both")));
}

// In each case the desktop's write appears to succeed but its read-back or Plasma's printed report
// shows the old picture stayed, so the setter moves on and the last journal entry is the portal
// call.
TEST_F(WallpaperSetterTest, AFailedReadBackFallsThroughToThePortal)
{
    struct Case {
        const char *desktop;
        bool keepOldValues;
        QString plasmaPrints;
        QString failure;
    };
    const Case cases[] = {
        {"GNOME", true, {}, QStringLiteral("GNOME (gsettings): org.gnome.desktop.background picture-options reads back as 'zoom'")},
        {"XFCE", true, {}, QStringLiteral("XFCE (xfconf): %1last-image reads back as /old.png").arg(kBackdrop)},
        {"KDE", false, QStringLiteral("mismatch 0\ndesktops 1\n"), QStringLiteral("KDE Plasma: a desktop kept its old picture")},
        {"KDE", false, QStringLiteral("desktops 0\n"), QStringLiteral("KDE Plasma: Plasma found no desktop to set (desktops 0)")},
    };
    for (const Case &c : cases) {
        journal.clear();
        // Not reset per run by anything else; the two KDE cases set it back to false.
        runner.keepOldValues = c.keepOldValues;
        bus.plasmaReply.values = {c.plasmaPrints};
        const WallpaperResult result = setOn(c.desktop);
        EXPECT_FALSE(result.ok);
        EXPECT_TRUE(result.reason.contains(c.failure + QLatin1Char('\n'))) << result.reason.toStdString();
        EXPECT_EQ(journal.last(), QStringLiteral("SetWallpaperFile")) << c.desktop;
    }
}

// The order is the desktop's own tool, then the portal, then feh, then xwallpaper. With gsettings'
// schemas cleared, the GNOME path fails at list-keys in the first case and is skipped as not
// installed in the rest.
TEST_F(WallpaperSetterTest, TriesTheDesktopThenThePortalThenX11Setters)
{
    struct Case {
        QStringList installed;
        bool portalWorks;
        int fehExit;
        QString method;
        QStringList journal;
    };
    const QString feh = QStringLiteral("feh"), xwallpaper = QStringLiteral("xwallpaper"), gsettings = QStringLiteral("gsettings");
    const QString portal = QStringLiteral("SetWallpaperFile");
    const Case cases[] = {
        {{gsettings, feh}, true, 0, QStringLiteral("portal"), {gsettings, portal}},
        {{feh, xwallpaper}, false, 0, feh, {portal, feh}},
        {{feh, xwallpaper}, false, 1, xwallpaper, {portal, feh, xwallpaper}},
        {{xwallpaper}, false, 0, xwallpaper, {portal, xwallpaper}},
        {{}, false, 0, QString(), {portal}},
    };
    // The X11 setters need DISPLAY; without it they are reported as having no X display.
    env.vars[QStringLiteral("DISPLAY")] = QStringLiteral(":0");
    runner.gsettings.clear(); // the schema is missing
    for (const Case &c : cases) {
        journal.clear();
        runner.installed = QSet<QString>(c.installed.begin(), c.installed.end());
        runner.exitCodes[feh] = c.fehExit;
        bus.portalReply = c.portalWorks ? PortalResponse{true, {}, 0, {}} : PortalResponse{false, QStringLiteral("no portal"), 2, {}};
        const WallpaperResult result = setOn("GNOME");
        EXPECT_EQ(result.ok, !c.method.isEmpty());
        EXPECT_EQ(result.method, c.method);
        EXPECT_EQ(journal, c.journal) << c.method.toStdString();
    }
    const QStringList feh_{"feh", "--no-fehbg", "--bg-scale", picture}, xwallpaper_{"xwallpaper", "--stretch", picture};
    // list-keys ran only in the first case, feh in the second and third, xwallpaper in the third
    // and fourth, each once.
    EXPECT_EQ(runner.calls, (QList<QStringList>{gsettingsCall("list-keys", kGnome), feh_, feh_, xwallpaper_, xwallpaper_}));

    // feh and xwallpaper paint the X root window, which a Wayland compositor never shows.
    journal.clear();
    // With WAYLAND_DISPLAY set, feh is skipped although installed and DISPLAY is set, leaving only
    // the portal.
    env.vars[QStringLiteral("WAYLAND_DISPLAY")] = QStringLiteral("wayland-0");
    runner.installed = {feh};
    EXPECT_FALSE(setOn("GNOME").ok);
    EXPECT_EQ(journal, QStringList{portal});
}

// The reason starts with one header line and lists one line per attempt, with no newline after the
// last.
TEST_F(WallpaperSetterTest, TheReasonListsEveryAttempt)
{
    struct Case {
        QHash<QString, QString> vars;
        QString reason;
    };
    const QString portalError = QStringLiteral("portal: org.freedesktop.DBus.Error.ServiceUnknown: The name is not activatable\n");
    const Case cases[] = {
        {{{"XDG_CURRENT_DESKTOP", "GNOME"}, {"DISPLAY", ":0"}},
         "No way of setting the wallpaper worked:\nGNOME (gsettings): gsettings is not installed\n" + portalError
             + "feh: not installed\nxwallpaper: not installed"},
        {{{"XDG_CURRENT_DESKTOP", "niri"}, {"DESKTOP_SESSION", "niri"}},
         "No way of setting the wallpaper worked:\ndesktop settings: desktop not recognised (XDG_CURRENT_DESKTOP "
         "\"niri\", DESKTOP_SESSION \"niri\")\n"
             + portalError + "feh, xwallpaper: no X display (DISPLAY is not set)"},
        {{{"XDG_CURRENT_DESKTOP", "GNOME"}, {"FLATPAK_ID", "org.example.Tavi"}, {"DISPLAY", ":0"}},
         "No way of setting the wallpaper worked:\ndesktop settings: not reachable from inside a flatpak or snap sandbox\n"
             + portalError.chopped(1)},
    };
    runner.installed.clear();
    for (const Case &c : cases) {
        env.vars = c.vars;
        // env.vars was replaced as a whole, XDG_CURRENT_DESKTOP included, so set is called
        // directly.
        const WallpaperResult result = setter.set(picture);
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.reason.toStdString(), c.reason.toStdString());
    }

    // A missing picture gives only this sentence as the reason.
    const WallpaperResult missing = setter.set(dir.filePath(QStringLiteral("gone.bmp")));
    EXPECT_EQ(missing.reason, QStringLiteral("The picture %1 does not exist.").arg(dir.filePath(QStringLiteral("gone.bmp"))));
}

TEST_F(WallpaperSetterTest, InASandboxOnlyThePortalIsAsked)
{
    struct Case {
        const char *variable;
        const char *file;
    };
    // Any one of FLATPAK_ID, a /.flatpak-info file or SNAP counts as a sandbox.
    const Case cases[] = {{"FLATPAK_ID", nullptr}, {nullptr, "/.flatpak-info"}, {"SNAP", nullptr}};
    bus.portalReply = {true, {}, 0, {}};
    for (const Case &c : cases) {
        env = FakeEnvironment();
        env.vars[QStringLiteral("DISPLAY")] = QStringLiteral(":0");
        if (c.variable)
            env.vars[QString::fromLatin1(c.variable)] = QStringLiteral("x");
        if (c.file)
            env.files << QString::fromLatin1(c.file);
        journal.clear();
        EXPECT_EQ(setOn("GNOME").method, QStringLiteral("portal"));
        EXPECT_EQ(journal, QStringList{QStringLiteral("SetWallpaperFile")});
    }

    const FakeBus::Call &call = bus.calls.last();
    EXPECT_EQ(call.service, QStringLiteral("org.freedesktop.portal.Desktop"));
    EXPECT_EQ(call.path, QStringLiteral("/org/freedesktop/portal/desktop"));
    EXPECT_EQ(call.interface, QStringLiteral("org.freedesktop.portal.Wallpaper"));
    // An empty parent window, background only, no preview; the portal gets the original picture,
    // not a copy.
    EXPECT_EQ(call.arguments.value(0), QVariant(QString()));
    EXPECT_EQ(call.arguments.value(2).toMap(),
              (QVariantMap{{QStringLiteral("set-on"), QStringLiteral("background")}, {QStringLiteral("show-preview"), false}}));
    EXPECT_EQ(bus.portalFile, picture);

    // Response 1 is reported as a cancelled request at the end of the reason.
    bus.portalReply = {true, {}, 1, {}};
    EXPECT_TRUE(setOn("GNOME").reason.endsWith(QStringLiteral("portal: the request was cancelled")));
}

// Plasma is handed copies alternating between -plasma-a and -plasma-b: each run writes the other
// copy, keeps the one on screen alive during the call, then removes it. Steps: first to a, second
// to b, third to a.
TEST_F(WallpaperSetterTest, PlasmaGetsAlternatingCopiesAndTheOneInUseStays)
{
    const QString a = dir.filePath(QStringLiteral("壁纸 it's \"q\"/Mix-plasma-a.bmp"));
    const QString b = dir.filePath(QStringLiteral("壁纸 it's \"q\"/Mix-plasma-b.bmp"));
    QString scriptUri, previousDuringCall;
    QString previous;
    bus.duringCall = [&] {
        const QString script = bus.calls.last().arguments.value(0).toString();
        // The text between the script's first two double quotes, which the expected lines show is
        // the picture's URI.
        scriptUri = script.section(QLatin1Char('"'), 1, 1);
        previousDuringCall = previous.isEmpty() ? QString() : readAll(previous);
    };

    struct Step {
        QByteArray content;
        QString handedOver;
    };
    const Step steps[] = {{"first", a}, {"second", b}, {"third", a}};
    for (const Step &step : steps) {
        writePicture(step.content);
        const WallpaperResult result = setOn("KDE");
        EXPECT_EQ(result.method, QStringLiteral("KDE Plasma"));
        EXPECT_EQ(scriptUri, QUrl::fromLocalFile(step.handedOver).toString(QUrl::FullyEncoded));
        EXPECT_EQ(readAll(step.handedOver), QString::fromLatin1(step.content));
        if (!previous.isEmpty()) {
            EXPECT_NE(previousDuringCall, QStringLiteral("<missing>")) << "the copy on screen was removed during the call";
        }
        // After each set only the copy just handed over is left.
        EXPECT_FALSE(QFile::exists(step.handedOver == a ? b : a));
        previous = step.handedOver;
    }

    const QString script = bus.calls.last().arguments.value(0).toString();
    EXPECT_EQ(bus.calls.last().service + bus.calls.last().path, QStringLiteral("org.kde.plasmashell/PlasmaShell"));
    EXPECT_EQ(bus.calls.last().interface + '.' + bus.calls.last().method, QStringLiteral("org.kde.PlasmaShell.evaluateScript"));
    for (const char *line : {"d.wallpaperPlugin = \"org.kde.image\";",
                             "d.currentConfigGroup = [\"Wallpaper\", \"org.kde.image\", \"General\"];",
                             "d.writeConfig(\"Image\", uri);", "d.writeConfig(\"FillMode\", 0);"})
        EXPECT_TRUE(script.contains(QLatin1String(line))) << line;

    // Nothing worked: the copy just made goes, the one on screen stays.
    bus.plasmaReply = {false, QStringLiteral("org.freedesktop.DBus.Error.ServiceUnknown: no plasmashell"), {}};
    writePicture("fourth");
    EXPECT_FALSE(setOn("KDE").ok);
    EXPECT_EQ(bus.portalFile, b);
    EXPECT_FALSE(QFile::exists(b));
    EXPECT_EQ(readAll(a), QStringLiteral("third"));
}

// Whether the desktop still shows the program's picture, read where the desktop can say.
TEST_F(WallpaperSetterTest, ShowsReadsBackTheDesktopsPictureOrCannotTell)
{
    // Each desktop is set from fresh settings and then read back through shows().
    for (const char *desktop : {"GNOME", "X-Cinnamon", "MATE", "XFCE"}) {
        prepareDesktops();
        EXPECT_EQ(setOn(desktop).ok, true) << desktop;
        EXPECT_EQ(setter.shows(picture), std::optional<bool>(true)) << desktop;
    }
    // The user gave one XFCE monitor another picture: it is theirs now.
    runner.xfconf[kVirtualBackdrop + QStringLiteral("last-image")] = QStringLiteral("/mine.png");
    EXPECT_EQ(setter.shows(picture), std::optional<bool>(false));
    runner.gsettings[kGnome][QStringLiteral("picture-uri")] = QStringLiteral("'file:///mine.png'");
    env.vars[QStringLiteral("XDG_CURRENT_DESKTOP")] = QStringLiteral("GNOME");
    EXPECT_EQ(setter.shows(picture), std::optional<bool>(false));

    // Plasma shows one of the copies handed over.
    bus.plasmaReply = {true, {}, {QStringLiteral("image ") + QUrl::fromLocalFile(dir.filePath(QStringLiteral("壁纸 it's \"q\"/Mix-plasma-b.bmp"))).toString() + '\n'}};
    env.vars[QStringLiteral("XDG_CURRENT_DESKTOP")] = QStringLiteral("KDE");
    EXPECT_EQ(setter.shows(picture), std::optional<bool>(true));
    bus.plasmaReply = {true, {}, {QStringLiteral("image file:///mine.png\n")}};
    EXPECT_EQ(setter.shows(picture), std::optional<bool>(false));
    // Where nothing can be read back, shows() answers nullopt rather than false.
    for (const char *cannotTell : {"LXQt", "sway", ""}) {
        env.vars[QStringLiteral("XDG_CURRENT_DESKTOP")] = QString::fromLatin1(cannotTell);
        EXPECT_EQ(setter.shows(picture), std::nullopt) << cannotTell;
    }
}

// A relative XDG_CONFIG_HOME is ignored in favour of HOME/.config. Switching off writes a desktop
// entry with Hidden=true; switching on removes it, and removing again when nothing is there is
// accepted.
TEST(RefreshAtLogin, SwitchedOffByAHiddenEntryOfTheSameNameInTheUsersAutostart)
{
    QTemporaryDir home;
    FakeEnvironment env;
    env.vars[QStringLiteral("HOME")] = home.path();
    env.vars[QStringLiteral("XDG_CONFIG_HOME")] = QStringLiteral("relative/config"); // not absolute: ignored
    EXPECT_EQ(userRefreshAutostart(env), home.path() + QStringLiteral("/.config/autostart/io.github.tavi.WeekNotes-refresh.desktop"));
    env.vars[QStringLiteral("XDG_CONFIG_HOME")] = home.filePath(QStringLiteral("cfg"));
    const QString entry = userRefreshAutostart(env);
    EXPECT_EQ(entry, home.filePath(QStringLiteral("cfg/autostart/io.github.tavi.WeekNotes-refresh.desktop")));

    setRefreshAtLogin(entry, false);
    const QString written = readAll(entry);
    EXPECT_TRUE(written.startsWith(QStringLiteral("[Desktop Entry]\n"))) << written.toStdString();
    EXPECT_TRUE(written.contains(QStringLiteral("\nHidden=true\n"))) << written.toStdString();
    setRefreshAtLogin(entry, true);
    EXPECT_FALSE(QFile::exists(entry));
    setRefreshAtLogin(entry, true); // nothing to remove
}

TEST(WallpaperQuoting, GVariantStringsSurviveQuotesBackslashesAndControls)
{
    struct Case {
        QString text;
        QString literal;
    };
    const Case cases[] = {
        {QStringLiteral("stretched"), QStringLiteral("'stretched'")},
        {QStringLiteral("it's"), QStringLiteral(R"('it\'s')")},
        {QStringLiteral(R"(a\b)"), QStringLiteral(R"('a\\b')")},
        {QStringLiteral("壁纸 \"q\""), QStringLiteral("'壁纸 \"q\"'")},
        {QStringLiteral("a\nb"), QStringLiteral(R"('a\u000ab')")},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(gvariantString(c.text), c.literal);
        EXPECT_EQ(parseGVariantString(c.literal.toUtf8() + '\n'), c.text);
    }
}

TEST(WallpaperQuoting, ReadsWhatGSettingsPrints)
{
    struct Case {
        QByteArray printed;
        std::optional<QString> value;
    };
    const Case cases[] = {
        {"'stretched'\n", QStringLiteral("stretched")},
        {"\"it's\"\n", QStringLiteral("it's")},             // double quotes when the text has a single one
        {R"("it's \"q\"")", QStringLiteral("it's \"q\"")},
        {R"('\u00e9\U0001f600\t')", QStringLiteral("é\U0001F600\t")},
        {"'壁纸'", QStringLiteral("壁纸")},
        {"''", QString()},
        {"'a' 'b'", std::nullopt},
        {"@as []", std::nullopt},
        {"'open", std::nullopt},
        {R"('a\')", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(parseGVariantString(c.printed), c.value) << c.printed.toStdString();
}

TEST(WallpaperQuoting, JavaScriptAndSwayArguments)
{
    EXPECT_EQ(javaScriptString(QStringLiteral("file:///a")), QStringLiteral(R"("file:///a")"));
    EXPECT_EQ(javaScriptString(QStringLiteral(R"(say "hi" \)")), QStringLiteral(R"("say \"hi\" \\")"));
    EXPECT_EQ(javaScriptString(QStringLiteral("a\nb\u2028")), QStringLiteral(R"("a\u000ab\u2028")"));

    struct Case {
        QString path;
        std::optional<QString> argument;
    };
    const Case cases[] = {
        {QStringLiteral("/home/u/Mix.bmp"), QStringLiteral("/home/u/Mix.bmp")},
        {QStringLiteral("/home/u/壁纸/Mix-1.bmp"), QStringLiteral("/home/u/壁纸/Mix-1.bmp")},
        {QStringLiteral("/a  b/Mix.bmp"), QStringLiteral(R"("/a\\ \\ b/Mix.bmp")")},
        {QStringLiteral(R"(/it's/"q"$x)"), QStringLiteral(R"("/it\\'s/\\\"q\\\"\\$x")")},
        {QStringLiteral("/a,b/Mix.bmp"), QStringLiteral(R"("/a,b/Mix.bmp")")}, // sway splits commands at both
        {QStringLiteral("/a;b/Mix.bmp"), QStringLiteral(R"("/a\\;b/Mix.bmp")")},
        {QStringLiteral("/a\nb"), std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(swayPathArgument(c.path), c.argument) << c.path.toStdString();
}

// A plain path stays bare and an empty string becomes ''; the others are checked by having sh
// print them back unchanged.
TEST(WallpaperQuoting, ShellWordsSurviveAShell)
{
    EXPECT_EQ(shellWord(QStringLiteral("/opt/tavi/")), QStringLiteral("/opt/tavi/"));
    EXPECT_EQ(shellWord(QString()), QStringLiteral("''"));
    for (const QString &text : {QStringLiteral("/home/u/我的 笔记/"), QStringLiteral("it's $HOME `x` \\ \"q\"")}) {
        QProcess shell;
        shell.start(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("printf %s ") + shellWord(text)});
        ASSERT_TRUE(shell.waitForFinished());
        EXPECT_EQ(QString::fromUtf8(shell.readAllStandardOutput()), text);
    }
}

} // namespace

// Two monitors' pictures: where the desktop shows each monitor its own, each
// gets it; where it spans one picture, that one with the spanned placement.
TEST_F(WallpaperSetterTest, SeveralMonitorsGetTheirOwnPicturesOrTheSpannedOne)
{
    const QString second = dir.filePath(QStringLiteral("Mix-2.bmp")), span = dir.filePath(QStringLiteral("Mix-span.bmp"));
    // Opening WriteOnly creates both files empty; they only need to exist.
    for (const QString &path : {second, span}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // DP-1 at x 0 and HDMI-1 at x 1920, each 1920 by 1080, plus a spanned picture for desktops
    // that show one across both.
    const Wallpapers two{{{QStringLiteral("DP-1"), picture, QRect(0, 0, 1920, 1080)},
                          {QStringLiteral("HDMI-1"), second, QRect(1920, 0, 1920, 1080)}},
                         span};
    // A monitor property named after HDMI-1, seeded before each case so XFCE's -l finds it.
    const QString virtualMonitor = QStringLiteral("/backdrop/screen0/monitorHDMI-1/workspace0/last-image");
    const QString gnome = kGnome;
    const struct {
        const char *desktop;
        MonitorLayout layout;
        // Only the leading calls are compared; read-back calls and further writes may follow.
        std::vector<QStringList> firstCalls; // the setting calls, in order, before any read-back
    } cases[] = {
        {"sway", MonitorLayout::Each,
         {{"swaymsg", "output", "DP-1", "bg", *swayPathArgument(picture), "stretch"},
          {"swaymsg", "output", "HDMI-1", "bg", second, "stretch"}}},
        {"GNOME", MonitorLayout::Spanned,
         {{"gsettings", "list-keys", gnome}, gsettingsCall("set", kGnome, "picture-options", QStringLiteral("spanned"))}},
        {"LXQt", MonitorLayout::One, {{"pcmanfm-qt", "--set-wallpaper=" + picture, "--wallpaper-mode=stretch"}}},
        {"XFCE", MonitorLayout::Each, {xfconfCall({QStringLiteral("-l")})}},
    };
    for (const auto &c : cases) {
        prepareDesktops();
        runner.xfconf[virtualMonitor] = QStringLiteral("/old.png");
        runner.calls.clear();
        env.vars[QStringLiteral("XDG_CURRENT_DESKTOP")] = QString::fromLatin1(c.desktop);
        EXPECT_EQ(setter.monitorLayout(), c.layout) << c.desktop;
        const WallpaperResult result = setter.set(two);
        EXPECT_TRUE(result.ok) << c.desktop << ": " << result.reason.toStdString();
        // Asserted so the prefix compared below is really there.
        ASSERT_GE(runner.calls.size(), qsizetype(c.firstCalls.size())) << c.desktop;
        EXPECT_EQ(runner.calls.mid(0, qsizetype(c.firstCalls.size())), QList<QStringList>(c.firstCalls.begin(), c.firstCalls.end()))
            << c.desktop;
    }
    // XFCE (the last): the named monitor's properties got its picture, the others the primary's.
    EXPECT_EQ(runner.xfconf.value(virtualMonitor), second);
    EXPECT_EQ(runner.xfconf.value(kBackdrop + QStringLiteral("last-image")), picture);
    prepareDesktops();
    env.vars[QStringLiteral("XDG_CURRENT_DESKTOP")] = QStringLiteral("GNOME");
    ASSERT_TRUE(setter.set(two).ok);
    // A spanned desktop gets the spanned picture's plain URL, quoted as a GVariant string.
    EXPECT_EQ(runner.gsettings[gnome].value(QStringLiteral("picture-uri")), gvariantString(QUrl::fromLocalFile(span).toString()));

    // Plasma: each screen's place picks its picture in the script.
    env.vars[QStringLiteral("XDG_CURRENT_DESKTOP")] = QStringLiteral("KDE");
    ASSERT_TRUE(setter.set(two).ok);
    const QString script = bus.calls.last().arguments.value(0).toString();
    // Each screen's entry is [x, y, width, height, uri]; the second monitor's picture is handed
    // over as its own plasma copy, Mix-2-plasma-a.bmp.
    EXPECT_TRUE(script.contains(QStringLiteral("[1920, 0, 1920, 1080, \"%1\"]")
                                    .arg(QUrl::fromLocalFile(dir.filePath(QStringLiteral("Mix-2-plasma-a.bmp"))).toString(QUrl::FullyEncoded))))
        << script.toStdString();
}
