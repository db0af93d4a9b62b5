#pragma once
// The definitions-manager kind the display's wizards store through: the
// working store is a copy of the console's list of the kind, which takes
// the working copy back after a successful save. Only the save's side is
// used (the wizards run their own editors), so the kind offers no editing
// rights and no selection. UI thread only.

#include "console/definitions/DefinitionsManagerKind.h"

#include <functional>
#include <memory>
#include <utility>

namespace tw::alarms {

template <class List> class WizardStoreKind final : public definitions::DefinitionsManagerKind {
public:
    // `make` gives an empty list of the kind; `number` is the managers' kind
    // number and `title` their window title, which is also the text of the
    // kind's category in the selection pane. `application` must outlive the kind.
    WizardStoreKind(List& application, std::function<std::unique_ptr<List>()> make, int number, QString title)
        : m_application(application)
        , m_make(std::move(make))
        , m_working(m_make())
        , m_number(number)
        , m_title(std::move(title))
    {
        m_working->Copy(application);
    }

    definitions::CDefinitionList& Store() override { return *m_working; }
    List& Working() { return *m_working; }
    int GetKindNumber() const override { return m_number; }
    QString GetWindowTitle(bool) const override { return m_title; }
    std::optional<QString> GetFolderColumn() const override { return QStringLiteral("Folder"); }
    QString GetColumnTitles() const override { return {}; }
    int GetBitmapId() const override { return 0; }
    void ListEntries(definitions::ManagerEntries& entries) const override
    {
        for (int i = 0; i < m_working->GetCount(); ++i) {
            entries.titles.append(m_working->GetAt(i).GetTitle());
            entries.folders.append(m_working->GetAt(i).GetFolder());
            entries.details.append(QString());
            entries.itemData.append(i);
        }
    }
    bool CanCreate() const override { return false; }
    bool CanDelete() const override { return false; }
    bool CanImport() const override { return false; }
    bool CanEdit() const override { return false; }
    bool CanTest() const override { return false; }
    bool UsesLocks() const override { return true; }
    void CopyEntry(const QString&, const QString&) override { }
    void DeleteEntries(const QStringList&) override { }
    bool OnSelected(const QString&) override { return false; }
    std::unique_ptr<definitions::CDefinitionList> ReadStored(QString& error) override
    {
        std::unique_ptr<List> stored = m_make();
        if (!stored->Load(nullptr, error))
            return nullptr;
        return stored;
    }
    void RemoveEntry(definitions::CDefinitionList& store, const QString& title) override { Of(store).Remove(title); }
    void PutEntry(
        const definitions::CDefinitionList& from, const QString& title, definitions::CDefinitionList& into) override
    {
        const auto* entry = static_cast<const List&>(from).Find(title);
        if (!entry)
            return;
        if (Of(into).Exists(title))
            Of(into).Update(title, *entry);
        else
            Of(into).Add(*entry);
    }
    void Assign(definitions::CDefinitionList& into, const definitions::CDefinitionList& from) override
    {
        Of(into).Copy(static_cast<const List&>(from));
    }
    void Reloaded() override { }
    [[nodiscard]] bool StoreMapped(const QStringList&, QString& error) override
    {
        error = QStringLiteral("The wizards store only the user's own definitions.");
        return false;
    }
    void Stored() override { m_application.Copy(*m_working); }

private:
    static List& Of(definitions::CDefinitionList& store) { return static_cast<List&>(store); }

    List& m_application;
    std::function<std::unique_ptr<List>()> m_make;
    std::unique_ptr<List> m_working;
    int m_number;
    QString m_title;
};

} // namespace tw::alarms
