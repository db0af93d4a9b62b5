/*
 * Checks how two managers, working as the same user on host1 and host2, share one stored set of
 * displays through server locks. An accepted edit keeps a lock on its entry until the change is
 * saved or the manager closes, and a save also needs a lock on the whole set, which the tests take
 * by passing no title. Most tests open a manager on one or both consoles, make changes through the
 * scripted wizard, save, and then let the other console's client try the locks. The rest make the
 * connection, the stored file or MD5 fail and check that changes survive for another save.
 */
#include "console/definitions/ui/tests/ManagerConsoles.h"

#include "testing/FipsOnlyDefaults.h"

#include <QDir>

namespace tw::definitions::test {
namespace manager_locks_test {

using tw::BoxAnswer;

class ManagerLocksTest : public ManagerConsoles {
protected:
    void SetUp() override
    {
        // The server has to be up before the consoles are made, since each logs on in its
        // constructor.
        ManagerConsoles::SetUp();
        m_first = std::make_unique<Console>(m_bed, QStringLiteral("host1"));
        m_second = std::make_unique<Console>(m_bed, QStringLiteral("host2"));
        // Stored through the first console alone; the second gets the three displays from the
        // server when its manager reloads.
        StoreDisplays(*m_first, { QStringLiteral("Disk"), QStringLiteral("Other"), QStringLiteral("Ren") });
        m_firstKind = m_first->MakeKind();
        m_secondKind = m_second->MakeKind();
    }
    DefinitionsManager Manager(Console& console, CustomDisplaysKind& kind)
    {
        DefinitionsManager manager(console.Context(), kind, ManagerOwner {}, false);
        RecordedProgress progress;
        // Brings the kind up to date with the server, as opening the manager would, so edits start
        // from the stored displays.
        manager.ReloadIfChanged(progress);
        // Drops waits noted while opening, so a test counts just those of its own saves.
        console.pause.waits.clear();
        return manager;
    }

    // Puts a folder in place of the stored file, which makes the server's
    // write fail; the file's path, or nothing when it could not be done.
    QString BlockTheStoredFile()
    {
        const QString file = QString::fromStdString(m_bed.Server().ProgramFolder()) + QStringLiteral("/joe/")
            + m_first->fixed.Services().Files().GetFileName(kCustomDisplayDefinitions);
        // The file must go first, because mkpath fails while a plain file has that name. If either
        // step fails the result is empty, which callers assert against.
        return QFile::remove(file) && QDir().mkpath(file) ? file : QString();
    }

