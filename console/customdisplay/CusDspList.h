#pragma once
// CCusDspList: the store of a user's custom displays, the definition file of
// kind 1 ("Custom Displays") in the user's area; the same class holds the
// displays of a mapped library. Entries are in file order (or SortByTitle's);
// titles are the keys, compared with case, the first match wins.
//
// ParseLines drops empty lines and lines beginning with "#", and cuts the
// rest into display blocks at each line that is exactly "@D@"; a block
// without data lines adds nothing and lines after the last "@D@" are
// dropped. Each display keeps its block as its raw text with only its
// header scanned; CCusDspDef::LoadFull completes it on first use.
//
// A failed read leaves the list as it was; nothing is saved implicitly.
// New and Edit run the CustomDisplayWizard registered for the kind; without
// one they log that and answer false. UI thread only; no lock.

#include "console/customdisplay/CusDspDef.h"
#include "console/definitions/DefinitionFiles.h"
#include "console/definitions/DefinitionList.h"

#include <vector>

namespace tw::text {
class CBlockStringArray;
}
namespace tw::scripts {
class CIncludeResolver;
}
namespace tw::definitions {
class DefinitionLoadProgress;
}

namespace tw::customdisplay {

class CustomDisplayWizard;

class CCusDspList final : public definitions::CDefinitionList {
public:
    static constexpr const char* kTitle = "Custom Displays";
    static constexpr definitions::KindInfo kKind { definitions::kCustomDisplayDefinitions, kTitle,
        definitions::KindArea::User, "@D@", definitions::TitleMatch::Exact, definitions::FolderOrder::Store, true, true,
        25000, "custom display" };

    // Empty, not loaded. `services` and `includes` (CheckAll's resolver)
    // must outlive the list.
    CCusDspList(definitions::CDefinitionServices& services, const scripts::CIncludeResolver& includes);

    // Load reads the kind's file from the user's area and parses it; false
    // with the error, the entries unchanged, when the read failed.
    // The same through a line buffer.
    bool LoadBuffered(definitions::DefinitionLoadProgress* progress, QString& error);
    // Replaces all entries by the displays of the lines; sets loaded.
    bool ParseLines(definitions::DefinitionLoadProgress* progress, const QStringList& lines) override;
    void ParseLines(definitions::DefinitionLoadProgress* progress, const text::CBlockStringArray& lines);
    // The header, the blocks of the displays whose titles are in `titles`
    // (exact), in list order, "#", "#" and the trailer.
    void WriteDefinitions(
        const QStringList& titles, QStringList& lines, const QString& contents, const QString& product) const;
    void SerializeAll(QStringList& lines) const override;
    // Titles, folders and access lines of the displays.
    void DescribeEntries(QList<definitions::EntryFacts>& facts) const override;
    bool IsLoaded() const { return m_bLoaded; }

    CCusDspDef& GetAt(int index) { return m_arrEntries.at(std::size_t(index)); }
    const CCusDspDef& GetAt(int index) const { return m_arrEntries.at(std::size_t(index)); }
    // The first entry of that title (with case), or null.
    CCusDspDef* Find(const QString& title);
    int IndexOf(const QString& title) const;
    void Add(const CCusDspDef& display) { m_arrEntries.push_back(display); }
    // The first entry of that title becomes a copy; nothing when none.
    void Replace(const QString& title, const CCusDspDef& display);
    void Remove(const QString& title);
    void Copy(const CCusDspList& other) { m_arrEntries = other.m_arrEntries; }
    void FreeEntries() { m_arrEntries.clear(); }
    // By title with case, by character code; equal titles keep their order.
    void SortByTitle();
    // The folder of every entry, in list order.
    void GetFolders(QStringList& folders) const;
    // The titles ordered by the folder's sort prefix ("{x}" or "{xyz}") and
    // title; titles without a prefix come first.
    void GetTitlesByFolder(QStringList& titles) const;
    // The description of each display of those titles (found with case), in
    // that order, each under its title as a second-level heading; titles
    // without a display are left out.
    void WriteHtmlList(const QStringList& titles, html::CHtmlWriter& writer) const;
    // The column titles of every display, sorted with case, each once.
    void GetAllColumnTitles(QStringList& titles);

    // The nine operations.
    int GetCount() const override { return int(m_arrEntries.size()); }
    // LoadFull on every entry.
    void ResetEntries() override;
    bool New() override;
    bool Edit(const QString& title) override;
    // ExpandIncludes on every entry with the resolver looking first in
    // `source` (CIncludeResolver's sources); true when all resolved.
    bool CheckAll(int source) override;
    // The same for one display, which need not be in the list.
    bool CheckDisplay(CCusDspDef& display, int source) const;
    int GetTitles(QStringList& titles) const override;

private:
    CustomDisplayWizard* Wizard() const;

    const scripts::CIncludeResolver& m_includes;
    bool m_bLoaded = false;
    std::vector<CCusDspDef> m_arrEntries;
};

} // namespace tw::customdisplay
