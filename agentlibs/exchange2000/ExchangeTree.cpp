/*
 * Walks an Exchange organisation in the directory, from the configuration naming context down to
 * the mailbox stores, and records each store's path and the names above it. ReadExchangeTree
 * connects and finds the starting point, then one Walk searches recursively with one filter per
 * level. Both add status lines to the same tree as they go, so the lines follow the order of the
 * steps. A failed search ends only its own branch, and the walk goes on with the next row.
 * `fields` and `urls` grow together, so equal positions describe the same store.
 */
#include "agentlibs/exchange2000/ExchangeTree.h"

#include <array>
#include <memory>

#include "agentlibs/exchange2000/AdsStatusText.h"
#include "platform/codec/CharClass.h"
#include "platform/directory/DirectoryConnection.h"
#include "platform/directory/DirectoryPath.h"

namespace tw::agentlibs::exchange2000 {

namespace exchange_tree {

using directory::DirectoryConnection;
using directory::DirectoryStatus;

constexpr int kLevels = 8;
constexpr int kGroupLevel = 2;
constexpr int kStoreLevel = 7;

// Indexed by level, so kLevels, kGroupLevel and kStoreLevel must be changed together with the
// order of these filters.
constexpr std::array<const char*, kLevels> kFilters = {
    "(objectCategory=msExchOrganizationContainer)",
    "(objectCategory=msExchAdminGroupContainer)",
    "(objectCategory=msExchAdminGroup)",
    "(objectCategory=msExchServersContainer)",
    "(objectCategory=msExchExchangeServer)",
    "(objectCategory=msExchInformationStore)",
    "(objectCategory=msExchStorageGroup)",
    "(objectCategory=msExchPrivateMDB)",
};

struct Row {
    std::string name;
    std::string dn;
};

// Gives the empty text when the attribute is absent or has no value; the search then skips that
// row.
std::string firstValue(const directory::DirectoryEntry& entry, const char* attribute)
{
    for (const directory::DirectoryAttribute& found : entry.attributes)
        // Attribute names are ASCII (RFC 4512): folded by ASCII rules, alike
        // in every locale (strcasecmp's "I" is no "i" under tr_TR).
        if (text::EqualsNoCaseAscii(found.name, attribute) && !found.values.empty())
            return found.values.front();
    return {};
}

// One walk: the connection, the names of the current branch and the output.
class Walk {
public:
    Walk(DirectoryConnection& connection, ExchangeTree& tree)
        : m_connection(connection)
        , m_tree(tree)
    {
    }

    // Searches `level` below the object `dn`.
    void search(int level, const std::string& dn)
    {
        const std::string path = directory::ObjectPath(m_connection.host(), dn);
        const std::string prefix = "Level [" + std::to_string(level) + "] ";
        DirectoryStatus status = m_connection.CheckObject(dn);
        append(prefix + "Binding to " + path + ": " + AdsStatusText(status));
        if (status.failed())
            return;
        // No request is made for this step: the line reports an empty status and names the filter
        // used next.
        append(prefix + "Setting the search preference " + kFilters[level] + ": " + AdsStatusText({}));
        // The rows are gathered first and walked after the search has returned, because each
        // deeper level searches on the same connection.
        std::vector<Row> rows;
        directory::SearchRequest request;
        request.base = dn;
        // Finds objects at any depth below `dn`, not just its direct children, which lets the
        // store filter be used straight from an admin group.
        request.scope = directory::SearchScope::Subtree;
        request.filter = kFilters[level];
        request.attributes = std::vector<std::string> { "cn" };
        status = m_connection.Search(request, [&rows](directory::DirectoryEntry& entry) {
            rows.push_back({ firstValue(entry, "cn"), entry.dn });
        });
        append(prefix + "Executing the search: " + AdsStatusText(status));
        if (status.failed())
            return;
        for (const Row& row : rows) {
            if (row.name.empty() || row.dn.empty())
                continue;
            // Overwrites the name of the previous row on this level. Deeper slots still hold the
            // names of an earlier branch until their own level is searched.
            m_names[level] = row.name;
            if (level == kStoreLevel) {
                addStore(row.dn);
                continue;
            }
            // Comparing the number of stores before and after shows whether the group's branch
            // yielded any.
            const std::size_t storesBefore = m_tree.urls.size();
            search(level + 1, row.dn);
            if (level == kGroupLevel && m_tree.urls.size() == storesBefore) {
                // The descent may have set some of levels 3 to 6 before it ended without a store.
                // They are cleared so that no such name appears beside a store found directly
                // below the group.
                for (int emptied = kGroupLevel + 1; emptied < kStoreLevel; ++emptied)
                    m_names[emptied].clear();
                search(kStoreLevel, row.dn);
            }
        }
    }

private:
    void addStore(const std::string& dn)
    {
        // Joins all eight names with seven separators, and a cleared name keeps its place. For a
        // store S found directly below group G, four empty names stand between them, so ten colons
        // separate G from S.
        std::string joined = m_names[0];
        for (int level = 1; level < kLevels; ++level)
            joined += "::" + m_names[level];
        m_tree.fields.push_back(std::move(joined));
        m_tree.urls.push_back(directory::ObjectPath(m_connection.host(), dn));
    }

    void append(std::string line) { m_tree.status.push_back(std::move(line)); }

    DirectoryConnection& m_connection;
    ExchangeTree& m_tree;
    std::array<std::string, kLevels> m_names;
};

} // namespace exchange_tree

ExchangeTree ReadExchangeTree()
{
    ExchangeTree tree;
    // Nothing to initialise here; the line keeps its place for the scripts
    // that read it.
    tree.status.push_back("Initializing COM: " + AdsStatusText({}));
    directory::DirectoryStatus status;
    const auto connection = directory::DirectoryConnection::Open({}, nullptr, status);
    tree.status.push_back("Binding to domain LDAP://rootDSE: " + AdsStatusText(status));
    if (!connection)
        return tree;
    // Set once the connection stands, so a failure further on still leaves 1 and shows only in the
    // status lines.
    tree.result = 1;
    std::vector<std::string> contexts;
    status = connection->ReadRootDse("configurationNamingContext", contexts);
    // A read that succeeds without a value is turned into kPropertyNotFound, so the status line
    // tells of it and the check below can stop before front() is taken from an empty vector.
    if (!status.failed() && contexts.empty())
        status = { directory::kPropertyNotFound, {}, {} };
    tree.status.push_back("Retrieving configuration naming context: " + AdsStatusText(status));
    if (status.failed())
        return tree;
    tree.root = directory::ObjectPath(connection->host(), contexts.front());
    tree.status.push_back("Path is now: " + tree.root);
    exchange_tree::Walk(*connection, tree).search(0, contexts.front());
    return tree;
}

} // namespace tw::agentlibs::exchange2000
