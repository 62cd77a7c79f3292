// Reading back which picture the desktop shows, so that the program redraws
// the wallpaper only while it is still its own.
#include "desktop/WallpaperQuoting.h"
#include "desktop/WallpaperSetter.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

namespace tavi {
namespace {

// Plasma and hyprpaper are handed a copy beside the picture, "Mix-plasma-a.bmp"
// or "-b"; either still counts as the picture.
bool isPictureOrItsCopy(const QString &shown, const QString &picture)
{
    // Example: for /x/Mix.bmp, the names /x/Mix-plasma-a.bmp and /x/Mix-plasma-b.bmp also match,
    // and a picture without a suffix matches /x/Mix-plasma-a. Only the -plasma- names are checked.
    if (shown == picture)
        return true;
    const QFileInfo info(picture);
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    for (const QChar copy : {u'a', u'b'}) {
        if (shown == info.dir().filePath(info.completeBaseName() + QStringLiteral("-plasma-") + copy + suffix))
            return true;
    }
    return false;
}

QString localPath(const QString &uriOrPath)
{
    const QUrl url(uriOrPath);
    // picture-uri holds a file: URI and MATE's picture-filename holds a plain path. A text without
    // a scheme is not a local-file URL and is returned unchanged.
    return url.isLocalFile() ? url.toLocalFile() : uriOrPath;
}

} // namespace

std::optional<bool> WallpaperSetter::shows(const QString &picture)
{
    // Nothing means the answer is unknown, which differs from false (another picture). Inside a
    // sandbox the desktop's settings cannot be read.
    if (inSandbox(m_env))
        return std::nullopt;
    const QString path = QFileInfo(picture).absoluteFilePath();
    const QString gsettings = QStringLiteral("gsettings");
    // Gives unknown when gsettings is missing, fails, or prints anything but one string. Otherwise
    // the answer is true exactly when the stored value, taken as a local path, equals the absolute
    // picture path.
    const auto gsetting = [&](const char *schema, const char *key) -> std::optional<bool> {
        QByteArray printed;
        if (!m_runner.isInstalled(gsettings)
            || !runChecked(gsettings, {QStringLiteral("get"), QString::fromLatin1(schema), QString::fromLatin1(key)}, &printed).ok)
            return std::nullopt;
        const std::optional<QString> value = parseGVariantString(printed);
        if (!value)
            return std::nullopt;
        return localPath(*value) == path;
    };

    switch (detectDesktop(m_env)) {
    case Desktop::Gnome:
    case Desktop::Unity:
    case Desktop::Budgie:
        return gsetting("org.gnome.desktop.background", "picture-uri");
    case Desktop::Cinnamon:
        return gsetting("org.cinnamon.desktop.background", "picture-uri");
    case Desktop::Mate:
        return gsetting("org.mate.background", "picture-filename");
    case Desktop::Xfce: {
        const QString query = QStringLiteral("xfconf-query");
        const QStringList channel{QStringLiteral("-c"), QStringLiteral("xfce4-desktop")};
        QByteArray listed;
        if (!m_runner.isInstalled(query) || !runChecked(query, channel + QStringList{QStringLiteral("-l")}, &listed).ok)
            return std::nullopt;
        // Every matching monitor and workspace property must show the picture. A failed read makes
        // the answer unknown.
        static const QRegularExpression image(QStringLiteral("^/backdrop/screen0/monitor[^/]*/workspace[^/]*/last-image$"));
        bool any = false;
        for (const QString &line : QString::fromUtf8(listed).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            if (!image.match(line.trimmed()).hasMatch())
                continue;
            QByteArray out;
            if (!runChecked(query, channel + QStringList{QStringLiteral("-p"), line.trimmed()}, &out).ok)
                return std::nullopt;
            // A monitor or workspace the user gave another picture is theirs: it is not drawn over.
            if (QString::fromUtf8(out).trimmed() != path)
                return false;
            any = true;
        }
        // When no last-image property exists, the answer is unknown rather than true.
        return any ? std::optional<bool>(true) : std::nullopt;
    }
    case Desktop::Kde: {
        // The script prints one "image <value>" line per desktop. A failed call or an empty reply
        // leaves no lines.
        const DBusCallResult reply = m_bus.call(
            QStringLiteral("org.kde.plasmashell"), QStringLiteral("/PlasmaShell"), QStringLiteral("org.kde.PlasmaShell"),
            QStringLiteral("evaluateScript"),
            {QStringLiteral("var all = desktops();\n"
                            "for (var i = 0; i < all.length; ++i) {\n"
                            "    all[i].currentConfigGroup = [\"Wallpaper\", \"org.kde.image\", \"General\"];\n"
                            "    print(\"image \" + all[i].readConfig(\"Image\") + \"\\n\");\n"
                            "}\n")});
        // Plasma versions that return nothing of what a script printed cannot be asked.
        const QStringList lines = reply.ok ? reply.values.value(0).toString().split(QLatin1Char('\n'), Qt::SkipEmptyParts)
                                           : QStringList();
        if (lines.isEmpty())
            return std::nullopt;
        for (const QString &line : lines) {
            // mid(6) strips the "image " prefix. One desktop with another picture, or any line of
            // another form, makes the answer false.
            if (!line.startsWith(QLatin1String("image ")) || !isPictureOrItsCopy(localPath(line.mid(6)), path))
                return false;
        }
        return true;
    }
    // Desktops not read back here, such as sway, Deepin or Hyprland, give unknown.
    default:
        return std::nullopt;
    }
}

} // namespace tavi
