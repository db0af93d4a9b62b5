/*
 * Lists the users directly below one container as parallel lists of field names and values.
 * ReadMailboxes binds through bindContainer, collects the users of a paged search, filters them by
 * name with passes, and turns each remaining one into pairs using the property table and
 * ReadUserProperty. The two lists grow together, so a position in one belongs to the same position
 * in the other, and an empty pair closes each user. Dropping pairs without a value is a last pass
 * over the finished lists.
 */
#include "agentlibs/exchange2000/MailboxRead.h"

#include <memory>

#include "agentlibs/exchange2000/AdsStatusText.h"
#include "agentlibs/exchange2000/UserProperties.h"
#include "platform/codec/CharClass.h"
#include "platform/directory/DirectoryConnection.h"
#include "platform/directory/DirectoryPath.h"
#include "platform/directory/DistinguishedName.h"

namespace tw::agentlibs::exchange2000 {

namespace mailbox_read {

using directory::DirectoryConnection;
using directory::DirectoryStatus;

constexpr std::int32_t kInterfaceNotSupported = static_cast<std::int32_t>(0x80004002);
// Users in pages, so that a container of any size is read whole.
constexpr int kPageSize = 1000;

// The connection on which the object of `path` exists; null with the
// failure in `status`.
std::unique_ptr<DirectoryConnection> bindContainer(const std::string& path, DirectoryStatus& status)
{
    // The same path test as for a single user: the path must parse, be of the Object kind and
    // carry a DN that RdnCount accepts.
    const auto parsed = directory::ParsePath(path);
    if (!parsed || parsed->kind != directory::DirectoryPath::Kind::Object || !directory::RdnCount(parsed->dn)) {
        status = { directory::kBadPathname, {}, {} };
        return nullptr;
    }
    auto connection = DirectoryConnection::Open(parsed->host, nullptr, status);
    if (!connection)
        return nullptr;
    // Opening a connection does not prove that the container is there, so the object itself is
    // checked before the connection is returned.
    status = connection->CheckObject(parsed->dn);
    if (status.failed())
        return nullptr;
    return connection;
}

// Compares in lower case as UTF-16. For the name "CN=Ann Lee" and the account "ann", the partial
// test passes and the test with `match` fails. An empty name or account lets the user through.
bool passes(const std::string& name, const std::string& account, bool match)
{
    if (name.empty() || account.empty())
        return true;
    const std::u16string lowerName = text::ToLowerUtf16(name);
    const std::u16string lowerAccount = text::ToLowerUtf16(account);
    return match ? lowerName == lowerAccount : lowerName.find(lowerAccount) != std::u16string::npos;
}

// Compacts both lists in place and keeps their order. From (A, 1), (B, empty) and the empty pair,
// the first stays, the second is dropped and the empty pair moves from position 2 to 1.
void removeEmptyPairs(MailboxReadResult& read)
{
    std::size_t kept = 0;
    for (std::size_t i = 0; i < read.fields.size(); ++i) {
        // A pair with an empty field name is the mark after a user and must stay, or the users
        // would run together.
        if (!read.fields[i].empty() && read.values[i].empty())
            continue;
        // While nothing has been dropped, both positions are equal; the test avoids moving a
        // string onto itself.
        if (kept != i) {
            read.fields[kept] = std::move(read.fields[i]);
            read.values[kept] = std::move(read.values[i]);
        }
        ++kept;
    }
    read.fields.resize(kept);
    read.values.resize(kept);
}

} // namespace mailbox_read

MailboxReadResult ReadMailboxes(const MailboxReadRequest& request)
{
    using namespace mailbox_read;
    MailboxReadResult read;
    auto append = [&read](std::string line) { read.status.push_back(std::move(line)); };
    // Nothing to initialise here; the lines keep their places for the
    // scripts that read them.
    if (request.paranoid)
        append("Initializing MFC: Success");
    append("Initializing COM: Success");

    DirectoryStatus status;
    const auto connection = bindContainer(request.path, status);
    // Written before the connection is tested, so that a failed bind also leaves its reason in the
    // status list.
    append("Binding to " + request.path + ": " + AdsStatusText(status));
    if (!connection)
        return read;
    append("Creating user filter: Success");
    append("Applying user filter: Success");

    std::vector<directory::DirectoryEntry> users;
    directory::SearchRequest search;
    // The path can be parsed again without a test, because bindContainer returns a connection only
    // for a path that parsed.
    search.base = directory::ParsePath(request.path)->dn;
    search.scope = directory::SearchScope::OneLevel;
    search.filter = "(objectClass=user)";
    search.attributes = UserAttributes();
    search.pageSize = kPageSize;
    // Entries are gathered first and rendered later, so a search that fails part way returns no
    // users at all, only the status lines and result 0.
    status
        = connection->Search(search, [&users](directory::DirectoryEntry& entry) { users.push_back(std::move(entry)); });
    append("Building user enumerator: " + AdsStatusText(status));
    if (status.failed())
        return read;

    const std::string absent = AdsStatusText({ kInterfaceNotSupported, {}, {} });
    int n = 0;
    for (const directory::DirectoryEntry& user : users) {
        // Counts the users found, including those filtered out below, so the numbers in the lines
        // can have gaps among the users listed.
        ++n;
        const std::string number = std::to_string(n);
        if (request.paranoid)
            append("Getting user pointer " + number + ": Success");
        std::string name;
        if (!request.account.empty() || request.paranoid)
            name = directory::FirstRdn(user.dn).value_or(std::string());
        if (request.paranoid)
            append("IADs relative name: " + name);
        // A user whose first RDN cannot be read has an empty name and is not filtered out, even
        // when an account is given.
        if (!name.empty() && !request.account.empty()) {
            const bool passed = passes(name, request.account, request.match);
            if (request.paranoid) {
                append("Applying filter ..: " + request.account);
                append(std::string("Matched ..........: ") + (passed ? "Yes" : "No"));
            }
            if (!passed)
                continue;
        }
        if (request.paranoid) {
            append("Getting mailbox storage pointer " + number + ": " + absent);
            append("Getting mailbox recipient pointer " + number + ": " + absent);
        }
        // Skips each user that got this far, yet the call still ends with "Finished" and result 1,
        // with both lists empty.
        if (request.mailboxOnly) {
            if (request.paranoid)
                append("URL of the store for " + name + " is empty, ignoring");
            continue;
        }
        for (const UserProperty& property : UserProperties()) {
            read.fields.emplace_back(property.field);
            // Only the text is kept. A property that is missing or not implemented therefore shows
            // as an empty value, which removeEmptyPairs can later drop.
            read.values.push_back(ReadUserProperty(user, connection->host(), property).text);
        }
        read.fields.emplace_back();
        read.values.emplace_back();
    }
    append("Finished");
    if (!request.includeIfEmpty)
        removeEmptyPairs(read);
    read.result = 1;
    return read;
}

} // namespace tw::agentlibs::exchange2000
