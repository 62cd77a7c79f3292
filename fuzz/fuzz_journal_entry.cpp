// Any bytes as a calendar entry from the server: one of ours is read back
// to a day, and what it holds, written again, reads back the same.
#include "sync/JournalEntry.h"

#include <QGuiApplication>

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The plain text of a note is read through Qt's text document, which wants an application.
    static int argc = 1;
    static char name[] = "fuzz_journal_entry";
    static char *argv[] = {name, nullptr};
    static QGuiApplication *app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QGuiApplication(argc, argv);
    }();
    (void)app;
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const auto read = tavi::JournalEntry::read(bytes);
    const auto *entry = std::get_if<tavi::JournalEntry::Read>(&read);
    if (!entry)
        return std::get<QString>(read).isEmpty() ? (std::abort(), 0) : 0;
    const QByteArray again = tavi::JournalEntry::write(entry->day, entry->stored, QDateTime::fromSecsSinceEpoch(0, Qt::UTC));
    const auto back = tavi::JournalEntry::read(again);
    const auto *second = std::get_if<tavi::JournalEntry::Read>(&back);
    if (!second || second->day != entry->day || second->editedElsewhere)
        std::abort();
    return 0;
}
