#pragma once
// CProxyServers: the proxy servers of the whole installation, kept in the
// definition file of kind 46 ("Proxy Server Definitions.txt") in the
// system-wide area, so that every user sees the same list. The agent
// definitions (CAgentDefinitions) load and save it with their own file;
// nothing else does. The console owns one (GetProxyServers); it starts
// empty.
//
// The file ("Proxy Servers"): the header, one block per proxy server in
// list order, the trailer with the checksum; no product line. A block is
// the field lines "NNN : value" (three-digit code, " : ", the value, an
// empty value leaving the line ending in the blank):
//   101 title  102 address  103 port  104 description  105 proxy
// then "@P" and "#". Every field line is written, also when empty.
//
// Reading tolerates anything: empty lines and "#" are skipped; a line
// without " : " and unknown codes are ignored; the value is everything
// after the first " : ". An "@P" whose pending entry has no title adds
// nothing and keeps the fields for the next block. Proxy fields are not
// checked here: names of undefined proxy servers and loops are the
// connection's to report.
//
// Titles are compared whole and case-sensitively; the first match wins;
// TitleExists answers false. UI thread only (the connection code reads it there too); no lock.

#include "console/agents/ProxyServer.h"
#include "console/definitions/DefinitionFiles.h"
#include "console/definitions/DefinitionList.h"

#include <vector>

namespace tw::access {
class CSessionAccount;
}

namespace tw::connections {

class CAuthSvrClient;

class CProxyServers final : public definitions::CDefinitionList {
public:
    static constexpr const char* kContents = "Proxy Servers";
    static constexpr definitions::KindInfo kKind { definitions::kProxyServerDefinitions, kContents,
        definitions::KindArea::System, "@P", definitions::TitleMatch::Never, definitions::FolderOrder::Store, false,
        true, 10000, nullptr };

    // Empty. All must outlive the list.
    CProxyServers(definitions::CDefinitionServices& services, CAuthSvrClient& client, access::CSessionAccount& session);

    // Reads the file, working for the logged-on account's agent-definitions
    // account (AgentDefinitionsScope), and replaces the list by its blocks.
    // A missing file is an empty list. On failure: false, the error text,
    // and an empty list.
    bool Load(definitions::DefinitionLoadProgress* progress, QString& error) override;
    // Writes the lines the same way; false with the error text.
    [[nodiscard]] bool WriteLines(const QStringList& lines, QString& error) override;
    // Replaces the list by the blocks of the lines (see the header comment).
    bool ParseLines(definitions::DefinitionLoadProgress* progress, const QStringList& lines) override;
    // The complete file text.
    void SerializeAll(QStringList& lines) const override;
    // Titles only: proxy servers have no folders or access lines.
    void DescribeEntries(QList<definitions::EntryFacts>& facts) const override;

    void Add(const CProxyServer& server) { m_servers.push_back(server); }
    void AddFields(const QString& title, const QString& address, const QString& port, const QString& proxy,
        const QString& description);
    void ClearAll() { m_servers.clear(); }
    // The position of the first proxy server with the title, or -1.
    int IndexOf(const QString& title) const;
    // The first proxy server with the title, or null.
    const CProxyServer* Find(const QString& title) const;
    // No range check: callers stay below GetCount.
    const CProxyServer& GetAt(int index) const { return m_servers[std::size_t(index)]; }

    // --- the operations of every store ------------------------------------------
    int GetCount() const override { return int(m_servers.size()); }
    // Every title in list order; their number.
    int GetTitles(QStringList& titles) const override;

private:
    CAuthSvrClient& m_client;
    access::CSessionAccount& m_session;
    std::vector<CProxyServer> m_servers;
};

} // namespace tw::connections
