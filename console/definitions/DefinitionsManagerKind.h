#pragma once
// DefinitionsManagerKind: what one definition kind answers to its
// definitions manager (DefinitionsManager.h). The manager runs the list,
// the commands, the locks and the save; it reads, writes, titles and edits
// the kind's working store through the store's own face (DefinitionList.h)
// and asks the kind only what that face cannot say.
//
// The working store is the kind's copy of the owner's definitions; it
// lives as long as the kind object. Stores handed to RemoveEntry, PutEntry
// and Assign are stores of the kind (the working store or one ReadStored
// made). UI thread only.

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace tw::definitions {

class CDefinitionList;

// What ListEntries fills: one element per entry in each list. Detail texts
// of several columns are joined by "{{=}}".
struct ManagerEntries {
    QStringList titles;
    QStringList details;
    QStringList folders;
    QList<qint64> itemData;
};

class DefinitionsManagerKind {
public:
    virtual ~DefinitionsManagerKind() = default;

    virtual CDefinitionList& Store() = 0;
    // The managers' own number, 0 to 18: geometry key and lock type.
    virtual int GetKindNumber() const = 0;
    virtual QString GetWindowTitle(bool selectMode) const = 0;
    // The folder column's title; none without one.
    virtual std::optional<QString> GetFolderColumn() const = 0;
    // Empty: one column "Comment"; "@a,b": one column per part; else one
    // column of that title.
    virtual QString GetColumnTitles() const = 0;
    virtual int GetBitmapId() const = 0;
    virtual void ListEntries(ManagerEntries& entries) const = 0;

    // The rights of the logged-on user over the kind.
    virtual bool CanCreate() const = 0;
    virtual bool CanDelete() const = 0;
    virtual bool CanImport() const = 0;
    virtual bool CanEdit() const = 0;
    virtual bool CanTest() const = 0;
    // Whether the kind takes editing locks and change marks.
    virtual bool UsesLocks() const = 0;

    // Adds a copy of the source entry under the new title.
    virtual void CopyEntry(const QString& source, const QString& title) = 0;
    virtual void DeleteEntries(const QStringList& titles) = 0;
    // Select mode: the entry chosen at OK.
    virtual bool OnSelected(const QString& title) = 0;

    // The owner's definitions as stored now, in a store of their own; null
    // with the error when they could not be read.
    virtual std::unique_ptr<CDefinitionList> ReadStored(QString& error) = 0;
    // Removes the titled entry from the store; nothing when it has none.
    virtual void RemoveEntry(CDefinitionList& store, const QString& title) = 0;
    // The titled entry of `from` replaces the entry of that title in
    // `into`, or is added there.
    virtual void PutEntry(const CDefinitionList& from, const QString& title, CDefinitionList& into) = 0;
    // `into` becomes a copy of `from`.
    virtual void Assign(CDefinitionList& into, const CDefinitionList& from) = 0;
    // After the working store was replaced by stored definitions.
    virtual void Reloaded() = 0;
    // Writes the lines into a mapping's area (owners above 0).
    [[nodiscard]] virtual bool StoreMapped(const QStringList& lines, QString& error) = 0;
    // After a successful store: the application's store takes the working
    // copy, the windows that show the kind are told.
    virtual void Stored() = 0;
};

} // namespace tw::definitions
