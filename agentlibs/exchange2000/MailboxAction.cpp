/*
 * Binds to one directory user and then either reports the missing mailbox interface or writes user
 * properties. PerformMailboxAction checks the list lengths, lets bindUser open the connection and
 * read the current account flags, and then chooses by option. For "ModifyUser" a Changes object
 * starts from those flags, collects one change per property through put, and sends them together
 * in save, on the connection that bindUser opened. Progress and failures go into the status list
 * as lines whose order follows the steps, so moving a step also moves its line.
 */
#include "agentlibs/exchange2000/MailboxAction.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

#include "agentlibs/exchange2000/AdsStatusText.h"
#include "agentlibs/exchange2000/ExchangeLists.h"
#include "agentlibs/exchange2000/UserProperties.h"
#include "common/text/DecimalText.h"
#include "platform/codec/CharClass.h"
#include "platform/directory/DirectoryConnection.h"
#include "platform/directory/DirectoryPath.h"
#include "platform/directory/DistinguishedName.h"

namespace tw::agentlibs::exchange2000 {

namespace mailbox_action {

using directory::AttributeChange;
using directory::DirectoryConnection;
using directory::DirectoryStatus;
using directory::ModifyAction;

// These codes have the high bit set, so as signed 32-bit numbers they are negative. The code >= 0
// test in PerformMailboxAction relies on that to tell failure from success.
constexpr std::int32_t kNotImplemented = static_cast<std::int32_t>(0x80004001);
constexpr std::int32_t kInterfaceNotSupported = static_cast<std::int32_t>(0x80004002);
constexpr std::int32_t kInvalidParameters = static_cast<std::int32_t>(0x80005008);

// Both prefixes are used in two places, the paranoid set-up lines and the answer to a mailbox or
// mail option, so the wording is the same whichever way the line is reached.
constexpr const char* kStoreLine = "Getting mailbox storage pointer: ";
constexpr const char* kRecipientLine = "Getting mailbox recipient pointer: ";

// The user properties "ModifyUser" writes, in order.
constexpr std::array<std::string_view, 26> kWritable = {
    "IADsUser::AccountDisabled",
    "IADsUser::IsAccountLocked",
    "IADsUser::PasswordRequired",
    "IADsUser::RequireUniquePassword",
    "IADsUser::Description",
    "IADsUser::Department",
    "IADsUser::Division",
    "IADsUser::EmailAddress",
    "IADsUser::EmployeeID",
    "IADsUser::FirstName",
    "IADsUser::FullName",
    "IADsUser::HomeDirectory",
    "IADsUser::HomePage",
    "IADsUser::LastName",
    "IADsUser::LoginScript",
    "IADsUser::Manager",
    "IADsUser::NamePrefix",
    "IADsUser::NameSuffix",
    "IADsUser::OtherName",
    "IADsUser::Profile",
    "IADsUser::Title",
    "IADsUser::GraceLoginsAllowed",
    "IADsUser::GraceLoginsRemaining",
    "IADsUser::MaxLogins",
    "IADsUser::MaxStorage",
    "IADsUser::PasswordMinimumLength",
};

// The bound user: its DN, and its userAccountControl as read.
struct User {
    // Stays open after bindUser because the later save runs on the same connection. It is null
    // until Open succeeds.
    std::unique_ptr<DirectoryConnection> connection;
    std::string dn;
    // The starting point for flag changes: put alters single bits of this value, so the bits that
    // no property names are written back as they were read.
    std::uint32_t accountControl = 0;
};

// Returns true when the object was found and has the object class "user"; otherwise `status` holds
// the reason. `user` may be partly filled after a failure, for example with a connection but
// without flags.
bool bindUser(const std::string& path, User& user, DirectoryStatus& status)
{
    const auto parsed = directory::ParsePath(path);
    // Rejects a path that does not parse, that is not of the Object kind, or whose DN RdnCount
    // does not accept, before any connection is opened.
    if (!parsed || parsed->kind != directory::DirectoryPath::Kind::Object || !directory::RdnCount(parsed->dn)) {
        status = { directory::kBadPathname, {}, {} };
        return false;
    }
    user.connection = DirectoryConnection::Open(parsed->host, nullptr, status);
    if (!user.connection)
        return false;
    user.dn = parsed->dn;
    directory::SearchRequest request;
    request.base = parsed->dn;
    // Base scope reads the named object itself, so the callback sees that entry and none of its
    // children.
    request.scope = directory::SearchScope::Base;
    request.attributes = std::vector<std::string> { "objectClass", "userAccountControl" };
    bool isUser = false;
    status = user.connection->Search(request, [&](directory::DirectoryEntry& entry) {
        for (const directory::DirectoryAttribute& attribute : entry.attributes)
            for (const std::string& value : attribute.values) {
                // objectClass holds several values, one for each class in the object's chain, so
                // each value is compared and one match is enough.
                if (text::EqualsNoCase(attribute.name, "objectClass") && text::EqualsNoCase(value, "user"))
                    isUser = true;
                if (text::EqualsNoCase(attribute.name, "userAccountControl"))
                    user.accountControl = static_cast<std::uint32_t>(std::strtoll(value.c_str(), nullptr, 10));
            }
    });
    // The class test applies only to a search that worked, so a directory failure keeps its own
    // code and is not replaced by the missing interface.
    if (!status.failed() && !isUser)
        status = { kInterfaceNotSupported, {}, {} };
    return !status.failed();
}

// Exact, case-sensitive lookup. The names passed in come from kWritable, so their spelling there
// must equal the one in the property table; a name that is not found gives null, which the caller
// reports as not implemented.
const UserProperty* propertyNamed(std::string_view field)
{
    for (const UserProperty& property : UserProperties())
        if (field == property.field)
            return &property;
    return nullptr;
}

// The changes "ModifyUser" gathers before it saves.
class Changes {
public:
    // Keeps the flags twice, one copy to alter and one as read, so that save can tell whether the
    // flag properties changed anything.
    explicit Changes(std::uint32_t accountControl)
        : m_accountControl(accountControl)
        , m_readAccountControl(accountControl)
    {
    }

