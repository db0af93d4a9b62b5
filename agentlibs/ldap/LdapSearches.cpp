#include "agentlibs/ldap/LdapSearches.h"

#include <unordered_map>

#include "agentlibs/ldap/ColumnText.h"
#include "agentlibs/ldap/LdapText.h"
#include "platform/codec/CharClass.h"
#include "platform/directory/DirectoryPath.h"
#include "platform/directory/DistinguishedName.h"

namespace tw::agentlibs::ldap {

namespace ldap_searches {

using directory::DirectoryConnection;
using directory::DirectoryEntry;
using directory::DirectoryStatus;

// The search preferences of the paged searches.
constexpr int kPageSize = 5000;
constexpr int kSizeLimit = 1000000;

// A column asked for by name, its type looked up once per search.
struct NamedColumn {
    std::string name;
    directory::AdsType type;
    bool adsPath; // made from the entry's name
    bool distinguishedName; // made from the entry's name when the entry lacks it
};

struct Gathered {
    std::vector<std::string> entries;
    std::size_t rows = 0;
    std::vector<NamedColumn> columns; // when names are asked for
    std::unordered_map<std::string, directory::AdsType> types; // of every attribute, by the server's names

    void add(const std::string& name, const std::vector<std::string>& texts)
    {
        for (const std::string& text : texts)
            entries.push_back(name + "=" + text);
    }
};

// Whether the server's `returned` name is the column `asked` for: the same
// name, or that name with the binary transfer option (RFC 4522), which a
// server adds to the values of a certificate asked for without it
// ("userCertificate;binary" for userCertificate). Attribute names are ASCII
// (RFC 4512), compared ignoring case alike in every locale.
bool answersColumn(std::string_view returned, std::string_view asked)
{
    constexpr std::string_view binary = ";binary";
    if (returned.size() == asked.size() + binary.size() && text::EqualsNoCase(returned.substr(asked.size()), binary))
        returned = returned.substr(0, asked.size());
    return text::EqualsNoCase(returned, asked);
}

void gatherEntry(
    DirectoryConnection& connection, const AttributeNames& named, DirectoryEntry& entry, Gathered& gathered)
{
    ++gathered.rows;
    if (!named) {
        for (const directory::DirectoryAttribute& attribute : entry.attributes) {
            auto [type, fresh] = gathered.types.try_emplace(attribute.name, directory::AdsType::CaseIgnoreString);
            if (fresh)
                type->second = connection.TypeOf(attribute.name);
            gathered.add(attribute.name, RenderColumnValues(attribute.name, type->second, attribute.values));
        }
    } else {
        for (const NamedColumn& column : gathered.columns) {
            if (column.adsPath) {
                gathered.add(column.name, { directory::ObjectPath(connection.host(), entry.dn) });
                continue;
            }
            const directory::DirectoryAttribute* found = nullptr;
            for (const directory::DirectoryAttribute& attribute : entry.attributes)
                if (answersColumn(attribute.name, column.name))
                    found = &attribute;
            if (found != nullptr)
                gathered.add(column.name, RenderColumnValues(column.name, column.type, found->values));
            else if (column.distinguishedName)
                gathered.add(column.name, { entry.dn });
        }
    }
    gathered.entries.emplace_back("=");
}

// The search's result code: its failure, 1 when nothing was found, else
// kNoMoreRows.
int searchInto(DirectoryConnection& connection, const std::string& base, std::string_view filter,
    const AttributeNames& named, bool paged, Gathered& gathered, DirectoryStatus& status)
{
    directory::SearchRequest request;
    request.base = base;
    request.filter = WrappedFilter(filter);
    request.attributes = named;
    if (named)
        for (const std::string& name : *named)
            gathered.columns.push_back({ name, connection.TypeOf(name), text::EqualsNoCase(name, "ADsPath"),
                text::EqualsNoCase(name, "distinguishedName") });
    if (paged) {
        request.pageSize = kPageSize;
        request.sizeLimit = kSizeLimit;
    }
    status
        = connection.Search(request, [&](DirectoryEntry& entry) { gatherEntry(connection, named, entry, gathered); });
    if (status.failed())
        return status.code;
    return gathered.rows == 0 ? 1 : kNoMoreRows;
}

// The export's result and error text for a search's result code.
void decide(int code, const DirectoryStatus& status, LdapOutcome& outcome)
{
    if (code < 0 || code == 1) {
        outcome.error = directory::FormatDirectoryError(code < 0 ? status : DirectoryStatus {});
        outcome.result = 0;
    } else {
        outcome.result = 1;
    }
}

LdapOutcome defaultNamingContextSearch(std::string_view filter, const AttributeNames& named, bool paged)
{
    LdapOutcome outcome;
    if (AnyTooLong({ filter }) || (named && AnyTooLong(*named))) {
        outcome.error = kArgumentTooLongText;
        return outcome;
    }
    DirectoryStatus status;
    const auto connection = DirectoryConnection::Open({}, nullptr, status);
    if (!connection) {
        outcome.error = directory::FormatDirectoryError(status);
        return outcome;
    }
    Gathered gathered;
    std::string context;
    // The root entry is the first request on the connection: a server that
    // broke off after the connect fails it, and the failure says so.
    status = connection->DefaultNamingContext(context);
    if (status.failed())
        outcome.error = directory::FormatDirectoryError(status);
    else
        decide(searchInto(*connection, context, filter, named, paged, gathered, status), status, outcome);
    outcome.list = std::move(gathered.entries);
    return outcome;
}

AttributeNames namedAttributes(std::string_view attributes)
{
    if (attributes.empty())
        return std::nullopt;
    return SplitAttributeList(attributes);
}

} // namespace ldap_searches

LdapOutcome GetUserValues(std::string_view filter, int verbose)
{
    return ldap_searches::defaultNamingContextSearch(filter,
        verbose != 0 ? AttributeNames()
                     : AttributeNames(std::vector<std::string> { "distinguishedName", "sAMAccountName" }),
        false);
}

LdapOutcome GetUserValuesEx(std::string_view filter, std::string_view attributes)
{
    return ldap_searches::defaultNamingContextSearch(filter, ldap_searches::namedAttributes(attributes), true);
}

ForestOutcome SearchForest(std::string_view filter, std::string_view attributes)
{
    using namespace ldap_searches;
    ForestOutcome forest;
    if (AnyTooLong({ filter, attributes })) {
        forest.outcome.error = kArgumentTooLongText;
        forest.outcome.list.emplace();
        return forest;
    }
    // The global catalogue's one child: the first naming context.
    DirectoryStatus status;
    Gathered gathered;
    std::vector<std::string> contexts;
    // A connect that failed keeps its reason (a server that cannot be
    // reached), as a failed read of the root entry does.
    const auto connection = DirectoryConnection::Open({}, nullptr, status);
    if (connection) {
        status = connection->ReadRootDse("namingContexts", contexts);
        if (!status.failed() && contexts.empty())
            status = { directory::kUnspecifiedFailure, {}, {} };
    }
    if (status.failed()) {
        forest.status = status.code;
        forest.outcome.error = directory::FormatDirectoryError(status);
    } else {
        forest.status
            = searchInto(*connection, contexts.front(), filter, namedAttributes(attributes), true, gathered, status);
        decide(forest.status, status, forest.outcome);
    }
    forest.fields = gathered.entries.size();
    forest.outcome.list = std::move(gathered.entries);
    return forest;
}

LdapOutcome SearchContainer(
    std::string_view container, std::string_view filter, std::string_view attributes, const directory::Logon* logon)
{
    using namespace ldap_searches;
    LdapOutcome outcome;
    outcome.list.emplace();
    if (AnyTooLong({ container, filter, attributes })) {
        outcome.error = kArgumentTooLongText;
        return outcome;
    }
    const auto path = directory::ParsePath(container);
    if (!path || (path->kind == directory::DirectoryPath::Kind::Object && !directory::RdnCount(path->dn))) {
        outcome.error = directory::FormatDirectoryError({ directory::kBadPathname, {}, {} });
        return outcome;
    }
    DirectoryStatus status;
    const auto connection = DirectoryConnection::Open(path->host, logon, status);
    if (!connection) {
        outcome.error = directory::FormatDirectoryError(status);
        return outcome;
    }
    std::string base = path->dn;
    if (path->kind == directory::DirectoryPath::Kind::GlobalCatalog) {
        std::vector<std::string> contexts;
        status = connection->ReadRootDse("namingContexts", contexts);
        if (status.failed() || contexts.empty()) {
            outcome.error = directory::FormatDirectoryError(
                status.failed() ? status : DirectoryStatus { directory::kUnspecifiedFailure, {}, {} });
            return outcome;
        }
        base = contexts.front();
    }
    Gathered gathered;
    decide(searchInto(*connection, base, filter, namedAttributes(attributes), true, gathered, status), status, outcome);
    outcome.list = std::move(gathered.entries);
    return outcome;
}

} // namespace tw::agentlibs::ldap
