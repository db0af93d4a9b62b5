#pragma once
// CLibraryList: the registered libraries, the definition file of kind 11
// ("Libraries.txt") in the system-wide area. Each library is one line, its
// owner text: the prefix "{Library} " and the library's name. The file has
// the definition-file header "Libraries" and a trailer with the checksum
// block and no product line.
//
// Reading keeps, in file order, the lines that begin with the prefix (so
// never a "#" line); every other line is passed over. Names are compared
// exactly wherever they are looked up. The list has no editor: libraries
// are created and deleted by the library dialogs through Add and Save.
// UI thread only; no lock.

#include "console/definitions/DefinitionList.h"

namespace tw::definitions {

class DefinitionLoadProgress;

class CLibraryList final : public CDefinitionList {
public:
    static constexpr const char* kTitle = "Libraries";
    // The prefix of every library's owner text (ten characters).
    static constexpr const char* kPrefix = "{Library} ";

    // No names. `services` must outlive the list.
    explicit CLibraryList(CDefinitionServices& services);

    // Reads the file of the system-wide area (a missing file is no names);
    // false with the error, the names unchanged, when the read failed.
    bool Load(QString& error);
    // The prefixed names, in file order.
    const QStringList& GetNames() const { return m_names; }
    // Appends the prefixed name; nothing is written until Save.
    void Add(const QString& name) { m_names.append(name); }
    // Writes the names as the file of the system-wide area.
    bool Save(QString& error);
    void Serialize(QStringList& lines) const;

    // The nine operations.
    bool HasChecksum() const override { return true; }
    bool TitleExists(const QString& title) const override { return m_names.contains(title); }
    int GetCount() const override { return int(m_names.size()); }
    bool HasProductHeader() const override { return false; }
    void ResetEntries() override { }
    // Libraries have no editor of their own: false.
    bool New() override { return false; }
    bool Edit(const QString&) override { return false; }
    bool CheckAll(int) override { return true; }
    int GetTitles(QStringList& titles) const override;

private:
    QStringList m_names;
};

} // namespace tw::definitions
