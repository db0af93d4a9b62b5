#pragma once
// CLibraryList: the registered libraries, the definition file of kind 11
// ("Libraries.txt") in the system-wide area. Each library is one line, its
// owner text: the prefix "{Library} " and the library's name. The file has
// the definition-file header "Libraries" and a trailer with the checksum
// block and no product line.
//
// Reading keeps, in file order, the lines that begin with the prefix (so
// never a "#" line); every other line is passed over. Names are compared
// exactly wherever they are looked up, but as a definition list it answers
// no title as existing. The list has no editor: libraries are created and
// deleted by the library dialogs through Add and Save.
// UI thread only; no lock.

#include "console/definitions/DefinitionFiles.h"
#include "console/definitions/DefinitionList.h"

namespace tw::definitions {

class DefinitionLoadProgress;

class CLibraryList final : public CDefinitionList {
public:
    static constexpr const char* kTitle = "Libraries";
    static constexpr KindInfo kKind { kLibraries, kTitle, KindArea::System, nullptr, TitleMatch::Never,
        FolderOrder::Store, false, true, 0, nullptr };
    // The prefix of every library's owner text (ten characters).
    static constexpr const char* kPrefix = "{Library} ";

    // No names. `services` must outlive the list.
    explicit CLibraryList(CDefinitionServices& services);

    // Load reads the file of the system-wide area (a missing file is no
    // names); false with the error, the names unchanged, when the read failed.
    // The prefixed names, in file order.
    const QStringList& GetNames() const { return m_names; }
    // Appends the prefixed name; nothing is written until Save.
    void Add(const QString& name) { m_names.append(name); }
    // Reading keeps the prefixed lines; writing gives one line per name.
    bool ParseLines(DefinitionLoadProgress* progress, const QStringList& lines) override;
    void SerializeAll(QStringList& lines) const override;
    // The names, without folders or access lines.
    void DescribeEntries(QList<EntryFacts>& facts) const override;

    int GetCount() const override { return int(m_names.size()); }
    int GetTitles(QStringList& titles) const override;

private:
    QStringList m_names;
};

} // namespace tw::definitions
