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
// Titles are compared exactly. The store has no editor: New and Edit do
// nothing. UI thread only; no lock.

#include "console/definitions/DefinitionList.h"
#include "console/tools/TemplateDef.h"

#include <vector>

namespace tw::tools {

class CTemplateList final : public definitions::CDefinitionList {
public:
    static constexpr const char* kContents = "Templates";

    // Empty. `services` must outlive the list.
    explicit CTemplateList(definitions::CDefinitionServices& services);

    // The system-wide file when `system`, else the user's; a missing file is
    // no templates. A failed read leaves the store as it was.
    bool Load(bool system, QString& error);
    bool Save(bool system, QString& error);
    void Parse(const QStringList& lines);
    void SerializeAll(QStringList& lines) const;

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
    bool HasChecksum() const override { return true; }
    bool TitleExists(const QString&) const override { return false; }
    int GetCount() const override { return int(m_entries.size()); }
    bool HasProductHeader() const override { return false; }
    void ResetEntries() override { }
    bool New() override { return false; }
    bool Edit(const QString&) override { return false; }
    bool CheckAll(int) override { return true; }
    // Sorted (case sensitive), each title once.
    int GetTitles(QStringList& titles) const override;

private:
    QString FileName(bool system) const;
    std::vector<CTemplateDef>::const_iterator FindEntry(const QString& title) const;

    std::vector<CTemplateDef> m_entries;
};

} // namespace tw::tools