    // Puts `value` into `property`; the failure's code when it cannot.
    std::int32_t put(const UserProperty& property, const std::string& value)
    {
        const int number = text::DecimalNumber(value);
        switch (property.source) {
        case PropertySource::Attribute:
            // An empty text clears the attribute instead of replacing it with an empty value.
            // Number properties take the first branch even when the text is empty, so they are
            // always replaced.
            if (property.kind == PropertyKind::Number)
                m_changes.push_back({ ModifyAction::Replace, property.attribute, { std::to_string(number) } });
            else if (value.empty())
                m_changes.push_back({ ModifyAction::Clear, property.attribute, {} });
            else
                m_changes.push_back({ ModifyAction::Replace, property.attribute, { value } });
            return 0;
        case PropertySource::FlagSet:
        case PropertySource::FlagClear: {
            // The interface's 16-bit boolean.
            const bool on = (static_cast<std::uint32_t>(number) & 0xFFFFU) != 0;
            // FlagSet properties are on when their bit is set, FlagClear ones when it is clear.
            // AccountDisabled "1" turns 512 into 514 by setting 0x2; PasswordRequired "1" turns
            // 544 into 512 by clearing 0x20.
            if (on == (property.source == PropertySource::FlagSet))
                m_accountControl |= property.flag;
            else
                m_accountControl &= ~property.flag;
            return 0;
        }
        case PropertySource::Locked:
            // An account can be unlocked, not locked.
            if ((static_cast<std::uint32_t>(number) & 0xFFFFU) != 0)
                return kInvalidParameters;
            // Unlocking is written as the value 0, the same value that ReadUserProperty shows as
            // not locked.
            m_changes.push_back({ ModifyAction::Replace, property.attribute, { "0" } });
            return 0;
        default:
            return kNotImplemented;
        }
    }

