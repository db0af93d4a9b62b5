/*
 * Lists, creates, changes and deletes users and groups, with one path for the bindery and one for
 * the directory. The public functions pick the path from the library's mode and hand most of the
 * work to the helpers in netware_accounts. Bindery work is a series of single calls on objects and
 * their properties, whereas a directory change is first gathered in a DirectoryBuffer and then
 * sent as one request. Both paths use the client and connection state held by CNetWareLibrary, so
 * Connect or Login has to come first. Results go through Keep before they are tested, except in
 * undo steps, which must not replace the code of the original failure.
 */
#include "agentlibs/netware/NetWareAccounts.h"

#include <initializer_list>
#include <iterator>
#include <string>

#include "agentlibs/common/ExportText.h"
#include "agentlibs/netware/DirectoryBuffer.h"
#include "agentlibs/netware/NetWareErrorText.h"
#include "agentlibs/netware/NetWareValue.h"

namespace tw::agentlibs::netware {

namespace netware_accounts {

constexpr int kObjectSecurity = 0x31;
constexpr int kPropertySecurity = 0x32;
// A set property holds the IDs of other objects and is changed through AddToSet and DeleteFromSet.
// An item property holds plain bytes, read and written one segment at a time.
constexpr int kItemProperty = 0;
constexpr int kSetProperty = 2;

// Names joined by commas, kept to the last whole name that fits.
class NameList {
public:
    // One character is held back for the terminating null: a capacity of 10 leaves 9 for names and
    // commas. A capacity of 0 gives 0 instead of wrapping round to a huge limit.
    explicit NameList(std::size_t capacity)
        : m_limit(capacity == 0 ? 0 : capacity - 1)
    {
    }