    std::unique_ptr<Console> m_first;
    std::unique_ptr<Console> m_second;
    std::unique_ptr<CustomDisplaysKind> m_firstKind;
    std::unique_ptr<CustomDisplaysKind> m_secondKind;
};

// Follows one entry from refusal to takeover: host1 edits "Disk", host2 is turned away, and after
// the privilege is granted host2 confirms and becomes the holder.
TEST_F(ManagerLocksTest, AnEntryBeingEditedIsRefusedWithItsHolder)
{
    DefinitionsManager first = Manager(*m_first, *m_firstKind);
    DefinitionsManager second = Manager(*m_second, *m_secondKind);
    // The edit is accepted but not saved, so the lock on "Disk" stays with host1 for the rest of
    // the test.
    ASSERT_TRUE(first.EditEntry(QStringLiteral("Disk")));
    EXPECT_EQ(first.GetHeldTitles(), QStringList({ QStringLiteral("Disk") }));

    EXPECT_FALSE(second.EditEntry(QStringLiteral("Disk")));
    // The lock is sought before the wizard opens, so a refused user never gets to type changes
    // that would be lost.
    EXPECT_EQ(m_second->wizard.runs, 0);
    EXPECT_EQ(m_second->boxes.boxes(),
        QStringList({ QStringLiteral("information:Entry Open for Editing|The selected entry is currently being edited "
                                     "by\nuser joe using computer host1.\n\nPlease try again shortly, or contact "
                                     "your system\nadministrator to unlock the entry.") }));

    // With the privilege to override editing locks the user may take it over.
    m_second->privileges.granted.insert(shell::Privilege::OverrideEditingLocks);
    // Without this the earlier refusal would still be box 0, and the check of the question below
    // would read the wrong box.
    m_second->boxes.Clear();
    m_second->boxes.Answer({ BoxAnswer::Yes });
    EXPECT_TRUE(second.EditEntry(QStringLiteral("Disk")));
    EXPECT_EQ(m_second->boxes.boxes().value(0),
        QStringLiteral("question:Entry Open for Editing|The selected entry is currently being edited by\nuser joe "
                       "using computer host1.\n\nDo you want to unlock the entry and edit it?"));
    QString user;
    QString computer;
    // Asking through the first client shows that the server itself moved the lock. A refused
    // TakeLock fills in the holder, which is now host2.
    EXPECT_FALSE(m_first->Client().TakeLock(2, QStringLiteral("Disk"), kLocation, user, computer));
    EXPECT_EQ(computer, QStringLiteral("host2"));
}

TEST_F(ManagerLocksTest, AnUnchangedEntryGivesItsLockBackAndClosingGivesBackTheRest)
{
    DefinitionsManager first = Manager(*m_first, *m_firstKind);
    // Cancelling the wizard leaves "Other" unchanged, so there is nothing to protect and its lock
    // goes back at once.
    m_first->wizard.accept = false;
    EXPECT_FALSE(first.EditEntry(QStringLiteral("Other")));
    EXPECT_TRUE(first.GetHeldTitles().isEmpty());
    m_first->wizard.accept = true;
    ASSERT_TRUE(first.EditEntry(QStringLiteral("Disk")));

    QString user;
    QString computer;
    // The second client can take "Other" but not "Disk", so the release is seen on the server and
    // not just in GetHeldTitles().
    EXPECT_TRUE(m_second->Client().TakeLock(2, QStringLiteral("Other"), kLocation, user, computer));
    EXPECT_FALSE(m_second->Client().TakeLock(2, QStringLiteral("Disk"), kLocation, user, computer));
    // Closing drops the unsaved edit of "Disk" together with its lock, which the next request then
    // gets.
    first.CloseWithoutSaving();
    EXPECT_TRUE(m_second->Client().TakeLock(2, QStringLiteral("Disk"), kLocation, user, computer));
}

TEST_F(ManagerLocksTest, ALockRequestLostOnTheWireIsAnError)
{
    DefinitionsManager first = Manager(*m_first, *m_firstKind);
    // With the socket closed the request gets no answer, which must be told apart from an answer
    // that someone else holds the lock.
    m_first->Client().CloseSocket();
    EXPECT_FALSE(first.EditEntry(QStringLiteral("Disk")));
    EXPECT_EQ(m_first->wizard.runs, 0);
    ASSERT_EQ(m_first->boxes.boxes().size(), 1);
    EXPECT_TRUE(m_first->boxes.boxes().first().startsWith(QStringLiteral("error:Entry Open for Editing|")));
    // No holder is known here. Reusing the refusal text with empty names would give "user  using",
    // so this catches a failure reported as a held lock.
    EXPECT_FALSE(m_first->boxes.boxes().first().contains(QStringLiteral("user  using")));

    // The edit did not go through, so the flag is set by hand before Save is called.
    first.SetModified(true);
    RecordedProgress progress;
    EXPECT_FALSE(first.Save(progress));
    // Waiting only helps when another console may let go of the lock; a lost connection is
    // reported without a single retry.
    EXPECT_TRUE(m_first->pause.waits.isEmpty());
    EXPECT_TRUE(m_first->boxes.boxes().last().startsWith(QStringLiteral("error:Entries being Updated|")));
}

TEST_F(ManagerLocksTest, AHeldFileLockIsRetriedEverySecondThenReported)
{
    DefinitionsManager second = Manager(*m_second, *m_secondKind);
    second.SetModified(true);
    QString user;
    QString computer;
    // Taken without a title, this is the lock on the whole set that Save needs, held by the other
    // client and not given back.
    ASSERT_TRUE(m_first->Client().TakeLock(2, QString(), kLocation, user, computer));

    RecordedProgress progress;
    EXPECT_FALSE(second.Save(progress));
    // A list of thirty entries of 1000, meaning thirty waits of one second before the user is
    // told.
    EXPECT_EQ(m_second->pause.waits, QList<int>(30, 1000));
    ASSERT_EQ(m_second->boxes.boxes().size(), 1);
    EXPECT_EQ(m_second->boxes.boxes().first(),
        QStringLiteral("information:Entries being Updated|The selected items are currently being updated by\nuser "
                       "joe using computer host1.\n\nThis update has taken longer than is usual, and may have "
                       "failed.\n\nPlease try again shortly, or contact your system\nadministrator to unlock the "
                       "entries."));
    // The change is still pending after the failed save, so the user can try again.
    EXPECT_TRUE(second.IsModified());

    // With the privilege the update may go ahead over the holder's lock.
    m_second->privileges.granted.insert(shell::Privilege::OverrideEditingLocks);
    // Queued ahead because the question comes up inside Save, once the retries have run out.
    m_second->boxes.Answer({ BoxAnswer::Yes });
    // The thirty waits of the first save would otherwise be counted too, giving 62 instead of 32.
    m_second->pause.waits.clear();
    // The privilege does not shorten the wait: the holder still gets all thirty retries before the
    // lock is forced.
    EXPECT_TRUE(second.Save(progress));
    EXPECT_EQ(m_second->pause.waits.size(), 32); // 30 retries, the wait after forcing, the finish
    EXPECT_FALSE(second.IsModified());
}

// Both managers start from Disk, Other and Ren. The first saves an addition while the second has
// four kinds of change pending, so the second's save must reload the newer set and apply its own
// changes on top.
TEST_F(ManagerLocksTest, ASaveAfterAnotherConsolesSaveKeepsEveryChangeOfThisOne)
{
    DefinitionsManager first = Manager(*m_first, *m_firstKind);
    DefinitionsManager second = Manager(*m_second, *m_secondKind);

    // The second console edits, copies, deletes and renames...
    m_second->wizard.text = QStringLiteral("second's edit");
    ASSERT_TRUE(second.EditEntry(QStringLiteral("Disk")));
    second.CopyEntries({ QStringLiteral("Disk") }, { QStringLiteral("Disk") });
    // Deleting asks for confirmation, so the answer has to be waiting before DeleteEntries is
    // called.
    m_second->boxes.Answer({ BoxAnswer::Yes });
    ASSERT_TRUE(second.DeleteEntries({ QStringLiteral("Other") }));
    // Set only now because the wizard applies it in every run; set earlier, it would have renamed
    // "Disk" as well.
    m_second->wizard.rename = QStringLiteral("Renamed");
    ASSERT_TRUE(second.EditEntry(QStringLiteral("Ren")));

    // ... while the first adds an entry and saves.
    m_first->wizard.newTitle = QStringLiteral("Fresh");
    ASSERT_TRUE(first.NewEntry());
    RecordedProgress firstProgress;
    // From here on the second manager's copy is out of date, which is what forces the merge in its
    // save.
    ASSERT_TRUE(first.Save(firstProgress));

    RecordedProgress progress;
    ASSERT_TRUE(second.Save(progress)) << m_second->boxes.boxes().join(u'\n').toStdString();
    EXPECT_EQ(m_secondKind->reloads, 2); // at opening and at saving
    QStringList stored = StoredTitles(*m_second);
    stored.sort();
    // The stored Disk, Other, Ren and Fresh become four titles: Disk is kept with its new text,
    // its copy is added, Other is gone and Ren is now Renamed.
    EXPECT_EQ(stored,
        QStringList({ QStringLiteral("Copy of Disk"), QStringLiteral("Disk"), QStringLiteral("Fresh"),
            QStringLiteral("Renamed") }));
    EXPECT_EQ(m_secondKind->Working().Find(QStringLiteral("Disk"))->GetDescription().value(0),
        QStringLiteral("second's edit"));
    // Merging has to come before the data file is built, or the file would lack "Fresh"; archiving
    // follows the store.
    EXPECT_EQ(progress.steps,
        QStringList({ QStringLiteral("1 Merging Changes"), QStringLiteral("2 Building Data File"),
            QStringLiteral("3 Saving to Authorization Server"), QStringLiteral("4 Archiving"),
            QStringLiteral("5 Finished") }));
    EXPECT_EQ(m_second->archive.rows, QStringList({ QStringLiteral("joe|joe|Custom Displays") }));
    // The application's store took the saved copy.
    EXPECT_EQ(m_second->application.GetCount(), 4);

    // The first console, opened again, reloads what the second saved.
    auto again = m_first->MakeKind();
    // The new kind is declared before this manager and so outlives it, which matters as the
    // manager works on it.
    DefinitionsManager reopened = Manager(*m_first, *again);
    EXPECT_EQ(again->reloads, 1);
    EXPECT_EQ(again->Working().GetCount(), 4);
}

// An edit that renames an entry locks its new title as well: no other
// console can take that title while this one holds the renamed entry, and a
// title another console is editing stops the save until it is given back.
TEST_F(ManagerLocksTest, ARenameLocksTheNewTitleToo)
{
    DefinitionsManager first = Manager(*m_first, *m_firstKind);
    m_first->wizard.rename = QStringLiteral("Renamed");
    ASSERT_TRUE(first.EditEntry(QStringLiteral("Ren")));
    QString user;
    QString computer;
    // The rename is not saved yet, but its title is already reserved on the server, so another
    // console cannot create a clash.
    EXPECT_FALSE(m_second->Client().TakeLock(2, QStringLiteral("Renamed"), kLocation, user, computer));
    EXPECT_EQ(computer, QStringLiteral("host1"));
    RecordedProgress progress;
    ASSERT_TRUE(first.Save(progress));
    // A successful save gives back the lock on the new title too.
    EXPECT_TRUE(m_second->Client().TakeLock(2, QStringLiteral("Renamed"), kLocation, user, computer));

    // The second console now holds "Taken"; the first renames "Other" to it.
    ASSERT_TRUE(m_second->Client().TakeLock(2, QStringLiteral("Taken"), kLocation, user, computer));
    m_first->wizard.rename = QStringLiteral("Taken");
    m_first->boxes.Clear();
    // The edit counts as done although its new title is held elsewhere. The user is told at once,
    // and it is the save that is stopped.
    ASSERT_TRUE(first.EditEntry(QStringLiteral("Other")));
    EXPECT_TRUE(m_first->boxes.boxes().value(0).startsWith(
        QStringLiteral("information:Entry Open for Editing|The selected entry is currently being edited by\nuser "
                       "joe using computer host2.")));
    // Storing now would write a title that host2 is still editing, so the save fails and the
    // rename stays pending.
    EXPECT_FALSE(first.Save(progress)) << m_first->boxes.boxes().join(u'\n').toStdString();
    EXPECT_TRUE(first.IsModified());
    EXPECT_FALSE(StoredTitles(*m_first).contains(QStringLiteral("Taken")));
    EXPECT_TRUE(m_second->Client().TakeLock(2, QString(), kLocation, user, computer));
    // Given back at once, because the next save needs this lock and would otherwise run through
    // its retries and fail.
    m_second->Client().ReleaseLock(2, QString(), kLocation);

    // With the title free, the next save can obtain the lock it lacked, and the pending rename is
    // stored without a second edit.
    m_second->Client().ReleaseLock(2, QStringLiteral("Taken"), kLocation);
    ASSERT_TRUE(first.Save(progress));
    EXPECT_TRUE(StoredTitles(*m_first).contains(QStringLiteral("Taken")));
}

// The first console saves in between, so the second has to merge over a stored set that still
// contains "Disk". If the earlier edit were applied after the deletion, or the deletion forgotten,
// "Disk" would come back.
TEST_F(ManagerLocksTest, AnEditedThenDeletedEntryStaysDeleted)
{
    DefinitionsManager first = Manager(*m_first, *m_firstKind);
    DefinitionsManager second = Manager(*m_second, *m_secondKind);
    ASSERT_TRUE(second.EditEntry(QStringLiteral("Disk")));
    m_second->boxes.Answer({ BoxAnswer::Yes });
    ASSERT_TRUE(second.DeleteEntries({ QStringLiteral("Disk") }));
    ASSERT_TRUE(first.EditEntry(QStringLiteral("Other")));
    RecordedProgress progress;
    ASSERT_TRUE(first.Save(progress));
    ASSERT_TRUE(second.Save(progress));
    // Compared without sorting, so the order of the remaining titles is checked as well.
    EXPECT_EQ(StoredTitles(*m_first), QStringList({ QStringLiteral("Other"), QStringLiteral("Ren") }));
}

// A failed store gives the file's lock back, while the entries being edited
// stay locked until their changes are stored, so no other console edits them
// before the save is tried again.
TEST_F(ManagerLocksTest, AFailedStoreIsReportedAndLeavesNoLockButTheEntries)
{
    DefinitionsManager first = Manager(*m_first, *m_firstKind);
    ASSERT_TRUE(first.EditEntry(QStringLiteral("Disk")));
    // Blocked after the manager has loaded and edited, so that the failure comes when saving and
    // not when opening.
    const QString file = BlockTheStoredFile();
    ASSERT_FALSE(file.isEmpty());

    RecordedProgress progress;
    EXPECT_FALSE(first.Save(progress));
    ASSERT_EQ(m_first->boxes.boxes().size(), 1);
    EXPECT_TRUE(
        m_first->boxes.boxes().first().startsWith(QStringLiteral("error:Save|Error saving Custom Displays -\n \n")));
    // Something must follow the fixed heading, so an error without a reason fails the test; the
    // wording is left open.
    EXPECT_GT(
        m_first->boxes.boxes().first().size(), QStringLiteral("error:Save|Error saving Custom Displays -\n \n").size());
    EXPECT_TRUE(first.IsModified());
    // Archiving comes after the store, so a failed store must leave no archive row.
    EXPECT_TRUE(m_first->archive.rows.isEmpty());
    QString user;
    QString computer;
    EXPECT_TRUE(m_second->Client().TakeLock(2, QString(), kLocation, user, computer));
    m_second->Client().ReleaseLock(2, QString(), kLocation);

    // Losing this lock would let host2 edit "Disk" while host1 still has an unsaved change to it.
    EXPECT_FALSE(m_second->Client().TakeLock(2, QStringLiteral("Disk"), kLocation, user, computer));
    EXPECT_EQ(computer, QStringLiteral("host1"));
    // Clears the path, so the server can write the file anew on the second try.
    ASSERT_TRUE(QDir(file).removeRecursively());
    ASSERT_TRUE(first.Save(progress));
    EXPECT_TRUE(m_second->Client().TakeLock(2, QStringLiteral("Disk"), kLocation, user, computer));
}

TEST_F(ManagerLocksTest, WithoutMd5TheSaveIsRefusedWithItsReasonAndNothingIsStored)
{
    DefinitionsManager first = Manager(*m_first, *m_firstKind);
    ASSERT_TRUE(first.EditEntry(QStringLiteral("Disk")));
    QFile file(QString::fromStdString(m_bed.Server().ProgramFolder()) + QStringLiteral("/joe/")
        + m_first->fixed.Services().Files().GetFileName(kCustomDisplayDefinitions));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Kept byte for byte, to show later that the refused save did not touch the file.
    const QByteArray stored = file.readAll();
    file.close();

    RecordedProgress progress;
    {
        // The block limits the guard to one save. When it ends the usual defaults are back, which
        // the successful save at the end relies on.
        const testsupport::FipsOnlyDefaults fipsOnly;
        // If the restriction did not take effect, the refusal expected next would prove nothing,
        // so the test stops here.
        ASSERT_TRUE(fipsOnly.IsSet());
        EXPECT_FALSE(first.Save(progress));
    }
    ASSERT_EQ(m_first->boxes.boxes().size(), 1);
    EXPECT_TRUE(m_first->boxes.boxes().first().startsWith(
        QStringLiteral("error:Save|Error saving Custom Displays -\n \nMD5 is not available on this system")))
        << m_first->boxes.boxes().first().toStdString();
    // The refused change stays pending, and the same edit is stored once MD5 is available again.
    EXPECT_TRUE(first.IsModified());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), stored);
    file.close();
    EXPECT_TRUE(first.Save(progress));
}

