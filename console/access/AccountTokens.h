#pragma once
// CAccountTokens: the list "Account Tokens", kept in the definition file of
// kind 14 ("User Tokens.txt") in the system-wide area. The session holds one
// reduced to the tokens of the user's profile (KeepOnly).
//
// File layout after the header, per token in store order ("NNN <text>"):
//   303 title, 305 identification, 304 comment line (repeated), "#"
//   per key:   102 name, 104 display text ("|" and the category path when
//              there is one), 103 description line (repeated), 101 enabled,
//              105 has values, 106 type, "#"
//     per value: 202 name, 204 display text, 203 description line
//              (repeated), 201 enabled, 205 type, "#", "@L@"
//   "#", "@K@" after each key; "#", "@T@" after each token
// then "#" and the checksum trailer. Reading skips empty lines and lines
// beginning with "#"; a value, key or token not closed by its marker is
// dropped; a token without identification takes its title.
//
// Look-ups compare titles and identifications exactly and act on the first
// match. UI thread only.

#include "console/access/AccountToken.h"
#include "console/definitions/DefinitionFiles.h"
#include "console/definitions/DefinitionList.h"
#include "console/definitions/FieldTable.h"

#include <vector>

namespace tw::access {

class AccountTokenEditor;

class CAccountTokens final : public definitions::CDefinitionList {
public:
    static constexpr const char* kTitle = "Account Tokens";
    static constexpr definitions::KindInfo kKind { definitions::kUserTokens, kTitle, definitions::KindArea::System,
        "@T@", definitions::TitleMatch::Exact, definitions::FolderOrder::Store, false, true, 10000, "token" };

    // Empty. `services` must outlive the list.
    explicit CAccountTokens(definitions::CDefinitionServices& services);

    // Load reads the file from the system-wide area and, when that
    // succeeds, replaces the tokens by the file's; a missing file is an
    // empty store.
    bool ParseLines(definitions::DefinitionLoadProgress* progress, const QStringList& lines) override;
    // The file text of every token; writes nothing.
    void SerializeAll(QStringList& lines) const override;
    void Serialize(const QStringList& titles, QStringList& lines, const QString& contents) const;
    // Titles only: tokens have no folders or access lines.
    void DescribeEntries(QList<definitions::EntryFacts>& facts) const override;

    const CAccountToken& GetAt(int index) const { return m_tokens.at(std::size_t(index)); }
    void Add(const CAccountToken& token) { m_tokens.push_back(token); }
    void CopyFrom(const CAccountTokens& other) { m_tokens = other.m_tokens; }
    void Assign(const CAccountTokens& other) { CopyFrom(other); }
    void Clear() { m_tokens.clear(); }
    const CAccountToken* Find(const QString& title) const;
    const CAccountToken* FindById(const QString& id) const;
    void Remove(const QString& title);
    // The first token of that title becomes a copy of `token`.
    void Replace(const QString& title, const CAccountToken& token);
    // Keeps only the tokens whose titles are listed, in their order.
    void KeepOnly(const QStringList& titles);
    // "Token = ", "Id    = ", "  Key = ", "    Value = " lines; "- None -"
    // for an empty store.
    QStringList Dump() const;
    // Before an imported token updates the tokens of its identification,
    // each gets a copy titled "Automatic Backup of <title>, created <date> "
    // (with "I" appended while the title exists); then the import is merged
    // into it and "{TB}OK\tUpdated\t<title>" is reported, the title escaped
    // as HTML text with a tab as "&#9;". Backups themselves
    // are never backed up or merged. The store is not saved.
    void Backup(const CAccountToken& imported, QStringList& report);

    // After every line holding "@{{INCLUDE_TOKENS" or "@{{INCLUDE_FULL_TOKENS"
    // (optionally followed by an identification), inserts Perl statements
    // filling %UserTokens with the tokens' keys and values. Every name and
    // comment is Perl-escaped between double quotes; each token is written
    // once per call; from the first full directive on, the full form.
    void WritePerlTokens(QStringList& script) const;

    // The nine operations.
    int GetCount() const override { return int(m_tokens.size()); }
    // Run the token editor registered for kUserTokens on an empty token or
    // the titled one; without an editor they log that and answer false.
    bool New() override;
    bool Edit(const QString& title) override;
    int GetTitles(QStringList& titles) const override;

private:
    AccountTokenEditor* Editor() const;

    definitions::FieldTable<CTokenValue> m_valueFields;
    definitions::FieldTable<CTokenKey> m_keyFields;
    definitions::FieldTable<CAccountToken> m_tokenFields;
    std::vector<CAccountToken> m_tokens;
};

} // namespace tw::access
