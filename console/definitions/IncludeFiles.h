#pragma once
// CIncludeFiles: the store of the include files of one area, kept in the
// definition file "File Definitions.txt" (kind 12) with the contents and
// product text "Include Files".
//
// File layout, per include file in store order, after the header:
//   "101 <title>"
//   "102 <line>"    one per text line ("102 " for an empty line)
//   "103 <entry>"   one per access-control entry
//   "@"             end of the include file
// then two lines "#" and the trailer (product line and checksum block).
// Reading passes over empty lines and lines beginning with "#"; a block
// without a title, or without its closing "@", is dropped; unknown codes
// are ignored.
//
// Titles are compared without regard to case (TitleExists, Find, Update,
// Remove), except by SerializeSome, whose selection is exact.
//
// The console keeps one store of the user's own include files (its
// composition root's, GetIncludeFiles); library mappings and the definitions
// managers build further ones. New and Edit run the IncludeFileEditor
// registered for kFileDefinitions. UI thread only; no lock.

#include "console/definitions/DefinitionFiles.h"
#include "console/definitions/DefinitionList.h"
#include "console/definitions/FieldTable.h"
#include "console/definitions/IncludeFile.h"

#include <vector>

namespace tw::definitions {

class DefinitionLoadProgress;
class IncludeFileEditor;

class CIncludeFiles final : public CDefinitionList {
public:
    static constexpr const char* kTitle = "Include Files";
    static constexpr KindInfo kKind { kFileDefinitions, kTitle, KindArea::User, "@", TitleMatch::NoCase,
        FolderOrder::Store, true, true, kGrowBy, "include file" };

    // Empty, not loaded.
    explicit CIncludeFiles(CDefinitionServices& services);

    // Replaces all entries by those of the lines; sets loaded. Always true.
    bool ParseLines(DefinitionLoadProgress* progress, const QStringList& lines) override;
    void SerializeAll(QStringList& lines) const override;
    // Titles and access lines; include files have no folders.
    void DescribeEntries(QList<EntryFacts>& facts) const override;
    // The entries whose titles are among `titles` (exact comparison).
    void SerializeSome(const QStringList& titles, QStringList& lines, const QString& product) const;

    // The first entry of that title (any case), or null.
    const CIncludeFile* Find(const QString& title) const;
    void Add(const CIncludeFile& file) { m_entries.push_back(file); }
    // Replaces the first entry of that title (any case); nothing when none.
    void Update(const QString& title, const CIncludeFile& file);
    // Removes every entry of that title (any case); null, with nothing
    // changed, when there is none.
    CIncludeFiles* Remove(const QString& title);
    // All entries become copies of the other store's.
    void Copy(const CIncludeFiles& other) { m_entries = other.m_entries; }
    const std::vector<CIncludeFile>& GetEntries() const { return m_entries; }
    bool IsLoaded() const { return m_loaded; }

    int GetCount() const override { return int(m_entries.size()); }
    // Without a registered editor: an error in the log, and false.
    bool New() override;
    bool Edit(const QString& title) override;
    int GetTitles(QStringList& titles) const override;

private:
    CIncludeFile* FindEntry(const QString& title);

    FieldTable<CIncludeFile> m_fields;
    std::vector<CIncludeFile> m_entries;
    bool m_loaded = false;
};

} // namespace tw::definitions
