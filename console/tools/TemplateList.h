#pragma once
// CTemplateList: saved input-field templates, the user's own (kind 25,
// "Templates.txt" in the user's area) or the system-wide ones (kind 26,
// "System-wide Templates.txt" in the system-wide area); both files have the
// contents "Templates".
//
// File layout, per template after the header ("%03d %s" lines):
//   "100 <title>", "101 <description>", "102 <folder>"
//   per field: "#", "200 <code>", "201 <page>", "202 <label>",
//              "204 <type>", "203 <value>", "#", "@F@"
//   "#", "@T@", "#"
// then the trailer with the checksum. Reading skips empty lines, lines
// beginning with "#", lines without a blank and unknown codes; "@F@" closes
// a field, "@T@" a template; what follows the last of them is dropped.
//
// Titles are compared exactly by Find and Remove; TitleExists answers false.
// The store has no editor: New and Edit do nothing. UI thread only; no lock.

#include "console/definitions/DefinitionFiles.h"
#include "console/definitions/DefinitionList.h"
#include "console/definitions/FieldTable.h"
#include "console/tools/TemplateDef.h"

#include <vector>

namespace tw::tools {

class CTemplateList final : public definitions::CDefinitionList {
public:
    static constexpr const char* kContents = "Templates";
    // The row of the user's kind; the system-wide kind shares it but for its file.
    static constexpr definitions::KindInfo kKind { definitions::kTemplates, kContents, definitions::KindArea::Both,
        "@T@", definitions::TitleMatch::Never, definitions::FolderOrder::SortedUnique, false, true, 25000, nullptr };

    // Empty. `services` must outlive the list.
    explicit CTemplateList(definitions::CDefinitionServices& services);

    // The system-wide file when `system`, else the user's; a missing file is
    // no templates. A failed read leaves the store as it was.
    using CDefinitionList::Load;
    using CDefinitionList::Save;
    // Load and Save in the system-wide area (`system`) or the user's.
    bool Load(bool system, QString& error);
    bool Save(bool system, QString& error);
    bool ParseLines(definitions::DefinitionLoadProgress* progress, const QStringList& lines) override;
    void SerializeAll(QStringList& lines) const override;
    void DescribeEntries(QList<definitions::EntryFacts>& facts) const override;

    void Add(const CTemplateDef& definition) { m_entries.push_back(definition); }
    // The first template of that title, or null.
    const CTemplateDef* Find(const QString& title) const;
    // Deletes the first template of that title.
    void Remove(const QString& title);
    // No range check: callers stay below GetCount.
    const CTemplateDef& GetAt(int index) const { return m_entries[std::size_t(index)]; }
    // Sorted (case sensitive), each folder once.
    int GetFolders(QStringList& folders) const;

    // The nine operations.
    int GetCount() const override { return int(m_entries.size()); }
    int GetTitles(QStringList& titles) const override;

protected:
    QString FileName() const override;

private:
    std::vector<CTemplateDef>::const_iterator FindEntry(const QString& title) const;

    definitions::FieldTable<CTemplateField> m_fieldFields;
    definitions::FieldTable<CTemplateDef> m_templateFields;
    std::vector<CTemplateDef> m_entries;
};

} // namespace tw::tools