    DirectoryStatus save(DirectoryConnection& connection, const std::string& dn)
    {
        // Flag properties share one attribute, so they are merged into a single change here, after
        // the last put. If they leave the value as it was read, the attribute is not written.
        if (m_accountControl != m_readAccountControl)
            m_changes.push_back({ ModifyAction::Replace, "userAccountControl", { std::to_string(m_accountControl) } });
        // With nothing gathered the directory is not contacted and a default status is returned.
        if (m_changes.empty())
            return {};
        return connection.Modify(dn, m_changes);
    }

private:
    std::vector<AttributeChange> m_changes;
    std::uint32_t m_accountControl;
    std::uint32_t m_readAccountControl;
};

// Gives the first position whose name matches, ignoring case, or -1. When a field is listed twice,
// the value of the first one is used.
int findField(const std::vector<std::string>& fields, std::string_view name)
{
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (text::EqualsNoCase(fields[i], name))
            return static_cast<int>(i);
    return -1;
}

} // namespace mailbox_action

MailboxActionResult PerformMailboxAction(
    const MailboxActionRequest& request, const std::function<void(const std::string&)>& report)
{
    using namespace mailbox_action;
    MailboxActionResult action;
    auto append = [&action](std::string line) { action.status.push_back(std::move(line)); };
    // Extra values are tolerated and ignored. Too few would leave a field without a value at its
    // position, so this runs before the directory is touched.
    if (request.values.size() < request.fields.size()) {
        append("Number of fields and values not the same.");
        return action;
    }
    // Nothing to initialise here; the lines keep their places for the
    // scripts that read them.
    if (request.paranoid) {
        append("Initializing MFC .............: Success");
        append("Initializing COM .............: Success");
    }
    User user;
    DirectoryStatus status;
    const bool bound = bindUser(request.path, user, status);
    // A failed bind is reported even without paranoid, so the caller sees the path and the reason.
    if (!bound || request.paranoid) {
        append("Binding to ...................: " + request.path);
        append("        status ...............: " + AdsStatusText(status));
    }
    if (!bound)
        return action;
    // No user has a mailbox store or is a mail recipient here.
    const std::string absent = AdsStatusText({ kInterfaceNotSupported, {}, {} });
    if (request.paranoid) {
        append(kStoreLine + absent);
        append(kRecipientLine + absent);
    }

    const auto is = [&request](const char* option) { return text::EqualsNoCase(request.option, option); };
    if (is("CreateMailbox") || is("MoveMailbox") || is("DeleteMailbox")) {
        // With paranoid on, this line has already been added above; the test keeps it from
        // appearing twice.
        if (!request.paranoid)
            append(kStoreLine + absent);
        return action;
    }
    if (is("MailEnable") || is("MailDisable")) {
        if (!request.paranoid)
            append(kRecipientLine + absent);
        return action;
    }
    if (!is("ModifyUser"))
        return action;

    Changes changes(user.accountControl);
    bool written = true;
    // The loop follows kWritable, not the request, so changes and lines come in the table's order.
    // A requested field that is not in kWritable gets no line and does not affect the result.
    for (const std::string_view name : kWritable) {
        const int at = findField(request.fields, name);
        if (at < 0)
            continue;
        const UserProperty* property = propertyNamed(name);
        const std::string& value = request.values[static_cast<std::size_t>(at)];
        const std::int32_t code = property != nullptr ? changes.put(*property, value) : kNotImplemented;
        // One failed property does not stop the rest: the later ones are still gathered and saved,
        // but the result becomes 0.
        written = written && code >= 0;
        const std::string line
            = "Setting " + std::string(name) + " to " + value + ", status = " + AdsStatusText({ code, {}, {} });
        append(line);
        report(line);
    }
    status = changes.save(*user.connection, user.dn);
    append("Saving changes: " + AdsStatusText(status));
    action.result = written && !status.failed() ? 1 : 0;
    return action;
}

} // namespace tw::agentlibs::exchange2000
