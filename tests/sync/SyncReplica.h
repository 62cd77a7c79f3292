/*
 * Bundles one test program folder with a fake clock, a notes store on that folder's paths and a
 * sync engine on that store, so a test can run several independent replicas against one server.
 * The day helpers take days from 1 and index the week at day - 1; an empty text stores an empty
 * DayNote. whileClosed drops and rebuilds the store and engine around work on the files.
 */
#pragma once

#include "notes/NotesStore.h"
#include "sync/SyncEngine.h"
#include "tests/support/NotesFixture.h"
#include "tests/support/RadicaleServer.h"

#include <memory>

namespace tavi::test {

// One program folder that syncs: its notes store, clock and sync engine.
struct SyncReplica {
    explicit SyncReplica(QDateTime at = QDateTime(QDate(2026, 12, 7), QTime(9, 0), Qt::UTC))
        : clock(std::move(at)),
          store(std::make_unique<NotesStore>(NotesPaths::of(folder.folder()), clock, NotesStore::Access::LockHeld)),
          engine(std::make_unique<SyncEngine>(*store, clock))
    {
    }

    void setDay(const WeekKey &week, int day, const QString &text)
    {
        WeekNote notes = store->load(week);
        notes[day - 1] = text.isEmpty() ? DayNote() : DayNote::fromPlainText(text);
        store->store(week, notes);
    }
    QString dayText(const WeekKey &week, int day) { return store->load(week)[day - 1].plainText(); }
    QByteArray dayStored(const WeekKey &week, int day) { return store->load(week)[day - 1].stored(); }

    // Closes the folder, runs work on its files, opens it again: a tavi-cli command between two starts.
    template <typename Work>
    void whileClosed(Work work)
    {
        // The engine is built on a reference to *store, so it goes first and is rebuilt after the
        // new store.
        engine.reset();
        store.reset();
        work(NotesPaths::of(folder.folder()));
        store = std::make_unique<NotesStore>(NotesPaths::of(folder.folder()), clock, NotesStore::Access::LockHeld);
        engine = std::make_unique<SyncEngine>(*store, clock);
    }

    SyncReport sync(const QUrl &url, const QString &password = RadicaleServer::kPassword)
    {
        return engine->runRound({url, RadicaleServer::kUser, password});
    }

    // Members are built in this order, so the folder exists before the constructor hands its paths
    // to the store.
    ProgramFolderFixture folder;
    FakeClock clock;
    std::unique_ptr<NotesStore> store;
    std::unique_ptr<SyncEngine> engine;
};

} // namespace tavi::test
