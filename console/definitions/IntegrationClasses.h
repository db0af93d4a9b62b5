#pragma once
// CIntegrationClasses: the store of the integration classes of one area,
// kept in the definition file "Integration Classes.txt" (kind 13) with the
// contents and product text "Integration Classes".
//
// File layout, per class in store order, after the header:
//   "101 <name>"
//   "102 <line>"   one per comment line
//   "103 <line>"   one per common code line
//   "104 <entry>"  one per access-control entry
//   per routine: "#", "201 <name>", "202 <line>" per code line, "@R@"
//   "@C@"          end of the class
// then one line "#" and the trailer (product line and checksum block).
// Reading passes over empty lines and lines beginning with "#", so code
// lines keep their empty and "#" lines only behind their field codes. A
// class without a name or without its closing "@C@" is dropped, and so is
// a routine without its "@R@"; unknown codes are ignored.
//
// Class names are compared exactly (two classes may differ only in case),
// except by FindNoCase. The console keeps one store of the user's own
// classes; library mappings and the managers build further ones. New and
// Edit run the IntegrationClassEditor registered for kIntegrationClasses.
// UI thread only; no lock.

#include "console/definitions/DefinitionFiles.h"
#include "console/definitions/DefinitionList.h"
#include "console/definitions/FieldTable.h"
#include "console/definitions/IntegrationClass.h"

#include <vector>

namespace tw::definitions {

class DefinitionLoadProgress;

class CIntegrationClasses final : public CDefinitionList {
public:
    static constexpr const char* kTitle = "Integration Classes";
    static constexpr KindInfo kKind { kIntegrationClasses, kTitle, KindArea::User, "@C@", TitleMatch::Exact,
        FolderOrder::Store, true, true, kGrowBy, "integration class" };

    // No classes, not loaded. `services` must outlive the store.
    explicit CIntegrationClasses(CDefinitionServices& services);

    // Replaces every class by those of the lines; sets loaded. Always true.
    bool ParseLines(DefinitionLoadProgress* progress, const QStringList& lines) override;
    void SerializeAll(QStringList& lines) const override;
    // Names and access lines; classes have no folders.
    void DescribeEntries(QList<EntryFacts>& facts) const override;
    // The classes whose names are among `titles` (exact), in store order.
    void SerializeSome(const QStringList& titles, QStringList& lines, const QString& product) const;

    // Null when out of range.
    const CIntegrationClass* GetAt(int index) const;
    // The class of exactly that name, or the first equal without regard to case; null when none.
    const CIntegrationClass* Find(const QString& name) const;
    const CIntegrationClass* FindNoCase(const QString& name) const;
    void Add(const CIntegrationClass& integrationClass) { m_classes.push_back(integrationClass); }
    // Replaces the class of exactly that name; nothing when there is none.
    void Update(const QString& name, const CIntegrationClass& integrationClass);
    // Deletes the class of exactly that name.
    void Remove(const QString& name);
    void CopyAll(const CIntegrationClasses& other) { m_classes = other.m_classes; }
    // Deletes every class and clears the loaded flag.
    void DeleteAll();
    bool IsLoaded() const { return m_loaded; }

    // The nine operations.
    int GetCount() const override { return int(m_classes.size()); }
    // Without a registered editor: an error in the log, and false.
    bool New() override;
    // False at once for a name no class has exactly.
    bool Edit(const QString& title) override;
    int GetTitles(QStringList& titles) const override;

private:
    FieldTable<CIntegrationRoutine> m_routineFields;
    FieldTable<CIntegrationClass> m_fields;
    std::vector<CIntegrationClass> m_classes;
    bool m_loaded = false;
};

} // namespace tw::definitions
