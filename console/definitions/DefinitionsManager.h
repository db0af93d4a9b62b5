#pragma once
// DefinitionsManager: the widget-free core of the definitions manager
// dialog. It works on one kind's working store (DefinitionsManagerKind)
// for one owner (ManagerOwner), keeps the modified flag, the titles whose
// entry locks it holds and the changes it made since the last save, and
// runs the commands that change definitions, the editing locks and the save.
//
// Locks (DefinitionLocks), for kinds that use them: Edit takes the entry's
// lock before the editor runs; a changed entry keeps it until the next save,
// an unchanged one gives it back unless it was held before. An edit that
// renames its entry locks the new title too; while another console holds
// it, the save is refused (with its holder) until it is given back. Save
// takes the whole-file lock, retrying every 1000 ms; the 31st refusal asks
// (privilege OverrideEditingLocks) or tells the user to wait. A lock request that fails
// on the wire is an error, never a holder without names.
//
// Save and the other consoles: when the change mark says another console
// saved, the stored definitions are read and this manager's changes are
// put over them: its added, copied, edited and renamed entries replace or
// join the stored ones, its deletions (and the old titles of renamed
// entries) are removed. Every way out of a failed save gives the whole-file
// lock back; Close without saving gives back the entry locks it holds.
//
// Boxes go through the presenter; the archive and the selection pane are
// optional. UI thread only.

#include "console/core/MessageBoxPresenter.h"
#include "console/definitions/DefinitionsManagerKind.h"
#include "console/definitions/ManagerOwner.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace tw::shell {
class SessionPrivileges;
}

namespace tw::definitions {

class DefinitionArchive;
class DefinitionLocks;
class ManagerProgress;
class SelectionTreeRefresh;
class UiPause;

class DefinitionsManager {
public:
    static constexpr int kLockTries = 30;

    // Everything must outlive the manager; archive and selection may be null.
    struct Context {
        DefinitionLocks& locks;
        const shell::SessionPrivileges& privileges;
        MessageBoxPresenter& boxes;
        UiPause& pause;
        DefinitionArchive* archive = nullptr;
        SelectionTreeRefresh* selection = nullptr;
        // The logged-on user's name.
        QString userName;
    };

    // The rights are read from the kind here, once.
    DefinitionsManager(const Context& context, DefinitionsManagerKind& kind, ManagerOwner owner, bool selectMode);

    DefinitionsManagerKind& Kind() { return m_kind; }
    const ManagerOwner& Owner() const { return m_owner; }
    bool IsSelectMode() const { return m_selectMode; }
    bool CanCreate() const { return m_canCreate; }
    bool CanDelete() const { return m_canDelete; }
    bool CanEdit() const { return m_canEdit; }
    bool CanImport() const { return m_canImport; }
    bool IsModified() const { return m_modified; }
    // Asks whether the changes are saved before the dialog closes: Yes, No,
    // or Cancel to stay open.
    BoxAnswer AskToSaveChanges();
    void SetModified(bool modified) { m_modified = modified; }
    const QStringList& GetHeldTitles() const { return m_held; }
    QString OwnerName() const { return m_owner.OwnerName(m_context.userName); }
    QString LockLocation() const { return m_owner.LockLocation(m_context.userName); }
    QString CaptionBase() const { return m_owner.CaptionBase(m_kind.GetWindowTitle(m_selectMode)); }
    // Caption base, " (%u entry)" or " (%u entries)", and " *" while modified.
    QString Caption(int entryCount) const;

    // The first of "Copy of <title>", "Copy (2) of <title>", ... that is
    // none of the taken titles (exact comparison).
    static QString MakeCopyTitle(const QString& title, const QStringList& taken);

    // At opening: when the kind uses locks and another console changed the
    // owner's definitions, the stored ones replace the working store and the
    // selection pane is told. True when that happened.
    bool ReloadIfChanged(ManagerProgress& progress);

    // The commands; each answers whether the definitions changed (and then
    // sets the modified flag).
    bool NewEntry();
    // Copies every title; the new titles, in order.
    QStringList CopyEntries(const QStringList& titles, const QStringList& listed);
    // Asks "Really delete the highlighted entries ?" first.
    bool DeleteEntries(const QStringList& titles);
    // Takes the entry's lock (see the header comment), then runs the editor.
    bool EditEntry(const QString& title);
    // A definition made outside the manager's editors (a wizard's): `put`
    // adds it to the working store, or, when `replaces`, puts it over the
    // entry `title` there; either way after taking the lock of `title` as
    // EditEntry does, since another console may have stored and be editing
    // an entry of that title. True when put.
    bool PutEntry(const QString& title, bool replaces, const std::function<void()>& put);
    // Writes the working store (steps 1 to 5 of the progress, range 5); true
    // when stored. On success clears the modified flag and tells the
    // selection pane, so that its trees show what was stored.
    bool Save(ManagerProgress& progress);
    // The dialog closes without saving: the entry locks it holds go back.
    void CloseWithoutSaving();

private:
    bool Contains(const QStringList& titles, const QString& title) const;
    // Takes the entry's lock for a change, telling the user when it is
    // refused or failed; `heldBefore` says whether this manager held it.
    // A server that does not answer stops the change only when
    // `unansweredStops`; otherwise the change goes on without the lock.
    bool LockEntry(const QString& title, bool& heldBefore, bool unansweredStops = true);
    // Locks the titles an edit gave its entry (a rename), which another
    // console may be creating or editing; a title it could not lock waits
    // in m_unlockedRenames for the save.
    void lockRenamed(const QStringList& before);
    // Locks the renamed titles still unlocked and still present; false, with
    // the user told, when one is refused.
    bool lockUnlockedRenames();
    // Records what the operation did to the titles (added, removed, the
    // edited one changed).
    void NoteChanges(const QStringList& before, const QString& edited = {});
    void NotePut(const QString& title);
    void NoteRemoved(const QString& title);
    // Puts this manager's changes over the stored definitions; false, with
    // the read's error, when they could not be read.
    bool ReloadChanged(bool refreshSelection, QString& error);
    // False when the whole-file lock could not be had.
    bool TakeFileLock();
    // A lock another user holds (`held` names them): without the privilege
    // to override editing locks the user is told to try again or have the
    // administrator unlock `what` (false); with it, asked `question` (true on Yes).
    bool MayOverrideLock(const QString& title, const QString& held, const QString& what, const QString& question);
    [[nodiscard]] bool StoreFile(const QStringList& lines, QString& error);
    void ReleaseFileLock();

    Context m_context;
    DefinitionsManagerKind& m_kind;
    ManagerOwner m_owner;
    bool m_selectMode;
    bool m_canCreate;
    bool m_canDelete;
    bool m_canEdit;
    bool m_canImport;
    bool m_modified = false;
    // Another console saved and its definitions are not merged yet: a save
    // that could not read them must not write over them, nor forget that
    // they are there.
    bool m_mustReload = false;
    QStringList m_held;
    // The entry locks held now: a save gives them back, the held titles stay.
    QStringList m_locked;
    // Titles given by a rename whose lock was refused: no save until held.
    QStringList m_unlockedRenames;
    // Changes since the last save.
    QStringList m_put;
    QStringList m_removed;
};

} // namespace tw::definitions
