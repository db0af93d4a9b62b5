/*
 * Lets the manager dialog edit real custom displays while the application list stays untouched
 * until a save. Edits go to m_working, and Stored then copies it over the application list.
 * ReadStored loads a separate list, and RemoveEntry, PutEntry and Assign take their target as a
 * parameter, so they can work on either. The application list, the services and the include
 * resolver are held by reference and must outlive the kind.
 */
#pragma once
// A definitions-manager kind over custom displays for the manager's tests:
// the working store is a copy of an "application" store, which takes the
// working copy back after every save. Rights and locks as the test sets them.

#include "console/customdisplay/CusDspList.h"
#include "console/definitions/DefinitionsManagerKind.h"

#include <memory>

namespace tw::definitions::test {

class CustomDisplaysKind final : public DefinitionsManagerKind {
public:
    CustomDisplaysKind(customdisplay::CCusDspList& application, CDefinitionServices& services,
        const scripts::CIncludeResolver& includes)
        : m_application(application)
        , m_services(services)
        , m_includes(includes)
        , m_working(services, includes)
    {
        m_working.Copy(application);
        m_working.ResetEntries();
    }

    CDefinitionList& Store() override { return m_working; }
    customdisplay::CCusDspList& Working() { return m_working; }
    int GetKindNumber() const override { return 2; }
    QString GetWindowTitle(bool selectMode) const override
    {
        return selectMode ? QStringLiteral("Select A Custom Display") : QStringLiteral("Custom Displays");
    }
    std::optional<QString> GetFolderColumn() const override { return QStringLiteral("Folder"); }
    QString GetColumnTitles() const override { return {}; }
    int GetBitmapId() const override { return 216; }
    void ListEntries(ManagerEntries& entries) const override
    {
        // One pass fills the four lists, so position i in each describes the same display, and the
        // item data is its index in the working store. A display without a description gets an
        // empty detail, since value(0) tolerates an empty list.
        for (int i = 0; i < m_working.GetCount(); ++i) {
            const customdisplay::CCusDspDef& display = m_working.GetAt(i);
            entries.titles.append(display.GetTitle());
            entries.folders.append(display.GetFolder());
            entries.details.append(display.GetDescription().value(0));
            entries.itemData.append(i);
        }
    }
    // The four rights share one public flag that is read on each call, so a test can change them
    // while a dialog is open.
    bool CanCreate() const override { return rights; }
    bool CanDelete() const override { return rights; }
    bool CanImport() const override { return rights; }
    bool CanEdit() const override { return rights; }
    bool CanTest() const override { return false; }
    bool UsesLocks() const override { return true; }
    void CopyEntry(const QString& source, const QString& title) override
    {
        // The display is copied by value and renamed before it is added, leaving the source as it
        // was. The source title must exist, because the result of Find is used unchecked, and the
        // caller picks a free title for the copy.
        customdisplay::CCusDspDef copy = *m_working.Find(source);
        copy.SetTitle(title);
        m_working.Add(copy);
    }
    void DeleteEntries(const QStringList& titles) override
    {
        for (const QString& title : titles)
            m_working.Remove(title);
    }
    bool OnSelected(const QString& title) override
    {
        selected = title;
        return true;
    }
    std::unique_ptr<CDefinitionList> ReadStored(QString& error) override
    {
        // Loads into a new list, so unsaved edits in the working store are not disturbed. On
        // failure the caller gets null and the error text from Load.
        auto stored = std::make_unique<customdisplay::CCusDspList>(m_services, m_includes);
        if (!stored->Load(nullptr, error))
            return nullptr;
        return stored;
    }
    void RemoveEntry(CDefinitionList& store, const QString& title) override { List(store).Remove(title); }
    void PutEntry(const CDefinitionList& from, const QString& title, CDefinitionList& into) override
    {
        const auto& source = static_cast<const customdisplay::CCusDspList&>(from);
        // The title must be present in the source list, as its index is used directly. In the
        // target, a negative index means absent, which decides between adding and replacing and
        // keeps one entry per title.
        const customdisplay::CCusDspDef& entry = source.GetAt(source.IndexOf(title));
        if (List(into).IndexOf(title) >= 0)
            List(into).Replace(title, entry);
        else
            List(into).Add(entry);
    }
    void Assign(CDefinitionList& into, const CDefinitionList& from) override
    {
        List(into).Copy(static_cast<const customdisplay::CCusDspList&>(from));
    }
    void Reloaded() override
    {
        m_working.ResetEntries();
        // Counted so that tests can tell whether, and how often, the manager reloaded.
        ++reloads;
    }
    bool StoreMapped(const QStringList&, QString& error) override
    {
        error = QStringLiteral("This kind is never mapped.");
        return false;
    }
    void Stored() override { m_application.Copy(m_working); }

    bool rights = true;
    QString selected;
    int reloads = 0;

private:
    static customdisplay::CCusDspList& List(CDefinitionList& store)
    {
        // The cast is unchecked, so each store passed in must be a CCusDspList. Those handed out
        // by Store and ReadStored are.
        return static_cast<customdisplay::CCusDspList&>(store);
    }

    customdisplay::CCusDspList& m_application;
    CDefinitionServices& m_services;
    const scripts::CIncludeResolver& m_includes;
    customdisplay::CCusDspList m_working;
};

} // namespace tw::definitions::test
