/*
 * Runs the commands of a definitions manager on one working store and merges the result with what
 * other consoles stored. Creating, editing, deleting and putting compare the store's titles before
 * and after, and note the differences as put or removed titles; a reload replays these two lists
 * over a freshly read store. For kinds with locks, an edit or a put first asks for the entry's
 * lock, while a save takes the file's lock, merges if needed, writes, and gives the locks back. A
 * save clears the two lists only once the write succeeded, so a failed save can be repeated.
 */
#include "console/definitions/DefinitionsManager.h"

#include "console/definitions/DefinitionList.h"
#include "console/definitions/DefinitionLocks.h"
#include "console/definitions/ManagerServices.h"

#include "console/core/MessageBoxPresenter.h"
#include "console/core/SessionPrivileges.h"

#include <utility>

namespace tw::definitions {

namespace definitions_manager {

constexpr std::chrono::milliseconds kRetryWait { 1000 };
constexpr std::chrono::milliseconds kFinishedWait { 250 };

const QString kEditTitle = QStringLiteral("Entry Open for Editing");
const QString kUpdateTitle = QStringLiteral("Entries being Updated");

} // namespace definitions_manager

using namespace definitions_manager;

DefinitionsManager::DefinitionsManager(
    const Context& context, DefinitionsManagerKind& kind, ManagerOwner owner, bool selectMode)
    : m_context(context)
    , m_kind(kind)
    , m_owner(std::move(owner))
    , m_selectMode(selectMode)
    , m_canCreate(kind.CanCreate())
    , m_canDelete(kind.CanDelete())
    , m_canEdit(kind.CanEdit())
    , m_canImport(kind.CanImport())
{
}

QString DefinitionsManager::Caption(int entryCount) const
{
    QString caption = CaptionBase()
        + QStringLiteral(" (%1 %2)")
              .arg(entryCount)
              .arg(entryCount == 1 ? QStringLiteral("entry") : QStringLiteral("entries"));
    if (m_modified)
        caption += QStringLiteral(" *");
    return caption;
}

QString DefinitionsManager::MakeCopyTitle(const QString& title, const QStringList& taken)
{
    QString candidate = QStringLiteral("Copy of ") + title;
    // With "Copy of A" and "Copy (2) of A" taken, n goes from 2 to 3 and "Copy (3) of A" is
    // returned. The title is filled in last, so a "%1" inside it is not replaced.
    for (int n = 2; taken.contains(candidate); ++n)
        candidate = QStringLiteral("Copy (%1) of %2").arg(n).arg(title);
    return candidate;
}

bool DefinitionsManager::ReloadIfChanged(ManagerProgress& progress)
{
    if (!m_kind.UsesLocks() || !m_context.locks.HasChanged(std::uint32_t(m_kind.GetKindNumber()), LockLocation()))
        return false;
    progress.Step(1, QStringLiteral("Reloading Changed Definitions"));
    QString error;
    // With nothing put or removed yet, as at opening, the merge is a plain replacement of the
    // working store. The error text is not shown here: the save reads again and reports a failure
    // then.
    const bool reloaded = ReloadChanged(true, error);
    // What could not be read now is read before the next save.
    m_mustReload = !reloaded;
    progress.Step(2, QStringLiteral("Finished"));
    m_context.pause.Pause(kFinishedWait);
    return reloaded;
}

bool DefinitionsManager::NewEntry()
{
    // New() answers only whether an entry was made, so the titles are taken first and NoteChanges
    // finds the new one by comparison.
    QStringList before;
    m_kind.Store().GetTitles(before);
    if (!m_kind.Store().New())
        return false;
    NoteChanges(before);
    m_modified = true;
    return true;
}

QStringList DefinitionsManager::CopyEntries(const QStringList& titles, const QStringList& listed)
{
    QStringList copies;
    for (const QString& title : titles) {
        const QString copy = MakeCopyTitle(title, listed);
        m_kind.CopyEntry(title, copy);
        // The new title is known here, so it is noted directly, without comparing the titles
        // before and after.
        NotePut(copy);
        copies.append(copy);
    }
    if (!copies.isEmpty())
        m_modified = true;
    return copies;
}

BoxAnswer DefinitionsManager::AskToSaveChanges()
{
    return m_context.boxes.ask(CaptionBase(),
        QStringLiteral("The definitions have changed.\n \nDo you want to save the changes?"),
        { BoxButtons::Icon::Question, BoxAnswer::Yes, true });
}

bool DefinitionsManager::DeleteEntries(const QStringList& titles)
{
    // An empty list returns before the question is put; any answer but Yes leaves the store and
    // the notes as they were.
    if (titles.isEmpty()
        || m_context.boxes.ask(QStringLiteral("Delete"), QStringLiteral("Really delete the highlighted entries ?"),
               { BoxButtons::Icon::Question, BoxAnswer::Yes })
            != BoxAnswer::Yes)
        return false;
    QStringList before;
    m_kind.Store().GetTitles(before);
    m_kind.DeleteEntries(titles);
    // Comparing with what is left, instead of noting `titles` outright, keeps an entry that was
    // not deleted out of the removed list.
    NoteChanges(before);
    m_modified = true;
    return true;
}

bool DefinitionsManager::EditEntry(const QString& title)
{
    const auto type = std::uint32_t(m_kind.GetKindNumber());
    bool heldBefore = false;
    if (!LockEntry(title, heldBefore))
        return false;
    QStringList before;
    m_kind.Store().GetTitles(before);
    const bool changed = m_kind.Store().Edit(title);
    if (m_kind.UsesLocks() && !changed && !heldBefore) {
        m_context.locks.Release(type, LockLocation(), title);
        // Both lists must lose the title: left in m_held, the next edit would take it as held
        // before and keep its lock; left in m_locked, closing would release it a second time.
        m_held.removeAll(title);
        m_locked.removeAll(title);
    }
    if (!changed)
        return false;
    // A change inside the entry leaves the titles equal, so the edited title is passed to be noted
    // as put. After a rename of A to B, A is no longer present and is noted as removed, B as put.
    NoteChanges(before, title);
    m_modified = true;
    lockRenamed(before);
    return true;
}

void DefinitionsManager::lockRenamed(const QStringList& before)
{
    if (!m_kind.UsesLocks())
        return;
    QStringList after;
    m_kind.Store().GetTitles(after);
    // Titles absent from `before` are those the edit introduced. A title waits for the save only
    // when its lock was refused and not overridden; an unanswered request counts as success here,
    // and the edit itself is never undone.
    for (const QString& title : std::as_const(after)) {
        bool heldBefore = false;
        if (!Contains(before, title) && !LockEntry(title, heldBefore, false) && !m_unlockedRenames.contains(title))
            m_unlockedRenames.append(title);
    }
}

bool DefinitionsManager::lockUnlockedRenames()
{
    QStringList present;
    m_kind.Store().GetTitles(present);
    // A title leaves the list when its lock request does not stop the change, or when the entry is
    // gone from the store, renamed again or deleted. On a refusal it stays at the front, so the
    // next save asks for it again.
    while (!m_unlockedRenames.isEmpty()) {
        const QString title = m_unlockedRenames.front();
        bool heldBefore = false;
        if (Contains(present, title) && !LockEntry(title, heldBefore, false))
            return false;
        m_unlockedRenames.removeFirst();
    }
    return true;
}

bool DefinitionsManager::Save(ManagerProgress& progress)
{
    const auto type = std::uint32_t(m_kind.GetKindNumber());
    progress.Step(1, QStringLiteral("Merging Changes"));
    if (m_kind.UsesLocks()) {
        // Saving a renamed entry over one another console is editing would
        // lose that console's work. Asked before the file's lock, whose
        // holder the server grants every entry of the file.
        if (!lockUnlockedRenames() || !TakeFileLock())
            return false;
        // The mark only ever raises the flag, so a read that failed earlier is repeated even when
        // no new change is reported. It is looked at under the file's lock, so that a console
        // saving under the same lock cannot come between this check and the write.
        if (m_context.locks.HasChanged(type, LockLocation()))
            m_mustReload = true;
        QString error;
        // The selection pane is not refreshed by this merge, since the save refreshes it once the
        // file is stored.
        if (m_mustReload && !ReloadChanged(false, error)) {
            // Writing now would lose what the other console stored.
            ReleaseFileLock();
            m_context.boxes.showError(QStringLiteral("Save"),
                QStringLiteral("Error saving %1 -\n \n%2").arg(m_kind.Store().Contents(), error));
            return false;
        }
        m_mustReload = false;
        m_context.locks.MarkChange(type, LockLocation());
    }
    progress.Step(2, QStringLiteral("Building Data File"));
    QStringList lines;
    QString error;
    bool stored = m_kind.Store().SerializeForSaving(lines, error);
    // A failed serialization skips the write; `error` comes from whichever step failed, and both
    // share the message below.
    if (stored) {
        progress.Step(3, QStringLiteral("Saving to Authorization Server"));
        stored = StoreFile(lines, error);
    }
    if (!stored) {
        ReleaseFileLock();
        m_context.boxes.showError(
            QStringLiteral("Save"), QStringLiteral("Error saving %1 -\n \n%2").arg(m_kind.Store().Contents(), error));
        return false;
    }
    // The edited entries stay locked until their changes are stored.
    if (m_kind.UsesLocks()) {
        for (const QString& title : std::as_const(m_held))
            m_context.locks.Release(type, LockLocation(), title);
        // Emptied so that closing later has no entry lock left to give back.
        m_locked.clear();
    }
    ReleaseFileLock();
    // The file now contains these changes. Kept any longer, the notes would put these entries over
    // later changes of another console at the next merge.
    m_put.clear();
    m_removed.clear();
    m_modified = false;
    m_kind.Stored();
    // The pane's nodes carry indexes into the stores: left as they were, they
    // would leave out what was added and point at the wrong entries.
    if (m_context.selection)
        m_context.selection->RefreshTree();
    progress.Step(4, QStringLiteral("Archiving"));
    // The archive gets the same lines that were stored. It runs after the save is complete, and
    // its outcome does not alter the result.
    if (m_context.archive)
        m_context.archive->ArchiveUserFile(m_context.userName, OwnerName(), m_kind.Store().Contents(), lines, progress);
    progress.Step(5, QStringLiteral("Finished"));
    m_context.pause.Pause(kFinishedWait);
    return true;
}

void DefinitionsManager::CloseWithoutSaving()
{
    if (!m_kind.UsesLocks())
        return;
    // Goes through m_locked and not m_held, which may still name titles whose locks an earlier
    // save gave back.
    for (const QString& title : std::as_const(m_locked))
        m_context.locks.Release(std::uint32_t(m_kind.GetKindNumber()), LockLocation(), title);
    m_locked.clear();
}

bool DefinitionsManager::Contains(const QStringList& titles, const QString& title) const
{
    const KindInfo& info = m_kind.Store().Info();
    // Kinds with TitleMatch::Never are compared by exact text, the others by the kind's own rule,
    // so titles which that rule treats as the same count as one entry in the notes.
    for (const QString& candidate : titles)
        if (info.titles == TitleMatch::Never ? candidate == title : SameTitle(info, candidate, title))
            return true;
    return false;
}

void DefinitionsManager::NoteChanges(const QStringList& before, const QString& edited)
{
    QStringList after;
    m_kind.Store().GetTitles(after);
    // With A and B before, and A and C after, B is noted as removed and C as put; A is noted only
    // when it is passed as `edited`.
    for (const QString& title : before)
        if (!Contains(after, title))
            NoteRemoved(title);
    for (const QString& title : after)
        if (!Contains(before, title))
            NotePut(title);
    if (!edited.isEmpty() && Contains(after, edited))
        NotePut(edited);
}

void DefinitionsManager::NotePut(const QString& title)
{
    // A title is in at most one of the two lists. Deleting A and then creating a new A leaves it
    // only in m_put, so a merge replaces the stored A instead of dropping it.
    m_removed.removeIf([&](const QString& removed) { return Contains({ removed }, title); });
    if (!Contains(m_put, title))
        m_put.append(title);
}

void DefinitionsManager::NoteRemoved(const QString& title)
{
    // The reverse case: an entry added and then deleted before a save ends up only in m_removed,
    // though the file may never have had it.
    m_put.removeIf([&](const QString& put) { return Contains({ put }, title); });
    if (!Contains(m_removed, title))
        m_removed.append(title);
}

bool DefinitionsManager::ReloadChanged(bool refreshSelection, QString& error)
{
    // The merge works on the copy just read and reaches the working store only at the end, so a
    // failed read leaves the working store untouched. The put and removed lists are not cleared
    // here, because the changes are still unsaved and a later merge needs them again.
    const std::unique_ptr<CDefinitionList> stored = m_kind.ReadStored(error);
    if (!stored)
        return false;
    CDefinitionList& working = m_kind.Store();
    QStringList present;
    working.GetTitles(present);
    for (const QString& title : std::as_const(m_removed))
        m_kind.RemoveEntry(*stored, title);
    for (const QString& title : std::as_const(m_put)) {
        // A noted title that the working store no longer has offers nothing to copy, so it is
        // taken out of the stored definitions instead.
        if (Contains(present, title))
            m_kind.PutEntry(working, title, *stored);
        else
            m_kind.RemoveEntry(*stored, title);
    }
    m_kind.Assign(working, *stored);
    m_kind.Reloaded();
    if (refreshSelection && m_context.selection)
        m_context.selection->RefreshTree();
    return true;
}

bool DefinitionsManager::LockEntry(const QString& title, bool& heldBefore, bool unansweredStops)
{
    // Reset first, because the early returns leave it as it is. True means that the change may go
    // on, not that a lock is held: kinds without locks and tolerated failures also return true,
    // and record nothing in m_held or m_locked.
    heldBefore = false;
    if (!m_kind.UsesLocks())
        return true;
    const auto type = std::uint32_t(m_kind.GetKindNumber());
    const LockReply reply = m_context.locks.Take(type, LockLocation(), title);
    if (reply.status == LockReply::Status::Failed && !unansweredStops)
        return true;
    if (reply.status == LockReply::Status::Failed) {
        m_context.boxes.showError(kEditTitle,
            QStringLiteral("The selected entry could not be locked for editing:\n"
                           "the authorization server did not answer."));
        return false;
    }
    // A granted lock skips this block; a refused one gets past it only by being forced, so both
    // end in the same bookkeeping below.
    if (reply.status == LockReply::Status::Refused) {
        const QString text = QStringLiteral("The selected entry is currently being edited by\n"
                                            "user %1 using computer %2.\n\n")
                                 .arg(reply.holderUser, reply.holderComputer);
        if (!MayOverrideLock(kEditTitle, text, QStringLiteral("entry"),
                QStringLiteral("Do you want to unlock the entry and edit it?")))
            return false;
        m_context.locks.Force(type, LockLocation(), title);
    }
    // Must be read before the title is appended, or it would be true every time.
    heldBefore = m_held.contains(title);
    if (!heldBefore)
        m_held.append(title);
    if (!m_locked.contains(title))
        m_locked.append(title);
    return true;
}

bool DefinitionsManager::PutEntry(const QString& title, bool replaces, const std::function<void()>& put)
{
    // A new entry is locked too: another console may have stored one of its
    // title meanwhile, which the save's merge puts it over, and may be
    // editing it. Without an answer it is put all the same, and the save
    // says that the server did not answer.
    bool heldBefore = false;
    if (!LockEntry(title, heldBefore, replaces))
        return false;
    QStringList before;
    m_kind.Store().GetTitles(before);
    put();
    // A replaced entry keeps its title and would not show in the comparison, so it is named; a new
    // one is found as an added title.
    NoteChanges(before, replaces ? title : QString());
    m_modified = true;
    return true;
}

bool DefinitionsManager::MayOverrideLock(
    const QString& title, const QString& held, const QString& what, const QString& question)
{
    if (!m_context.privileges.HasPrivilege(shell::Privilege::OverrideEditingLocks)) {
        // The text in `held` ends with a blank line, as the advice or the question is appended
        // directly. Only the literal goes through arg, so a "%1" in a user or computer name is
        // left alone.
        m_context.boxes.showInformation(title,
            held
                + QStringLiteral("Please try again shortly, or contact your system\n"
                                 "administrator to unlock the %1.")
                      .arg(what));
        return false;
    }
    return m_context.boxes.ask(title, held + question, { BoxButtons::Icon::Information, BoxAnswer::Yes })
        == BoxAnswer::Yes;
}

bool DefinitionsManager::TakeFileLock()
{
    const auto type = std::uint32_t(m_kind.GetKindNumber());
    for (int refusals = 0;;) {
        // An empty title stands for the lock of the whole file, here as in Force and
        // ReleaseFileLock.
        const LockReply reply = m_context.locks.Take(type, LockLocation(), {});
        if (reply.status == LockReply::Status::Granted)
            return true;
        if (reply.status == LockReply::Status::Failed) {
            m_context.boxes.showError(kUpdateTitle,
                QStringLiteral("The definitions could not be locked for saving:\n"
                               "the authorization server did not answer."));
            return false;
        }
        // Refusals 1 to 30 each wait 1000 ms and try again, about 30 seconds in all. The 31st
        // falls through, and the message names the holder given by that latest reply.
        if (++refusals <= kLockTries) {
            m_context.pause.Pause(kRetryWait);
            continue;
        }
        const QString text = QStringLiteral("The selected items are currently being updated by\n"
                                            "user %1 using computer %2.\n\n"
                                            "This update has taken longer than is usual, and may have failed.\n\n")
                                 .arg(reply.holderUser, reply.holderComputer);
        if (!MayOverrideLock(kUpdateTitle, text, QStringLiteral("entries"),
                QStringLiteral("Do you want your update to go ahead and overwrite their changes?")))
            return false;
        m_context.locks.Force(type, LockLocation(), {});
        m_context.pause.Pause(kRetryWait);
        return true;
    }
}

bool DefinitionsManager::StoreFile(const QStringList& lines, QString& error)
{
    // A mapping's definitions are written through the kind, other owners' by the store itself;
    // both get lines that are already serialized and report through `error`.
    if (m_owner.IsMapping())
        return m_kind.StoreMapped(lines, error);
    return m_kind.Store().WriteLines(lines, error);
}

void DefinitionsManager::ReleaseFileLock()
{
    m_context.locks.Release(std::uint32_t(m_kind.GetKindNumber()), LockLocation(), {});
}

} // namespace tw::definitions
