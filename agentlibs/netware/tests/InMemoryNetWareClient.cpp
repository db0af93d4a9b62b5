/*
 * Plays a NetWare client from plain containers, so the library can be run without a network. Each
 * operation first passes through enter, which records the call and may supply a failure set by a
 * test; otherwise it works on the connections, contexts, bindery objects or directory tree held in
 * memory. Directory requests and answers travel through numbered buffers that one call fills and
 * later calls read by cursor. Search and Read hand out long answers in passes, continued by an
 * iteration number until it returns to kNoIteration. The open-handle sets show what a caller has
 * not yet released.
 */
#include "agentlibs/netware/tests/InMemoryNetWareClient.h"

#include <algorithm>

#include "platform/codec/CharClass.h"

namespace tw::agentlibs::netware {

namespace in_memory_netware_client {

// Writes the number as four bytes, lowest first, whatever the host's byte order: 258 becomes 02 01
// 00 00.
void putField(ConnectionInformation& record, std::size_t offset, std::uint32_t value)
{
    for (std::size_t i = 0; i < 4; ++i)
        record[offset + i] = static_cast<std::uint8_t>((value >> (8 * i)) & 0xFF);
}

} // namespace in_memory_netware_client

// Attributes missing from this table are still readable: GetAttributeName gives them syntax 9,
// while GetSyntaxId fails for them.
InMemoryNetWareClient::InMemoryNetWareClient()
    : syntaxes { { "Group Membership", 1 }, { "Member", 1 }, { "Login Disabled", 7 }, { "Surname", 3 },
        { "Object Class", 20 }, { "Description", 3 }, { "Language", 6 }, { "Home Directory", 15 },
        { "Facsimile Telephone Number", 8 }, { "CN", 3 } }
{
}

// Gives the result a test has set for this call, or 0 to let the operation go on. A key with the
// object wins over the bare operation: "AddToSet:GROUP_MEMBERS" fails for that property alone,
// "AddToSet" for any. Operations that return nothing ignore the result.
std::int32_t InMemoryNetWareClient::enter(const char* operation, std::string_view object)
{
    // The object is left out, so tests count calls by operation alone.
    if (recordCalls)
        calls.emplace_back(operation);
    // Saves building the key strings on each call when no failure is set, which matters to a
    // benchmark.
    if (failures.empty())
        return 0;
    auto found = failures.find(std::string(operation) + ":" + std::string(object));
    if (found == failures.end())
        found = failures.find(operation);
    return found == failures.end() ? 0 : found->second;
}

// Ids rise in the order of creation, and ScanObject relies on that. Adding an existing name again
// would give the object a new id, so CreateObject checks for it first.
void InMemoryNetWareClient::AddBinderyObject(int type, const std::string& name)
{
    bindery[{ type, name }].id = m_nextObjectId++;
}

void InMemoryNetWareClient::AddStandardBindery(bool userDefaults)
{
    AddBinderyObject(kBinderyUser, "SUPERVISOR");
    if (userDefaults) {
        // Zeroed first, so the bytes not set below have a known value.
        PropertySegment defaults {};
        defaults[0] = 0x11;
        defaults[3] = 0x00;
        defaults[127] = 0x7F;
        bindery[{ kBinderyUser, "SUPERVISOR" }].items["USER_DEFAULTS"] = defaults;
    }
    AddBinderyObject(kBinderyGroup, "EVERYONE");
    // Naming the key is enough to create an empty set; without it AddToSet would report
    // kNoSuchProperty.
    bindery[{ kBinderyGroup, "EVERYONE" }].sets["GROUP_MEMBERS"];
    bindery[{ kBinderyGroup, "EVERYONE" }].items["IDENTIFICATION"];
}

// Type and name together form the key, so a user and a group may share a name. Gives null when
// there is no such object.
InMemoryNetWareClient::BinderyObject* InMemoryNetWareClient::findBindery(std::string_view name, int type)
{
    const auto found = bindery.find({ type, std::string(name) });
    return found == bindery.end() ? nullptr : &found->second;
}

InMemoryNetWareClient::Buffer* InMemoryNetWareClient::findBuffer(std::uint32_t buffer)
{
    const auto found = m_buffers.find(buffer);
    return found == m_buffers.end() ? nullptr : &found->second;
}

// Copies the next entries of a pass into out, at most entriesPerPass of them; the member pointer
// selects objects or attributes. With 144 entries and a limit of 64, three calls give 64, 64 and
// 16, and the third ends the iteration. A pass without entries ends on its first call.
template <typename Entry>
void InMemoryNetWareClient::handOutPass(
    std::int32_t& iteration, std::vector<Entry> Pass::*entries, std::vector<Entry>& out)
{
    // An iteration number that is not known creates an empty pass here, so the caller gets no
    // entries and kNoIteration back.
    Pass& pass = m_passes[iteration];
    const std::vector<Entry>& all = pass.*entries;
    // The limit is measured on out itself, so callers must hand it over empty. It must be above
    // zero, or a pass with entries would never end.
    while (pass.at < all.size() && out.size() < entriesPerPass)
        out.push_back(all[pass.at++]);
    if (pass.at >= all.size()) {
        // The references above are dead after this, so nothing may read the pass from here on.
        m_passes.erase(iteration);
        iteration = kNoIteration;
    }
}

// Finds the value under the cursor without moving it. attributeAt already points past the
// attribute whose name was read last, hence the minus one; 0 means that no name has been read yet.
// Accepts a null buffer and gives null once the values run out.
const std::string* InMemoryNetWareClient::nextValue(const Buffer* buffer)
{
    if (buffer == nullptr || buffer->attributeAt == 0)
        return nullptr;
    const auto& values = buffer->attributes[buffer->attributeAt - 1]->second;
    return buffer->valueAt < values.size() ? &values[buffer->valueAt] : nullptr;
}

std::int32_t InMemoryNetWareClient::InitialiseCallLibrary()
{
    return enter("InitialiseCallLibrary");
}

// Has no result, so a failure set for it has no effect beyond the recorded call.
void InMemoryNetWareClient::LoadLocaleTables()
{
    enter("LoadLocaleTables");
}

std::int32_t InMemoryNetWareClient::ScanConnections(std::uint32_t& iterator, std::uint32_t& reference)
{
    if (const std::int32_t failure = enter("ScanConnections"))
        return failure;
    if (iterator >= connections.size())
        return kNoMoreConnections;
    // References are the index plus one, which leaves 0 free as invalid. With one connection the
    // first scan turns iterator 0 into reference 1, and the second finds the end.
    reference = ++iterator;
    return 0;
}

std::int32_t InMemoryNetWareClient::GetConnectionInformation(std::uint32_t reference, ConnectionInformation& record)
{
    if (const std::int32_t failure = enter("GetConnectionInformation"))
        return failure;
    // Must come before the lookups below, which subtract one from the reference.
    if (reference == 0 || reference > connections.size())
        return kInvalidHandle;
    // Clears what an earlier call may have left, since just the state at offset 0 and the
    // directory field at offset 102 are filled in.
    record.fill(0);
    in_memory_netware_client::putField(record, 0, connections[reference - 1].state);
    in_memory_netware_client::putField(record, 102, connections[reference - 1].directory);
    return 0;
}

// A connection opened this way is not tied to a resource, so LoginToFileServer turns it down with
// kInvalidHandle.
std::int32_t InMemoryNetWareClient::OpenConnectionByReference(std::uint32_t reference, std::uint32_t& connection)
{
    if (const std::int32_t failure = enter("OpenConnectionByReference"))
        return failure;
    if (reference == 0 || reference > connections.size() || !connections[reference - 1].opens)
        return kInvalidHandle;
    connection = m_nextHandle++;
    openConnections.insert(connection);
    return 0;
}

std::int32_t InMemoryNetWareClient::OpenConnectionByName(
    std::string_view name, int nameFormat, std::uint32_t& connection)
{
    if (const std::int32_t failure = enter("OpenConnectionByName"))
        return failure;
    const auto found = resources.find(std::string(name));
    // The name must be asked for in the format it was registered with: TREE1 stored with format 8
    // is not found with format 2.
    if (found == resources.end() || found->second.nameFormat != nameFormat)
        return kNoSuchEntry;
    connection = m_nextHandle++;
    openConnections.insert(connection);
    // LoginToFileServer later uses this to find the passwords that apply to the connection.
    m_connectionResource[connection] = found->first;
    return 0;
}

// A failure set by a test returns before anything is erased, so the connection stays open and
// logged in. A normal close also ends its login.
std::int32_t InMemoryNetWareClient::CloseConnection(std::uint32_t connection)
{
    if (const std::int32_t failure = enter("CloseConnection"))
        return failure;
    if (openConnections.erase(connection) == 0)
        return kInvalidHandle;
    loggedIn.erase(connection);
    m_connectionResource.erase(connection);
    return 0;
}

std::int32_t InMemoryNetWareClient::LoginToFileServer(
    std::uint32_t connection, std::string_view name, int objectType, std::string_view password)
{
    if (const std::int32_t failure = enter("LoginToFileServer"))
        return failure;
    const auto resource = m_connectionResource.find(connection);
    // Object type 256 is the one accepted here, and the connection must have been opened by name.
    if (resource == m_connectionResource.end() || objectType != 256)
        return kInvalidHandle;
    const auto& passwords = resources[resource->second].passwords;
    const auto user = passwords.find(std::string(name));
    // An unknown user and a wrong password give the same result, unlike in DirectoryLogin.
    if (user == passwords.end() || user->second != password)
        return kBadPassword;
    loggedIn.insert(connection);
    return 0;
}

std::int32_t InMemoryNetWareClient::BinderyLogout(std::uint32_t connection)
{
    if (const std::int32_t failure = enter("BinderyLogout"))
        return failure;
    // The erase is also the check: a connection that was not logged in yields kInvalidHandle.
    return loggedIn.erase(connection) == 0 ? kInvalidHandle : 0;
}

std::int32_t InMemoryNetWareClient::CreateContext(std::uint32_t& context)
{
    if (const std::int32_t failure = enter("CreateContext"))
        return failure;
    // Connections, contexts, buffers and filters draw from one counter, so no two share a number.
    // That is why loggedIn can hold both connections and contexts.
    context = m_nextHandle++;
    openContexts.insert(context);
    contextFlags[context] = 1;
    return 0;
}

// Freeing a context also drops its flags, texts and login. For an unknown handle the erases do
// nothing and the result is kInvalidHandle.
std::int32_t InMemoryNetWareClient::FreeContext(std::uint32_t context)
{
    if (const std::int32_t failure = enter("FreeContext"))
        return failure;
    contextFlags.erase(context);
    contextTexts.erase(context);
    loggedIn.erase(context);
    return openContexts.erase(context) == 0 ? kInvalidHandle : 0;
}

std::int32_t InMemoryNetWareClient::GetContextFlags(std::uint32_t context, std::uint32_t& flags)
{
    if (const std::int32_t failure = enter("GetContextFlags"))
        return failure;
    if (!openContexts.contains(context))
        return kInvalidHandle;
    flags = contextFlags[context];
    return 0;
}

std::int32_t InMemoryNetWareClient::SetContextFlags(std::uint32_t context, std::uint32_t flags)
{
    if (const std::int32_t failure = enter("SetContextFlags"))
        return failure;
    if (!openContexts.contains(context))
        return kInvalidHandle;
    contextFlags[context] = flags;
    return 0;
}

std::int32_t InMemoryNetWareClient::GetContextText(std::uint32_t context, int key, std::string& text)
{
    if (const std::int32_t failure = enter("GetContextText"))
        return failure;
    if (!openContexts.contains(context))
        return kInvalidHandle;
    // Asking for a key that was never set creates an empty text and succeeds.
    text = contextTexts[context][key];
    return 0;
}

std::int32_t InMemoryNetWareClient::SetContextText(std::uint32_t context, int key, std::string_view text)
{
    // The tree name has its own operation name, so a test can fail or count it apart from the
    // other texts.
    if (const std::int32_t failure = enter(key == kTreeName ? "SetContextText tree" : "SetContextText"))
        return failure;
    if (!openContexts.contains(context))
        return kInvalidHandle;
    contextTexts[context][key] = std::string(text);
    return 0;
}

// The answer comes from the directoryAvailable flag alone; a failure set for this operation is
// recorded as a call but does not change it.
std::int32_t InMemoryNetWareClient::DirectoryAvailable()
{
    enter("DirectoryAvailable");
    return directoryAvailable ? 1 : 0;
}

std::int32_t InMemoryNetWareClient::DirectoryLogin(
    std::uint32_t context, std::string_view name, std::string_view password)
{
    if (const std::int32_t failure = enter("DirectoryLogin"))
        return failure;
    if (!openContexts.contains(context))
        return kInvalidHandle;
    // The tree is taken from the context's text, so kTreeName has to be set before the login.
    const auto tree = resources.find(contextTexts[context][kTreeName]);
    if (tree == resources.end())
        return kNoSuchEntry;
    const auto user = tree->second.passwords.find(std::string(name));
    if (user == tree->second.passwords.end())
        return kNoSuchEntry;
    if (user->second != password)
        return kBadPassword;
    loggedIn.insert(context);
    return 0;
}

// Checks that the connection is open; whether a context has logged in plays no part.
std::int32_t InMemoryNetWareClient::Authenticate(std::uint32_t connection)
{
    if (const std::int32_t failure = enter("Authenticate"))
        return failure;
    return openConnections.contains(connection) ? 0 : kInvalidHandle;
}

std::int32_t InMemoryNetWareClient::DirectoryLogout(std::uint32_t context)
{
    if (const std::int32_t failure = enter("DirectoryLogout"))
        return failure;
    return loggedIn.erase(context) == 0 ? kInvalidHandle : 0;
}

namespace in_memory_netware_client {

constexpr std::int32_t kNoSuchObject = -252; // DSERR_NO_SUCH_OBJECT
constexpr std::int32_t kNoSuchProperty = -251; // DSERR_NO_SUCH_PROPERTY
constexpr std::int32_t kMemberExists = -233; // DSERR_MEMBER_ALREADY_EXISTS
constexpr std::int32_t kNoSuchMember = -234; // DSERR_NO_SUCH_MEMBER
constexpr std::int32_t kPropertyExists = -237; // DSERR_PROPERTY_ALREADY_EXISTS
constexpr std::int32_t kObjectExists = -238; // DSERR_OBJECT_ALREADY_EXISTS
constexpr std::int32_t kNoSuchValue = -602; // ERR_NO_SUCH_VALUE
constexpr std::int32_t kNoSuchAttribute = -603; // ERR_NO_SUCH_ATTRIBUTE
constexpr std::int32_t kEntryExists = -606; // ERR_ENTRY_ALREADY_EXISTS
constexpr std::int32_t kDuplicateValue = -614; // ERR_DUPLICATE_VALUE
constexpr std::int32_t kBufferEmpty = -307; // ERR_BUFFER_EMPTY

} // namespace in_memory_netware_client

using namespace in_memory_netware_client;

// Gives the object with the next higher id of the type, and takes either "*" or a full name as
// pattern. With ids 5 and 7, a lastId of 0xFFFFFFFF finds 5, then 5 finds 7, and 7 ends with
// kNoMoreObjects.
std::int32_t InMemoryNetWareClient::ScanObject(
    std::string_view pattern, int type, std::uint32_t& lastId, std::string& name)
{
    if (const std::int32_t failure = enter("ScanObject"))
        return failure;
    const BinderyObject* next = nullptr;
    // The bindery is ordered by its key, not by id, so each call looks at all objects and keeps
    // the lowest id that qualifies. Going by id also lets a scan carry on after the last object
    // found was deleted.
    for (const auto& [key, object] : bindery)
        if (key.first == type && (pattern == "*" || pattern == key.second)
            && (lastId == 0xFFFFFFFF || object.id > lastId) && (next == nullptr || object.id < next->id)) {
            next = &object;
            name = key.second;
        }
    if (next == nullptr)
        return kNoMoreObjects;
    lastId = next->id;
    return 0;
}

std::int32_t InMemoryNetWareClient::GetObjectId(std::string_view name, int type, std::uint32_t& id)
{
    // The name is passed on, so a failure can be set for one object, as in "GetObjectId:EVERYONE".
    if (const std::int32_t failure = enter("GetObjectId", name))
        return failure;
    const BinderyObject* object = findBindery(name, type);
    if (object == nullptr)
        return kNoSuchObject;
    id = object->id;
    return 0;
}

// The set must exist already, and the member is stored as given, without a check that such an
// object is in the bindery.
std::int32_t InMemoryNetWareClient::AddToSet(
    std::string_view object, int type, std::string_view property, std::string_view member, int)
{
    if (const std::int32_t failure = enter("AddToSet", property))
        return failure;
    BinderyObject* found = findBindery(object, type);
    if (found == nullptr)
        return kNoSuchObject;
    const auto set = found->sets.find(std::string(property));
    if (set == found->sets.end())
        return kNoSuchProperty;
    // The insert reports whether the member was new, so a repeated one gives kMemberExists and
    // leaves the set as it was.
    return set->second.insert(std::string(member)).second ? 0 : kMemberExists;
}

// The counterpart of AddToSet. It looks among the sets alone, so an item property of that name
// counts as missing.
std::int32_t InMemoryNetWareClient::DeleteFromSet(
    std::string_view object, int type, std::string_view property, std::string_view member, int)
{
    if (const std::int32_t failure = enter("DeleteFromSet", property))
        return failure;
    BinderyObject* found = findBindery(object, type);
    if (found == nullptr)
        return kNoSuchObject;
    const auto set = found->sets.find(std::string(property));
    if (set == found->sets.end())
        return kNoSuchProperty;
    return set->second.erase(std::string(member)) == 1 ? 0 : kNoSuchMember;
}

std::int32_t InMemoryNetWareClient::CreateObject(std::string_view name, int type, int, int)
{
    if (const std::int32_t failure = enter("CreateObject"))
        return failure;
    // Without this check AddBinderyObject would give the existing object a new id and report
    // success.
    if (findBindery(name, type) != nullptr)
        return kObjectExists;
    AddBinderyObject(type, std::string(name));
    return 0;
}

std::int32_t InMemoryNetWareClient::CreateProperty(
    std::string_view object, int type, std::string_view property, int flags, int)
{
    if (const std::int32_t failure = enter("CreateProperty", property))
        return failure;
    BinderyObject* found = findBindery(object, type);
    if (found == nullptr)
        return kNoSuchObject;
    const std::string name(property);
    // A name is unique across both kinds of property, so a set cannot be created beside an item of
    // the same name.
    if (found->sets.contains(name) || found->items.contains(name))
        return kPropertyExists;
    // Bit 2 of the flags makes the property a set; without it the property is an item that starts
    // zeroed.
    if ((flags & 2) != 0)
        found->sets[name];
    else
        found->items[name] = {};
    return 0;
}

// Replaces the whole segment of an existing item and never creates one, so CreateProperty has to
// come first.
std::int32_t InMemoryNetWareClient::WriteProperty(
    std::string_view object, int type, std::string_view property, int, const PropertySegment& value)
{
    if (const std::int32_t failure = enter("WriteProperty", property))
        return failure;
    BinderyObject* found = findBindery(object, type);
    if (found == nullptr)
        return kNoSuchObject;
    const auto item = found->items.find(std::string(property));
    if (item == found->items.end())
        return kNoSuchProperty;
    item->second = value;
    return 0;
}

// The value is assigned only on success; after a failure the caller's segment holds what it held
// before.
std::int32_t InMemoryNetWareClient::ReadProperty(
    std::string_view object, int type, std::string_view property, int, PropertySegment& value)
{
    if (const std::int32_t failure = enter("ReadProperty", property))
        return failure;
    BinderyObject* found = findBindery(object, type);
    if (found == nullptr)
        return kNoSuchObject;
    const auto item = found->items.find(std::string(property));
    if (item == found->items.end())
        return kNoSuchProperty;
    value = item->second;
    return 0;
}

std::int32_t InMemoryNetWareClient::DeleteObject(std::string_view name, int type)
{
    if (const std::int32_t failure = enter("DeleteObject"))
        return failure;
    // The properties are stored inside the object and go with it. Its name is not removed from the
    // sets of other objects.
    return bindery.erase({ type, std::string(name) }) == 1 ? 0 : kNoSuchObject;
}

std::int32_t InMemoryNetWareClient::VerifyPassword(std::string_view name, int type, std::string_view password)
{
    if (const std::int32_t failure = enter("VerifyPassword"))
        return failure;
    const BinderyObject* found = findBindery(name, type);
    if (found == nullptr)
        return kNoSuchObject;
    return found->password == password ? 0 : kBadPassword;
}

// The old password is compared first, and a mismatch leaves the stored one unchanged.
std::int32_t InMemoryNetWareClient::ChangePassword(
    std::string_view name, int type, std::string_view oldPassword, std::string_view newPassword)
{
    if (const std::int32_t failure = enter("ChangePassword"))
        return failure;
    BinderyObject* found = findBindery(name, type);
    if (found == nullptr)
        return kNoSuchObject;
    if (found->password != oldPassword)
        return kBadPassword;
    found->password = std::string(newPassword);
    return 0;
}

// The handle enters both m_buffers, which holds the contents, and openBuffers, which shows what
// has not been freed. FreeBuffer removes it from both.
std::int32_t InMemoryNetWareClient::AllocateBuffer(std::uint32_t& buffer)
{
    if (const std::int32_t failure = enter("AllocateBuffer"))
        return failure;
    buffer = m_nextHandle++;
    m_buffers[buffer] = {};
    openBuffers.insert(buffer);
    return 0;
}

// Empties the buffer and rewinds its cursors. A buffer that is used again must pass through here,
// or new names and changes would be added to the old ones.
std::int32_t InMemoryNetWareClient::InitialiseBuffer(std::uint32_t, int operation, std::uint32_t buffer)
{
    if (const std::int32_t failure = enter("InitialiseBuffer"))
        return failure;
    Buffer* found = findBuffer(buffer);
    if (found == nullptr)
        return kInvalidHandle;
    *found = {};
    found->operation = operation;
    return 0;
}

// Freeing an unknown handle does nothing, and a failure set for this operation does not stop the
// release.
void InMemoryNetWareClient::FreeBuffer(std::uint32_t buffer)
{
    enter("FreeBuffer");
    m_buffers.erase(buffer);
    openBuffers.erase(buffer);
}

// Names are kept in one form here, so the abbreviated name is the name itself.
std::int32_t InMemoryNetWareClient::AbbreviateName(std::uint32_t, std::string_view name, std::string& abbreviated)
{
    if (const std::int32_t failure = enter("AbbreviateName"))
        return failure;
    abbreviated = std::string(name);
    return 0;
}

std::int32_t InMemoryNetWareClient::AllocateFilter(std::uint32_t& filter)
{
    if (const std::int32_t failure = enter("AllocateFilter"))
        return failure;
    filter = m_nextHandle++;
    // Creates the empty token list; AddFilterToken and PutFilter treat a filter without one as
    // invalid.
    m_filters[filter];
    openFilters.insert(filter);
    return 0;
}

std::int32_t InMemoryNetWareClient::AddFilterToken(std::uint32_t filter, int token, std::string_view value, int)
{
    if (const std::int32_t failure = enter("AddFilterToken"))
        return failure;
    const auto found = m_filters.find(filter);
    if (found == m_filters.end())
        return kInvalidHandle;
    // Tokens are kept in the order given, and PutFilter later walks them in that order.
    found->second.emplace_back(token, std::string(value));
    return 0;
}

void InMemoryNetWareClient::FreeFilter(std::uint32_t filter)
{
    enter("FreeFilter");
    m_filters.erase(filter);
    openFilters.erase(filter);
}

// Reduces the filter to one class name: it takes the value of kTokenValue tokens and passes over
// the others, so with several such tokens the last one counts. The expression itself is not
// evaluated.
std::int32_t InMemoryNetWareClient::PutFilter(std::uint32_t, std::uint32_t buffer, std::uint32_t filter)
{
    // Held back instead of returned at once, because the filter has to be released on failure as
    // well.
    const std::int32_t failure = enter("PutFilter");
    const auto tokens = m_filters.find(filter);
    Buffer* found = findBuffer(buffer);
    const bool valid = tokens != m_filters.end() && found != nullptr;
    if (failure == 0 && valid)
        for (const auto& [token, value] : tokens->second)
            if (token == kTokenValue)
                found->filterClass = value;
    // The filter is the call's, whether it succeeds or not.
    m_filters.erase(filter);
    // Keeps openFilters in step, so a filter that was put does not show up as left open.
    openFilters.erase(filter);
    if (failure != 0)
        return failure;
    return valid ? 0 : kInvalidHandle;
}

// The first call, made with kNoIteration, lists the matching objects; later calls continue that
// list by its iteration number. Both buffers must exist on each call.
std::int32_t InMemoryNetWareClient::Search(
    std::uint32_t, std::string_view, std::uint32_t filterBuffer, std::int32_t& iteration, std::uint32_t result)
{
    if (const std::int32_t failure = enter("Search"))
        return failure;
    Buffer* filter = findBuffer(filterBuffer);
    Buffer* out = findBuffer(result);
    if (filter == nullptr || out == nullptr)
        return kInvalidHandle;
    if (iteration == kNoIteration) {
        Pass pass;
        // Names are copied into the pass, so objects added or removed later do not change a search
        // under way. The class must match exactly, including case.
        for (const auto& [name, object] : tree)
            if (object.objectClass == filter->filterClass)
                pass.objects.push_back(name);
        iteration = m_nextIteration++;
        m_passes[iteration] = std::move(pass);
    }
    *out = {};
    // The result was emptied just before, since handOutPass counts what is already there and the
    // cursor has to start at the first name.
    handOutPass(iteration, &Pass::objects, out->objects);
    return 0;
}

std::int32_t InMemoryNetWareClient::GetObjectCount(std::uint32_t, std::uint32_t buffer, std::uint32_t& count)
{
    if (const std::int32_t failure = enter("GetObjectCount"))
        return failure;
    const Buffer* found = findBuffer(buffer);
    if (found == nullptr)
        return kInvalidHandle;
    // This is the number of names in the current pass, not of those still unread; GetObjectName
    // does not lower it.
    count = static_cast<std::uint32_t>(found->objects.size());
    return 0;
}

std::int32_t InMemoryNetWareClient::GetObjectName(std::uint32_t, std::uint32_t buffer, std::string& name)
{
    if (const std::int32_t failure = enter("GetObjectName"))
        return failure;
    Buffer* found = findBuffer(buffer);
    // A missing buffer and one that has been read to its end give the same result.
    if (found == nullptr || found->objectAt >= found->objects.size())
        return kBufferEmpty;
    name = found->objects[found->objectAt++];
    return 0;
}

// Unlike GetAttributeName, which falls back to syntax 9, this fails for an attribute outside the
// table.
std::int32_t InMemoryNetWareClient::GetSyntaxId(std::uint32_t, std::string_view attribute, std::uint32_t& syntax)
{
    if (const std::int32_t failure = enter("GetSyntaxId", attribute))
        return failure;
    const auto found = syntaxes.find(std::string(attribute));
    if (found == syntaxes.end())
        return kNoSuchAttribute;
    syntax = found->second;
    return 0;
}

std::int32_t InMemoryNetWareClient::PutChange(
    std::uint32_t, std::uint32_t buffer, int changeType, std::string_view attribute)
{
    if (const std::int32_t failure = enter("PutChange", attribute))
        return failure;
    Buffer* found = findBuffer(buffer);
    if (found == nullptr)
        return kInvalidHandle;
    // The change starts without values; the PutAttributeValue calls that follow fill it.
    found->changes.push_back({ changeType, std::string(attribute), {} });
    return 0;
}

// The value joins the change put last, so PutChange has to come before it; a buffer without a
// change gives kInvalidHandle.
std::int32_t InMemoryNetWareClient::PutAttributeValue(
    std::uint32_t, std::uint32_t buffer, std::uint32_t, std::string_view value)
{
    if (const std::int32_t failure = enter("PutAttributeValue"))
        return failure;
    Buffer* found = findBuffer(buffer);
    if (found == nullptr || found->changes.empty())
        return kInvalidHandle;
    found->changes.back().values.emplace_back(value);
    return 0;
}

// Puts a complete change with a single value in one step. AddObject takes over the attribute and
// its value and does not look at the change type.
std::int32_t InMemoryNetWareClient::PutAttributeNameAndValue(
    std::uint32_t, std::uint32_t buffer, std::string_view attribute, std::uint32_t, std::string_view value)
{
    if (const std::int32_t failure = enter("PutAttributeNameAndValue", attribute))
        return failure;
    Buffer* found = findBuffer(buffer);
    if (found == nullptr)
        return kInvalidHandle;
    found->changes.push_back({ kChangeOverwrite, std::string(attribute), { std::string(value) } });
    return 0;
}

// Applies the buffer's changes in order, and either all of them or none: they are made on a copy
// that replaces the stored attributes at the end. A removal that fails after a successful addition
// therefore leaves the object as it was.
std::int32_t InMemoryNetWareClient::ModifyObject(std::uint32_t, std::string_view object, std::uint32_t buffer)
{
    if (const std::int32_t failure = enter("ModifyObject", object))
        return failure;
    const Buffer* found = findBuffer(buffer);
    const auto entry = tree.find(std::string(object));
    if (found == nullptr)
        return kInvalidHandle;
    if (entry == tree.end())
        return kNoSuchEntry;
    auto attributes = entry->second.attributes;
    for (const Change& change : found->changes) {
        // Creates the attribute in the copy if it is new. If no value is added to it, the check
        // after the switch removes it again.
        auto& values = attributes[change.attribute];
        switch (change.type) {
        case kChangeAddValue:
            for (const std::string& value : change.values) {
                // The list grows during the loop, so a value given twice in one change is caught
                // as well as one that was stored before.
                if (std::find(values.begin(), values.end(), value) != values.end())
                    return kDuplicateValue;
                values.push_back(value);
            }
            break;
        case kChangeRemoveValue:
            for (const std::string& value : change.values) {
                // One occurrence is removed for each value, and a value that is not there fails
                // the whole modification.
                const auto at = std::find(values.begin(), values.end(), value);
                if (at == values.end())
                    return kNoSuchValue;
                values.erase(at);
            }
            break;
        case kChangeOverwrite:
            values = change.values;
            break;
        case kChangeRemoveAttribute:
            // Looks at the stored object because the copy has just gained an entry of this name
            // from the lookup above. An attribute added earlier in the same buffer is thus not yet
            // counted as present.
            if (!entry->second.attributes.contains(change.attribute))
                return kNoSuchAttribute;
            attributes.erase(change.attribute);
            // Skips the check after the switch, since values referred to the entry that was just
            // erased.
            continue;
        default:
            return kInvalidHandle;
        }
        // An attribute does not stay behind without values, so removing the last one or
        // overwriting with none deletes it.
        if (values.empty())
            attributes.erase(change.attribute);
    }
    entry->second.attributes = std::move(attributes);
    return 0;
}

std::int32_t InMemoryNetWareClient::AddObject(std::uint32_t, std::string_view object, std::uint32_t buffer)
{
    if (const std::int32_t failure = enter("AddObject", object))
        return failure;
    const Buffer* found = findBuffer(buffer);
    if (found == nullptr)
        return kInvalidHandle;
    if (tree.contains(std::string(object)))
        return kEntryExists;
    // Comes after the checks because this lookup creates the entry.
    DirectoryObject& entry = tree[std::string(object)];
    // Change types play no part here, and if an attribute was put twice, the last one stands.
    for (const Change& change : found->changes)
        entry.attributes[change.attribute] = change.values;
    const auto objectClass = entry.attributes.find("Object Class");
    // Search compares objectClass, so it is taken from the first value, cut at its first zero
    // byte: "User" followed by a zero becomes "User". Without such an attribute the class keeps
    // its default.
    if (objectClass != entry.attributes.end() && !objectClass->second.empty())
        entry.objectClass = objectClass->second.front().substr(0, objectClass->second.front().find('\0'));
    return 0;
}

std::int32_t InMemoryNetWareClient::RemoveObject(std::uint32_t, std::string_view object)
{
    if (const std::int32_t failure = enter("RemoveObject", object))
        return failure;
    // The number of erased entries, 1 or 0, tells whether the object existed.
    return tree.erase(std::string(object)) == 1 ? 0 : kNoSuchEntry;
}

// Compares with the password stored in the tree entry, which is separate from the passwords of
// resources that DirectoryLogin uses.
std::int32_t InMemoryNetWareClient::VerifyObjectPassword(
    std::uint32_t, std::string_view user, std::string_view password)
{
    if (const std::int32_t failure = enter("VerifyObjectPassword"))
        return failure;
    const auto entry = tree.find(std::string(user));
    if (entry == tree.end())
        return kNoSuchEntry;
    return entry->second.password == password ? 0 : kBadPassword;
}

std::int32_t InMemoryNetWareClient::ChangeObjectPassword(
    std::uint32_t, std::string_view user, std::string_view oldPassword, std::string_view newPassword)
{
    if (const std::int32_t failure = enter("ChangeObjectPassword"))
        return failure;
    const auto entry = tree.find(std::string(user));
    if (entry == tree.end())
        return kNoSuchEntry;
    // Nothing is written before this check has passed, so a wrong old password leaves the entry
    // unchanged.
    if (entry->second.password != oldPassword)
        return kBadPassword;
    entry->second.password = std::string(newPassword);
    return 0;
}

std::int32_t InMemoryNetWareClient::PutAttributeName(std::uint32_t, std::uint32_t buffer, std::string_view attribute)
{
    if (const std::int32_t failure = enter("PutAttributeName"))
        return failure;
    Buffer* found = findBuffer(buffer);
    if (found == nullptr)
        return kInvalidHandle;
    // Names add up until InitialiseBuffer clears them, and Read matches attributes against the
    // whole list.
    found->names.emplace_back(attribute);
    return 0;
}

// The first call, made with kNoIteration, selects the attributes; later calls hand out the rest.
// Requested names that the object lacks are passed over, so a request without any match succeeds
// with an empty result. The request buffer is needed only if allAttributes is false.
std::int32_t InMemoryNetWareClient::Read(std::uint32_t, std::string_view object, bool allAttributes,
    std::uint32_t request, std::int32_t& iteration, std::uint32_t result)
{
    if (const std::int32_t failure = enter("Read", object))
        return failure;
    Buffer* out = findBuffer(result);
    const Buffer* names = allAttributes ? nullptr : findBuffer(request);
    if (out == nullptr || (!allAttributes && names == nullptr))
        return kInvalidHandle;
    if (iteration == kNoIteration) {
        const auto entry = tree.find(std::string(object));
        if (entry == tree.end())
            return kNoSuchEntry;
        Pass pass;
        // The pass keeps pointers to the stored attributes, and so does the result buffer. The
        // object must therefore not be modified or removed until its values have been read.
        for (const Attribute& attribute : entry->second.attributes)
            if (allAttributes || std::any_of(names->names.begin(), names->names.end(), [&](const std::string& wanted) {
                    // Requested names match without regard to case; the name handed out later is
                    // the stored one.
                    return tw::text::EqualsNoCase(wanted, attribute.first);
                }))
                pass.attributes.push_back(&attribute);
        iteration = m_nextIteration++;
        m_passes[iteration] = std::move(pass);
    }
    *out = {};
    // Out was emptied before this, which also rewinds its attribute and value cursors for the new
    // pass.
    handOutPass(iteration, &Pass::attributes, out->attributes);
    return 0;
}

std::int32_t InMemoryNetWareClient::GetAttributeCount(std::uint32_t, std::uint32_t buffer, std::uint32_t& count)
{
    if (const std::int32_t failure = enter("GetAttributeCount"))
        return failure;
    const Buffer* found = findBuffer(buffer);
    if (found == nullptr)
        return kInvalidHandle;
    // Counts the attributes of this pass, so a caller has to read names and values before it asks
    // for the next pass.
    count = static_cast<std::uint32_t>(found->attributes.size());
    return 0;
}

// Moves on to the next attribute and makes it the one whose values are read next. Values of the
// previous attribute that were not fetched are skipped.
std::int32_t InMemoryNetWareClient::GetAttributeName(
    std::uint32_t, std::uint32_t buffer, std::string& name, std::uint32_t& valueCount, std::uint32_t& syntax)
{
    if (const std::int32_t failure = enter("GetAttributeName"))
        return failure;
    Buffer* found = findBuffer(buffer);
    if (found == nullptr || found->attributeAt >= found->attributes.size())
        return kBufferEmpty;
    const auto& [attribute, values] = *found->attributes[found->attributeAt++];
    // The new attribute's values start at the first, however far the previous attribute's were
    // read.
    found->valueAt = 0;
    name = attribute;
    valueCount = static_cast<std::uint32_t>(values.size());
    const auto known = syntaxes.find(attribute);
    // Syntax 9 stands in for attributes outside the table, so reading them does not fail.
    syntax = known == syntaxes.end() ? 9 : known->second;
    return 0;
}

// Leaves the cursor where it is, so the size belongs to the value that the next GetAttributeValue
// returns.
std::int32_t InMemoryNetWareClient::ComputeValueSize(
    std::uint32_t, std::uint32_t buffer, std::uint32_t, std::uint32_t& size)
{
    if (const std::int32_t failure = enter("ComputeValueSize"))
        return failure;
    const std::string* next = nextValue(findBuffer(buffer));
    if (next == nullptr)
        return kBufferEmpty;
    size = static_cast<std::uint32_t>(next->size());
    return 0;
}

std::int32_t InMemoryNetWareClient::GetAttributeValue(
    std::uint32_t, std::uint32_t buffer, std::uint32_t, std::string& value)
{
    if (const std::int32_t failure = enter("GetAttributeValue"))
        return failure;
    Buffer* found = findBuffer(buffer);
    const std::string* next = nextValue(found);
    if (next == nullptr)
        return kBufferEmpty;
    value = *next;
    // Moves on only after a value was handed out; once the last is read, further calls give
    // kBufferEmpty until the next attribute name is read.
    ++found->valueAt;
    return 0;
}

// Drops the rest of a pass that the caller does not want to finish. The number is noted even if no
// such pass exists, so a test sees each request to end one.
void InMemoryNetWareClient::EndIteration(std::uint32_t, std::int32_t iteration, int)
{
    enter("EndIteration");
    m_passes.erase(iteration);
    endedIterations.push_back(iteration);
}

std::int32_t InMemoryNetWareClient::LoginLibraryLogin()
{
    return enter("LoginLibraryLogin");
}

// The state is 0 unless a test sets another through failures; the library's test uses 1 to get a
// second login attempt.
std::int32_t InMemoryNetWareClient::LoginLibraryState()
{
    if (const std::int32_t failure = enter("LoginLibraryState"))
        return failure;
    return 0;
}

} // namespace tw::agentlibs::netware