// The second console is behind by the first one's "Fresh", so its save has to read the stored file
// before writing. When that read fails, going on would overwrite "Fresh", so the save must stop.
TEST_F(ManagerLocksTest, AnUnreadableStoredFileStopsTheSaveUntilItCanBeMerged)
{
    DefinitionsManager first = Manager(*m_first, *m_firstKind);
    DefinitionsManager second = Manager(*m_second, *m_secondKind);
    m_first->wizard.newTitle = QStringLiteral("Fresh");
    ASSERT_TRUE(first.NewEntry());
    RecordedProgress progress;
    ASSERT_TRUE(first.Save(progress));
    ASSERT_TRUE(second.EditEntry(QStringLiteral("Disk")));

    const QString file = BlockTheStoredFile();
    ASSERT_FALSE(file.isEmpty());
    EXPECT_FALSE(second.Save(progress));
    EXPECT_TRUE(
        m_second->boxes.boxes().value(0).startsWith(QStringLiteral("error:Save|Error saving Custom Displays -\n \n")))
        << m_second->boxes.boxes().join(u'|').toStdString();
    EXPECT_TRUE(second.IsModified());
    QString user;
    QString computer;
    // Shows that the failed merge gave back the lock on the whole set, which the first console
    // needs for its next save.
    ASSERT_TRUE(m_first->Client().TakeLock(2, QString(), kLocation, user, computer));
    m_first->Client().ReleaseLock(2, QString(), kLocation);

    // Once the file is back, the next save merges it.
    ASSERT_TRUE(QDir(file).removeRecursively());
    // The first manager saved everything already, so it is marked as changed to make it write its
    // set, with "Fresh" in it, to the cleared path.
    first.SetModified(true);
    ASSERT_TRUE(first.Save(progress));
    ASSERT_TRUE(second.Save(progress));
    EXPECT_TRUE(StoredTitles(*m_second).contains(QStringLiteral("Fresh")));
}

} // namespace manager_locks_test
} // namespace tw::definitions::test