    void Add(std::string_view name)
    {
        // The comma counts only when a name is already there. With a limit of 9, "ADMIN" takes 5
        // and "BOB" brings it to 5 + 1 + 3 = 9, which fits; one more letter would need 9 + 1 + 1 =
        // 11 and is refused.
        const std::size_t needed = m_text.size() + (m_text.empty() ? 0 : 1) + name.size();
        if (m_full || needed > m_limit) {
            // Once set, this stays set, so a later, shorter name is refused too. The list is
            // therefore an unbroken run from the first name, without gaps.
            m_full = true;
            return;
        }
        m_text.append(m_text.empty() ? "" : ",").append(name);
    }
    void WriteTo(char* list, std::size_t capacity) const { WriteBufferText(list, capacity, m_text); }
    // Whether a name was left out for want of room.
    bool Full() const { return m_full; }

private:
    std::string m_text;
    std::size_t m_limit;
    bool m_full = false;
};

// Callers pass the returned string as a temporary. It lives until the end of the whole call
// expression, so the views taken of it stay valid throughout the helpers.
std::string textValue(std::string_view text)
{
    std::string value;
    AppendText(value, text);
    return value;
}

// Membership is stored in three places: two sets on the user and one on the group. They are
// changed one after another, and a failure part way reverses the changes already made, so that
// both sides keep agreeing.
int binderyMembership(CNetWareLibrary& library, std::string_view user, std::string_view group, bool add)
{
    NetWareClient& client = library.Client();
    // The lookups only prove that both objects exist before anything is changed. The ID itself is
    // not used, which is why the second lookup may overwrite the first.
    std::uint32_t id = 0;
    if (library.Keep(client.GetObjectId(user, kBinderyUser, id)) != 0
        || library.Keep(client.GetObjectId(group, kBinderyGroup, id)) != 0)
        return kObjectNotFound;
    const auto change = [&](bool adding, std::string_view object, int type, std::string_view property,
                            std::string_view member, int memberType) {
        return adding ? client.AddToSet(object, type, property, member, memberType)
                      : client.DeleteFromSet(object, type, property, member, memberType);
    };
    if (library.Keep(change(add, user, kBinderyUser, "GROUPS_I'M_IN", group, kBinderyGroup)) != 0)
        return kLibraryFailure;
    if (library.Keep(change(add, user, kBinderyUser, "SECURITY_EQUALS", group, kBinderyGroup)) != 0) {
        // Passing !add turns the same call into its opposite. The undo does not go through Keep,
        // so LastResult() still gives the reason for the failure.
        change(!add, user, kBinderyUser, "GROUPS_I'M_IN", group, kBinderyGroup);
        return kLibraryFailure;
    }
    // The group's side comes last, so both of the user's sets have to be reversed if it fails.
    // When adding, that means two deletes.
    if (library.Keep(change(add, group, kBinderyGroup, "GROUP_MEMBERS", user, kBinderyUser)) != 0) {
        change(!add, user, kBinderyUser, "GROUPS_I'M_IN", group, kBinderyGroup);
        change(!add, user, kBinderyUser, "SECURITY_EQUALS", group, kBinderyGroup);
        return kLibraryFailure;
    }
    return kSuccess;
}

// One value change of `attribute` on `object` into an initialised buffer.
bool putValueChange(CNetWareLibrary& library, std::uint32_t buffer, int changeType, std::string_view attribute,
    std::uint32_t syntax, std::string_view value, std::string_view object, const char* const labels[3], char* error)
{
    NetWareClient& client = library.Client();
    const std::uint32_t context = library.Context();
    if (library.Keep(client.PutChange(context, buffer, changeType, attribute)) != 0) {
        library.Fail(error, labels[0]);
        return false;
    }
    if (library.Keep(client.PutAttributeValue(context, buffer, syntax, value)) != 0) {
        library.Fail(error, labels[1]);
        return false;
    }
    // A null third label means that the buffer is filled but not sent, which leaves the modify
    // call and the handling of its failure to the caller.
    if (labels[2] != nullptr && library.Keep(client.ModifyObject(context, object, buffer)) != 0) {
        library.Fail(error, labels[2]);
        return false;
    }
    return true;
}

// Modifies `object` with one value change of `attribute` in `buffer`: the
// attribute's syntax (kept in `syntax`), the buffer allocated and readied,
// then the change, its value and the modify, labelled "[0]" to "[5]".
// Returns kSuccess, or the code to return with `error` filled in;
// `allocationFailure` when the buffer cannot be allocated.
int modifyOneValue(CNetWareLibrary& library, DirectoryBuffer& buffer, int changeType, std::string_view attribute,
    std::uint32_t& syntax, std::string_view value, std::string_view object, int allocationFailure, char* error)
{
    NetWareClient& client = library.Client();
    const std::uint32_t context = library.Context();
    // The syntax comes first because PutAttributeValue needs it to encode the value. At this point
    // there is no buffer to release yet.
    if (library.Keep(client.GetSyntaxId(context, attribute, syntax)) != 0) {
        library.Fail(error, "[0] NWDSGetSyntaxID");
        return kLibraryFailure;
    }
    // The caller owns the buffer, so it outlives this call and can be initialised again for
    // another change without a second allocation.
    if (library.Keep(buffer.Allocate()) != 0) {
        library.Fail(error, "[1] NWDSAllocBuf");
        return allocationFailure;
    }
    if (library.Keep(client.InitialiseBuffer(context, kModifyOperation, buffer.Handle())) != 0) {
        library.Fail(error, "[2] NWDSInitBuf");
        return kLibraryFailure;
    }
    const char* const steps[3] { "[3] NWDSPutChange", "[4] NWDSPutAttrVal", "[5] NWDSModifyObject" };
    return putValueChange(library, buffer.Handle(), changeType, attribute, syntax, value, object, steps, error)
        ? kSuccess
        : kLibraryFailure;
}

// The two sides of a membership belong to different objects, so they take two separate modify
// requests: first "Group Membership" on the user, then "Member" on the group. The step labels run
// on from one to the other, "[0]" to "[5]" and "[6]" to "[10]", so a number identifies the side as
// well as the call.
int directoryMembership(CNetWareLibrary& library, std::string_view user, std::string_view group, bool add, char* error)
{
    NetWareClient& client = library.Client();
    const std::uint32_t context = library.Context();
    const int change = add ? kChangeAddValue : kChangeRemoveValue;
    std::uint32_t syntax = 0;
    DirectoryBuffer buffer(client);
    if (const int changed = modifyOneValue(
            library, buffer, change, "Group Membership", syntax, textValue(group), user, kLibraryFailure, error);
        changed != kSuccess)
        return changed;
    if (library.Keep(client.GetSyntaxId(context, "Member", syntax)) != 0) {
        library.Fail(error, "[6] NWDSGetSyntaxID");
        return kLibraryFailure;
    }
    // Initialising again clears out the user's change, so the buffer carries only the group's when
    // it is sent.
    if (library.Keep(client.InitialiseBuffer(context, kModifyOperation, buffer.Handle())) != 0) {
        library.Fail(error, "[7] NWDSInitBuf");
        return kLibraryFailure;
    }
    // The null entry holds back the modify, because a failure there also needs the user's side
    // undone.
    const char* const groupSteps[3] { "[8] NWDSPutChange", "[9] NWDSPutAttrVal", nullptr };
    if (!putValueChange(library, buffer.Handle(), change, "Member", syntax, textValue(user), group, groupSteps, error))
        return kLibraryFailure;
    if (library.Keep(client.ModifyObject(context, group, buffer.Handle())) == 0)
        return kSuccess;
    // The text is written before the undo, and the undo calls bypass Keep, so both `error` and
    // LastResult() describe the failed change to the group. After a failed add, the undo takes the
    // group off the user again, and it is sent only if each step of preparing it worked.
    library.Fail(error, "[10] NWDSModifyObject");
    // Undo the user's side; the undo's own results are not reported.
    if (client.GetSyntaxId(context, "Group Membership", syntax) == 0
        && client.InitialiseBuffer(context, kModifyOperation, buffer.Handle()) == 0
        && client.PutChange(context, buffer.Handle(), add ? kChangeRemoveValue : kChangeAddValue, "Group Membership")
            == 0
        && client.PutAttributeValue(context, buffer.Handle(), syntax, textValue(group)) == 0)
        client.ModifyObject(context, user, buffer.Handle());
    return kLibraryFailure;
}

// Creates an object in a single request: its attributes are collected in the buffer and AddObject
// sends them together with the name. A buffer that cannot be allocated answers kOutOfMemory, the
// other failures kLibraryFailure.
int directoryAdd(CNetWareLibrary& library, std::string_view name, std::string_view objectClass,
    std::string_view surname, bool withSurname, char* error)
{
    NetWareClient& client = library.Client();
    const std::uint32_t context = library.Context();
    DirectoryBuffer buffer(client);
    if (library.Keep(buffer.Allocate()) != 0) {
        library.Fail(error, "[0] NWDSAllocBuf");
        return kOutOfMemory;
    }
    if (library.Keep(client.InitialiseBuffer(context, kAddObjectOperation, buffer.Handle())) != 0) {
        library.Fail(error, "[1] NWDSInitBuf");
        return kLibraryFailure;
    }
    if (library.Keep(
            client.PutAttributeNameAndValue(context, buffer.Handle(), "Object Class", 20, textValue(objectClass)))
        != 0) {
        library.Fail(error, "[2] NWDSPutAttrNameAndVal");
        return kLibraryFailure;
    }
    // The standard directory schema requires a surname on a User, so the object name stands in
    // when none is given. Without withSurname the && skips the call and `surname` is never read.
    if (withSurname
        && library.Keep(client.PutAttributeNameAndValue(
               context, buffer.Handle(), "Surname", 3, textValue(surname.empty() ? name : surname)))
            != 0) {
        library.Fail(error, "[3] NWDSPutAttrNameAndVal");
        return kLibraryFailure;
    }
    if (library.Keep(client.AddObject(context, name, buffer.Handle())) != 0) {
        // The label follows the number of steps taken: the surname takes "[3]" for a user, which
        // moves this call to "[4]".
        library.Fail(error, withSurname ? "[4] NWDSAddObject" : "[3] NWDSAddObject");
        return kLibraryFailure;
    }
    return kSuccess;
}

// The object has to exist before properties can be attached to it, and the properties before later
// code can write values or add set members. The first failure ends the sequence.
int binderyCreate(CNetWareLibrary& library, std::string_view name, int type,
    std::initializer_list<std::pair<std::string_view, int>> properties)
{
    NetWareClient& client = library.Client();
    if (library.Keep(client.CreateObject(name, type, 0, kObjectSecurity)) != 0)
        return kLibraryFailure;
    // Only users have this step; for a group the && skips it.
    if (type == kBinderyUser && library.Keep(client.ChangePassword(name, type, "", "")) != 0)
        return kLibraryFailure;
    for (const auto& [property, flags] : properties)
        if (library.Keep(client.CreateProperty(name, type, property, flags, kPropertySecurity)) != 0)
            return kLibraryFailure;
    return kSuccess;
}

int directoryRemove(CNetWareLibrary& library, std::string_view name, char* error)
{
    WriteErrorText(error, "");
    if (library.Keep(library.Client().RemoveObject(library.Context(), name)) != 0) {
        library.Fail(error, "[0] NWDSRemoveObject");
        return kLibraryFailure;
    }
    return kSuccess;
}

// Finds the objects of one class, starting from the context's own name context, and adds their
// names to `names`. Names gathered before a failure stay there.
std::int32_t directorySearch(CNetWareLibrary& library, std::string_view objectClass, NameList& names, char* error)
{
    NetWareClient& client = library.Client();
    const std::uint32_t context = library.Context();
    const auto failed = [&](const char* label) {
        library.Fail(error, label);
        return kLibraryFailure;
    };
    std::string nameContext;
    if (library.Keep(client.GetContextText(context, kNameContext, nameContext)) != 0)
        return failed("[0] NWDSGetContext");
    // The search base is the abbreviated form of the context's name, taken from the context itself
    // so that the two match.
    std::string base;
    if (library.Keep(client.AbbreviateName(context, nameContext, base)) != 0)
        return failed("[1] NWDSAbbreviateName");
    DirectoryBuffer filterBuffer(client);
    if (library.Keep(filterBuffer.Allocate()) != 0)
        return failed("[2] NWDSAllocBuf");
    DirectoryBuffer result(client);
    if (library.Keep(result.Allocate()) != 0)
        return failed("[3] NWDSAllocBuf");
    if (library.Keep(client.InitialiseBuffer(context, kFilterOperation, filterBuffer.Handle())) != 0)
        return failed("[4] NWDSInitBuf");
    std::uint32_t filter = 0;
    if (library.Keep(client.AllocateFilter(filter)) != 0)
        return failed("[5] NWDSAllocFilter");
    // Read in order, the tokens form one condition: the attribute "Object Class" equals
    // objectClass, then the end mark. The same index selects the label, so a failure to add
    // objectClass, at i = 2, reports "[8]".
    const std::pair<int, std::string_view> tokens[] { { kTokenAttribute, "Object Class" }, { kTokenEquals, "" },
        { kTokenValue, objectClass }, { kTokenEnd, "" } };
    const char* const tokenLabels[] { "[6] NWDSAddFilterToken", "[7] NWDSAddFilterToken", "[8] NWDSAddFilterToken",
        "[9] NWDSAddFilterToken" };
    for (std::size_t i = 0; i < std::size(tokens); ++i)
        if (library.Keep(client.AddFilterToken(filter, tokens[i].first, tokens[i].second, 20)) != 0) {
            client.FreeFilter(filter);
            return failed(tokenLabels[i]);
        }
    if (library.Keep(client.PutFilter(context, filterBuffer.Handle(), filter)) != 0)
        return failed("[10] NWDSPutFilter");
    // The same value starts the search and marks its end. The test therefore has to come after the
    // first Search call, as a loop that tested first would never run.
    std::int32_t iteration = kNoIteration;
    do {
        if (library.Keep(client.Search(context, base, filterBuffer.Handle(), iteration, result.Handle())) != 0)
            return failed("[11] NWDSSearch");
        std::uint32_t count = 0;
        if (library.Keep(client.GetObjectCount(context, result.Handle(), count)) != 0)
            return failed("[12] NWDSGetObjectCount");
        // Finding nothing is a failure here, unlike in the bindery scan, where an empty list
        // succeeds. The client call itself succeeded, so the text is written directly instead of
        // through Fail.
        if (count == 0) {
            WriteErrorText(error, "[13] NWDSGetObjectCount: Object not found");
            return kObjectNotFound;
        }
        for (std::uint32_t i = 0; i < count; ++i) {
            std::string name;
            if (library.Keep(client.GetObjectName(context, result.Handle(), name)) != 0)
                return failed("[14] NWDSGetObjectName");
            names.Add(name);
        }
    } while (iteration != kNoIteration);
    return kSuccess;
}

} // namespace netware_accounts

using namespace netware_accounts;

int GetAllObjects(CNetWareLibrary& library, int kind, char* list, std::size_t capacity, char* error)
{
    NameList names(capacity);
    // The list is emptied before the first check, so the early returns also leave the caller an
    // empty list and not old contents.
    WriteBufferText(list, capacity, "");
    if (!library.IsInitialised())
        return kNotInitialised;
    // This answer stands when the mode is neither bindery nor directory.
    int result = kNoAccess;
    if (library.IsBindery()) {
        // Kinds without a bindery type end up as 0, so kind 1 answers kObjectNotFound without a
        // scan.
        const int type = kind == 0 ? kBinderyServer : kind == 2 ? kBinderyUser : kind == 3 ? kBinderyGroup : 0;
        if (type == 0)
            return kObjectNotFound;
        // All bits set asks the bindery for the first object. After that, lastId carries the
        // position from call to call.
        std::uint32_t lastId = 0xFFFFFFFF;
        for (;;) {
            std::string name;
            const std::int32_t scan = library.Keep(library.Client().ScanObject("*", type, lastId, name));
            if (scan != 0) {
                // The scan ends through a nonzero result, and kNoMoreObjects is the one that means
                // that the list is complete.
                result = scan == kNoMoreObjects ? kSuccess : kLibraryFailure;
                break;
            }
            names.Add(name);
        }
    } else if (library.IsDirectory()) {
        if (kind != 2 && kind != 3) {
            WriteErrorText(error, "Type not supproted");
            return kObjectNotFound;
        }
        result = directorySearch(library, kind == 2 ? "User" : "Group", names, error);
    }
    // A caller takes a list that succeeded for every object there is (and
    // may remove the accounts it does not name): one cut short fails.
    if (result == kSuccess && names.Full()) {
        // Fail formats the last kept result, so the code has to be stored before the text is made.
        library.Keep(kBufferFull);
        library.Fail(error, "NWLibGetAllObjects");
        result = kLibraryFailure;
    }
    // This also runs after a failure, so the list then holds the names found up to that point.
    names.WriteTo(list, capacity);
    return result;
}

int AddUserToGroup(CNetWareLibrary& library, std::string_view user, std::string_view group, char* error)
{
    // The bindery path does not write to `error`; its reason is found in LastResult().
    if (library.IsBindery())
        return binderyMembership(library, user, group, true);
    if (!library.IsDirectory())
        return kNoAccess;
    WriteErrorText(error, "");
    return directoryMembership(library, user, group, true, error);
}

int RemoveUserFromGroup(CNetWareLibrary& library, std::string_view user, std::string_view group, char* error)
{
    if (library.IsBindery())
        return binderyMembership(library, user, group, false);
    return library.IsDirectory() ? directoryMembership(library, user, group, false, error) : kNoAccess;
}

// In the directory this is one request. In the bindery it takes several steps that build on each
// other: the object and its empty properties, membership of EVERYONE, then the contents of
// NODE_CONTROL and LOGIN_CONTROL.
int CreateUser(CNetWareLibrary& library, std::string_view user, std::string_view surname, char* error)
{
    if (library.IsDirectory()) {
        WriteErrorText(error, "");
        return directoryAdd(library, user, "User", surname, true, error);
    }
    if (!library.IsBindery())
        return kNoAccess;
    NetWareClient& client = library.Client();
    // The two set properties listed here are the ones binderyMembership adds to just below, so
    // they have to be created first.
    if (binderyCreate(library, user, kBinderyUser,
            { { "ACCOUNT_BALANCE", kItemProperty }, { "GROUPS_I'M_IN", kSetProperty },
                { "IDENTIFICATION", kItemProperty }, { "LOGIN_CONTROL", kItemProperty },
                { "NODE_CONTROL", kItemProperty }, { "OLD_PASSWORDS", kItemProperty },
                { "SECURITY_EQUALS", kSetProperty } })
        != kSuccess)
        return kLibraryFailure;
    if (binderyMembership(library, user, "EVERYONE", true) != kSuccess)
        return kLibraryFailure;
    PropertySegment segment {};
    // Bytes 5 to 9 become 0xFF; the rest of the segment stays zero from its initialisation.
    for (std::size_t i = 5; i < 10; ++i)
        segment[i] = 0xFF;
    if (library.Keep(client.WriteProperty(user, kBinderyUser, "NODE_CONTROL", 1, segment)) != 0)
        return kLibraryFailure;
    PropertySegment defaults {};
    // Defaults that cannot be read are no error: the user is complete without them and
    // LOGIN_CONTROL is left unwritten. LastResult() still shows the failed read, although the
    // function returns kSuccess.
    if (library.Keep(client.ReadProperty("SUPERVISOR", kBinderyUser, "USER_DEFAULTS", 1, defaults)) != 0)
        return kSuccess;
    // The whole segment read from the supervisor's USER_DEFAULTS is copied as it is.
    if (library.Keep(client.WriteProperty(user, kBinderyUser, "LOGIN_CONTROL", 1, defaults)) != 0)
        return kLibraryFailure;
    return kSuccess;
}

int CreateGroup(CNetWareLibrary& library, std::string_view group, char* error)
{
    if (library.IsDirectory())
        return directoryAdd(library, group, "Group", "", false, error);
    if (!library.IsBindery())
        return kNoAccess;
    // GROUP_MEMBERS is the set that binderyMembership fills on the group's side, so a group needs
    // it before users can join.
    return binderyCreate(
        library, group, kBinderyGroup, { { "GROUP_MEMBERS", kSetProperty }, { "IDENTIFICATION", kItemProperty } });
}

int DeleteUser(CNetWareLibrary& library, std::string_view user, char* error)
{
    if (library.IsDirectory())
        return directoryRemove(library, user, error);
    if (!library.IsBindery())
        return kNoAccess;
    // The bindery identifies an object by name and type together, so a group with the same name is
    // not affected.
    return library.Keep(library.Client().DeleteObject(user, kBinderyUser)) == 0 ? kSuccess : kLibraryFailure;
}

int DeleteGroup(CNetWareLibrary& library, std::string_view group, char* error)
{
    if (library.IsDirectory())
        return directoryRemove(library, group, error);
    if (!library.IsBindery())
        return kNoAccess;
    return library.Keep(library.Client().DeleteObject(group, kBinderyGroup)) == 0 ? kSuccess : kLibraryFailure;
}

// With no `error` parameter, callers learn the reason from LastResult(). The old password is
// checked first in both modes, but a failed check answers kObjectNotFound in the bindery and
// kLibraryFailure in the directory.
int ChangePassword(
    CNetWareLibrary& library, std::string_view user, std::string_view oldPassword, std::string_view newPassword)
{
    NetWareClient& client = library.Client();
    if (library.IsBindery()) {
        if (library.Keep(client.VerifyPassword(user, kBinderyUser, oldPassword)) != 0)
            return kObjectNotFound;
        return library.Keep(client.ChangePassword(user, kBinderyUser, oldPassword, newPassword)) == 0 ? kSuccess
                                                                                                      : kLibraryFailure;
    }
    if (!library.IsDirectory())
        return kNoAccess;
    if (library.Keep(client.VerifyObjectPassword(library.Context(), user, oldPassword)) != 0
        || library.Keep(client.ChangeObjectPassword(library.Context(), user, oldPassword, newPassword)) != 0)
        return kLibraryFailure;
    return kSuccess;
}

int SetUserLoginStatus(CNetWareLibrary& library, std::string_view user, bool enable, char* error)
{
    NetWareClient& client = library.Client();
    if (library.IsBindery()) {
        PropertySegment segment {};
        // The segment is read first because it is written back whole: only byte 3 changes, and the
        // user's other login settings have to survive.
        if (library.Keep(client.ReadProperty(user, kBinderyUser, "LOGIN_CONTROL", 1, segment)) != 0)
            return kLibraryFailure;
        segment[3] = enable ? 0x00 : 0xFF;
        if (library.Keep(client.WriteProperty(user, kBinderyUser, "LOGIN_CONTROL", 1, segment)) != 0)
            return kLibraryFailure;
        return kSuccess;
    }
    if (!library.IsDirectory())
        return kNoAccess;
    WriteErrorText(error, "");
    std::uint32_t syntax = 0;
    DirectoryBuffer buffer(client);
    std::string value;
    // The attribute says "disabled", so the flag is turned round: enabling stores 0 and disabling
    // stores 1.
    AppendNumber(value, enable ? 0 : 1);
    // Overwriting replaces the value whether or not one was there, so the current state need not
    // be read first.
    return modifyOneValue(
        library, buffer, kChangeOverwrite, "Login Disabled", syntax, value, user, kOutOfMemory, error);
}

} // namespace tw::agentlibs::netware
