// tavi-cli: the notebook's companion tool. It works on the same libraries as
// the program but needs no display. Each group of commands lives in a file of
// its own (see Commands.h); this one lists and dispatches them.
#include "platform/FontSetup.h"
#include "tools/Commands.h"

#include <QGuiApplication>

#include <cstdio>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace {

using tavi::cli::Command;

// Every command, in the order --help lists them.
const std::vector<Command> &commands()
{
    static const std::vector<Command> all = [] {
        std::vector<Command> joined;
        for (const std::span<const Command> group :
             {tavi::cli::weekCommands(), tavi::cli::pictureCommands(), tavi::cli::folderCommands(),
              tavi::cli::searchCommands(), tavi::cli::notesCommands(), tavi::cli::backupCommands(),
              tavi::cli::syncCommands()})
            joined.insert(joined.end(), group.begin(), group.end());
        return joined;
    }();
    return all;
}

int usage(FILE *out)
{
    std::fprintf(out, "usage: tavi-cli COMMAND [ARGS]\n\ncommands:\n");
    for (const Command &command : commands())
        std::fprintf(out, "  %s\n      %s\n", command.usage, command.summary);
    std::fprintf(out, "\nWithout --folder: the folder of tavi-cli when a Data/ folder stands beside it, "
                      "else $XDG_DATA_HOME/tavi (~/.local/share/tavi), as the program itself decides; a folder "
                      "is laid out first as the program's first start would.\n"
                      "\"--\" ends the options: a TEXT that begins with - follows it.\n"
                      "\nexit status: 0 done; 1 failed (the reason is printed); 2 wrong arguments; 3 nothing was "
                      "written: the program is running on this folder (set-day, restore, import-mdb, reindex, "
                      "apply, restore-backup, sync-setup, sync write; the other commands work while it runs); 4 the sync server "
                      "could not be reached or refused; 5 see import-mdb.\n");
    return out == stdout ? 0 : 2;
}

} // namespace

int main(int argc, char **argv)
{
    ::umask(077); // what it makes is the user's alone, as the notes are
    if (argc < 2)
        return usage(stderr);
    const std::string name = argv[1];
    if (name == "--help" || name == "-h" || name == "help")
        return usage(stdout);
    // Run by import-mdb in a child process; needs no Qt application.
    if (name == "read-access-file" && argc == 3)
        return tavi::cli::readAccessFileToStdout(argv[2]);

    // Fonts and rich text need a QGuiApplication; offscreen, so no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt's note about a missing runtime folder means nothing to a command-line tool.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &message) {
        if (!message.startsWith(QLatin1String("QStandardPaths: ")))
            std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
    });
    tavi::useProgramFonts();
    int qtArgc = 1;
    QGuiApplication app(qtArgc, argv);

    for (const Command &command : commands()) {
        if (name == command.name)
            return tavi::cli::runCommand(command, tavi::cli::Args(argv + 2, size_t(argc - 2)));
    }
    tavi::cli::printErr(QStringLiteral("unknown command '%1' (see tavi-cli --help)").arg(QString::fromStdString(name)));
    return 2;
}
