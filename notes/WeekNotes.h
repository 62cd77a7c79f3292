#pragma once

#include "notes/DayNote.h"
#include "notes/NotesStore.h"

#include <QMetaObject>
#include <QString>

#include <functional>
#include <optional>

namespace tavi {

// One week's notes between the store and whoever shows them. It remembers
// which week was last loaded: only that week is ever saved, so notes still
// showing another week (after a failed load) can never be stored under the
// week that failed to load. Saves go to the writer and return at once; a load
// first waits until the writer has stored everything.
class WeekNotes {
public:
    explicit WeekNotes(NotesStore &store);
    ~WeekNotes();
    WeekNotes(const WeekNotes &) = delete;
    WeekNotes &operator=(const WeekNotes &) = delete;

    // The week's notes, six empty notes when it has no row. A failure is told
    // to loadFailed and gives nothing; no week is shown then, and nothing is
    // saved until a load succeeds.
    std::optional<WeekNote> load(const WeekKey &week);
    // Hands the notes to the writer as that week's state; nothing unless that
    // week is the one loaded. A failure is told to saveFailed, once until a
    // save succeeds again.
    void save(const WeekKey &week, const WeekNote &notes, SaveReason reason = SaveReason::Edit);
    // Waits until the writer has stored everything: true when the last save succeeded.
    bool storeAll();
    // The week last loaded; none after a failed load.
    const std::optional<WeekKey> &shownWeek() const { return shownWeek_; }

    // Where failures are told, with a reason a user can act on.
    std::function<void(const QString &reason)> saveFailed;
    std::function<void(const QString &reason)> loadFailed;

private:
    NotesStore &store_;
    QMetaObject::Connection saved_, failed_;
    std::optional<WeekKey> shownWeek_;
    bool failureTold_ = false;
};

} // namespace tavi
