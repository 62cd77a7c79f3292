/*
 * Runs a command and turns what it throws into a message and an exit status. It also gives
 * commands their shared pieces: output, one clock, the folder with its store or lock, and the week
 * options with the WeekKey they name.
 */
#include "tools/CommandSupport.h"

#include "platform/FolderPaths.h"
#include "platform/ProgramFolder.h"
#include "setup/FolderLayout.h"
#include "storage/Database.h"

#include <QDate>

#include <cstdio>

namespace tavi::cli {

int runCommand(const Command &command, Args args)
{
    // UsageError derives from std::runtime_error, so the more specific handlers must come before
    // the std::exception one.
    try {
        return command.run(args);
    } catch (const UsageError &error) {
        std::fprintf(stderr, "tavi-cli: %s\nusage: tavi-cli %s\n", error.what(), command.usage);
        return 2;
    } catch (const FolderLocked &error) {
        printErr(QString::fromUtf8(error.what()));
        return 3;
    } catch (const DatabaseError &error) {
        const QString what = QString::fromUtf8(error.what());
        // The reason is shown alone when it equals what(); otherwise both are shown, as "reason
        // (what)".
        printErr(error.reason() == what ? what : QStringLiteral("%1 (%2)").arg(error.reason(), what));
        return 1;
    } catch (const std::exception &error) {
        printErr(QString::fromUtf8(error.what()));
        return 1;
    }
}

void printErr(const QString &message)
{
    std::fprintf(stderr, "tavi-cli: %s\n", message.toLocal8Bit().constData());
}

void writeOut(const QByteArray &bytes)
{
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
}

const SystemClock &systemClock()
{
    // One clock is built on first use and shared by every caller.
    static const SystemClock clock;
    return clock;
}

QString folderOf(const Arguments &args)
{
    // value_or evaluates programFolder() even when --folder is given.
    const QString folder = args.text("folder").value_or(programFolder());
    keepToUser(folder);
    return folder;
}

std::unique_ptr<NotesStore> openStore(const QString &folder, NotesStore::Access access)
{
    layOutProgramFolder(folder);
    return std::make_unique<NotesStore>(NotesPaths::of(folder), systemClock(), access);
}

FolderLock lockFolder(const QString &folder)
{
    layOutProgramFolder(folder);
    // An empty result means the lock is held; FolderLocked then ends the command with status 3.
    std::optional<FolderLock> lock = FolderLock::tryTake(FolderPaths(folder).lock());
    if (!lock)
        throw FolderLocked();
    return std::move(*lock);
}

Positionals oneFile(const char *name)
{
    return {"one file name", {text(name)}};
}

std::vector<Option> weekOptions(std::initializer_list<Option> more)
{
    std::vector<Option> options{text("folder"), slot("slot").needed(), month("month").needed(), year("year")};
    options.insert(options.end(), more);
    return options;
}

WeekKey weekOf(const Arguments &args)
{
    // Month and slot are required options, so value() finds them; a combination that WeekKey::of
    // rejects makes the last value() throw std::bad_optional_access, which runCommand reports with
    // status 1.
    return WeekKey::of(args.number("year").value_or(systemClock().today().year()), args.number("month").value(),
                       args.number("slot").value())
        .value();
}

} // namespace tavi::cli
