#pragma once
// CAccessProfiles: the list "Account Profiles", kept in the definition file
// of kind 10 ("User Profiles.txt") in the system-wide area.
//
// File layout, per profile in list order, after the header:
//   "100 : <title>"
//   "101 : <privilege string>"
//   "102 : <entry checksum>"   digest text of "{{<title>}} <privileges>"
//   "104 : <enabled>"          0 or 1
//   "103 : <token title>"      one per token, in the profile's order
//   "@"
// then the trailer with the file checksum. A profile with a wrong checksum or
// an empty title is dropped, and one Errors-tab line names it and the file.
// A privilege string shorter than the default (101 characters: "1" at 87 to
// 94, and for the master profile also at 95 to 97) is extended with the
// default's tail, so privileges added later get their defaults.
//
// Titles are compared without regard to case; Serialize's selection is
// exact. UI thread only.

#include "console/access/AccessProfile.h"
#include "console/definitions/DefinitionFiles.h"
#include "console/definitions/DefinitionList.h"

#include <vector>

namespace tw::access {

class AccessProfileEditor;

class CAccessProfiles final : public definitions::CDefinitionList {
public:
    static constexpr const char* kTitle = "Account Profiles";
    static constexpr definitions::KindInfo kKind { definitions::kUserProfiles, kTitle, definitions::KindArea::System,
        "@", definitions::TitleMatch::NoCase, definitions::FolderOrder::Store, false, true, 0, "access profile" };
    // The file of the master profile: the same list under another kind.
    static constexpr definitions::KindInfo kMasterKind { definitions::kMasterProfiles, kTitle,
        definitions::KindArea::System, "@", definitions::TitleMatch::NoCase, definitions::FolderOrder::Store, false,
        true, 0, "access profile" };

    // Empty, for the users' profiles (kUserProfiles) or for the file of the
    // master profile (kMasterProfiles). `services` must outlive the list.
    explicit CAccessProfiles(
        definitions::CDefinitionServices& services, std::uint32_t kind = definitions::kUserProfiles);

    // Load reads the kind's file from the system-wide area and parses it
    // (as the master for kMasterProfiles); a missing file is an empty list.
    // Where MD5 is refused no entry can be checked: ParseLines then keeps
    // the profiles as they were, clears valid, logs why under the list's
    // title and gives false.
    bool ParseLines(definitions::DefinitionLoadProgress* progress, const QStringList& lines) override;
    void Serialize(const QStringList& titles, QStringList& lines) const;
    void SerializeAll(QStringList& lines) const override;
    // Titles only: profiles have no folders or access lines.
    void DescribeEntries(QList<definitions::EntryFacts>& facts) const override;

    // The first profile of that title, or null.
    const CAccessProfile* Find(const QString& title) const;
    int IndexOf(const QString& title) const;
    bool Exists(const QString& title) const { return IndexOf(title) >= 0; }
    void Add(const CAccessProfile& profile) { m_profiles.push_back(profile); }
    void Replace(const QString& title, const CAccessProfile& profile);
    void Remove(const QString& title);
    const CAccessProfile& GetAt(int index) const { return m_profiles.at(std::size_t(index)); }

    // The nine operations.
    int GetCount() const override { return int(m_profiles.size()); }
    // Run the profile editor registered for kUserProfiles on a new profile
    // or the titled one; without an editor they log that and answer false.
    bool New() override;
    bool Edit(const QString& title) override;
    int GetTitles(QStringList& titles) const override;

private:
    // The list's name in log lines and its contents text.
    AccessProfileEditor* Editor() const;

    std::vector<CAccessProfile> m_profiles;
};

} // namespace tw::access
