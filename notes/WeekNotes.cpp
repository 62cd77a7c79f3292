#include "notes/WeekNotes.h"

#include "storage/Database.h"

namespace tavi {

WeekNotes::WeekNotes(NotesStore &store) : store_(store)
{
    saved_ = QObject::connect(&store_, &NotesStore::saved, &store_, [this] { failureTold_ = false; });
    failed_ = QObject::connect(&store_, &NotesStore::saveFailed, &store_, [this](const QString &reason) {
        // The edits stay where they are shown and the next save tries again;
        // the user hears of it once, not at every keystroke.
        if (failureTold_)
            return;
        failureTold_ = true;
        if (saveFailed)
            saveFailed(reason);
    });
}

WeekNotes::~WeekNotes()
{
    QObject::disconnect(saved_);
    QObject::disconnect(failed_);
}

std::optional<WeekNote> WeekNotes::load(const WeekKey &week)
{
    shownWeek_.reset();
    WeekNote notes;
    try {
        notes = store_.load(week);
    } catch (const std::exception &error) {
        if (loadFailed)
            loadFailed(reasonOf(error));
        return std::nullopt;
    }
    shownWeek_ = week;
    return notes;
}

void WeekNotes::save(const WeekKey &week, const WeekNote &notes, SaveReason reason)
{
    if (shownWeek_ == week)
        store_.save(week, notes, reason);
}

bool WeekNotes::storeAll()
{
    return store_.flush();
}

} // namespace tavi
