#pragma once

#include "notes/NotesDatabase.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

// Earlier states of the weeks, kept in the notes database beside them:
// tavi_history holds the versions, tavi_week_times when each week's stored
// state was written. Times are seconds since 1970 (UTC).
namespace tavi {

class Database;

// A week's stored state must stand this long before a save replacing it keeps it as a version.
constexpr std::int64_t kVersionAfterSeconds = 10 * 60;

// Why a version was kept, where it was not an edit of the week's own.
enum class VersionMark {
    None = 0,
    SyncConflict = 1,   // both this folder and the server changed a day: the side that lost
    ReplacedBySync = 2, // another program changed a day on the server, its formatting lost: the state before
};

struct WeekVersion {
    std::int64_t id = 0;
    WeekKey week;
    std::int64_t storedAt = 0;   // when this state was written
    std::int64_t replacedAt = 0; // when it stopped being the week's state: what its keeping counts from
    WeekMemos memos;
    VersionMark mark = VersionMark::None;
};

// Makes the tables when they are missing and adds the version mark to an
// older tavi_history (an older or an imported database).
void ensureHistoryTables(Database &db);

// Moves the week to the end of the weeks written (tavi_week_changes), in the transaction that writes it.
void noteWeekChanged(Database &db, const WeekKey &week);
// The weeks written after the serial, with their serials, oldest first.
std::vector<std::pair<std::int64_t, WeekKey>> weeksChangedAfter(Database &db, std::int64_t serial);

// When the week's stored state was written; nothing when it is not known
// (written before there was a history).
std::optional<std::int64_t> weekStoredAt(NotesDatabase &notes, const WeekKey &week);
void setWeekStoredAt(NotesDatabase &notes, const WeekKey &week, std::int64_t at);
// The same for one day (1..6), written when the day's memo changes.
std::optional<std::int64_t> dayStoredAt(NotesDatabase &notes, const WeekKey &week, int day);
void setDayStoredAt(NotesDatabase &notes, const WeekKey &week, int day, std::int64_t at);

// Keeps memos, the week's state stored at storedAt, as a version replaced at now.
void keepVersion(Database &db, const WeekKey &week, const WeekMemos &memos, std::int64_t storedAt, std::int64_t now,
                 VersionMark mark = VersionMark::None);

// The week's versions, newest first.
std::vector<WeekVersion> weekVersions(Database &db, const WeekKey &week);
// Nothing when there is no such version (or it names no week that can be shown).
std::optional<WeekVersion> weekVersion(Database &db, std::int64_t id);

// Keeps every version for 7 days after it was replaced, then the last one
// replaced on each day for 90 days, and nothing older. Counted from the
// replacement: a state written long ago and replaced today is kept as long
// as one written yesterday.
void pruneVersions(Database &db, std::int64_t now);

} // namespace tavi
