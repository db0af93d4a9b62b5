#pragma once
// A NetWare client held in memory, for the tests and the fake library:
// connections the workstation has, servers and trees to log in to, and
// directory contexts. An operation can be told to fail with a result.

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "agentlibs/netware/NetWareClient.h"

namespace tw::agentlibs::netware {

class InMemoryNetWareClient final : public NetWareClient {
public:
    struct WorkstationConnection {
        std::uint32_t state = 0; // the information record's first field
        std::uint32_t directory = 0; // its field at byte 102
        bool opens = true;
    };
    struct Resource {
        int nameFormat = 2; // 2 server, 8 tree
        std::map<std::string, std::string> passwords; // login name -> password
    };

    // A bindery object: set properties hold member names, item properties
    // one 128-byte segment.
    struct BinderyObject {
        std::uint32_t id = 0;
        std::string password;
        std::map<std::string, std::set<std::string>> sets;
        std::map<std::string, PropertySegment> items;
    };
    // A directory object: attribute values in the NetWareValue.h layout.
    struct DirectoryObject {
        std::string objectClass;
        std::string password;
        std::map<std::string, std::vector<std::string>> attributes;
    };

    std::vector<WorkstationConnection> connections;
    std::map<std::pair<int, std::string>, BinderyObject> bindery; // (type, name)
    std::map<std::string, DirectoryObject> tree;
    std::map<std::string, std::uint32_t> syntaxes; // attribute -> directory syntax
    std::size_t entriesPerPass = 2; // objects or attributes a search or read pass returns
    std::set<std::uint32_t> openBuffers;
    std::set<std::uint32_t> openFilters;
    std::vector<std::int32_t> endedIterations;

    InMemoryNetWareClient();
    // A bindery holding SUPERVISOR (with USER_DEFAULTS when asked) and EVERYONE.
    void AddStandardBindery(bool userDefaults);
    void AddBinderyObject(int type, const std::string& name);
    std::map<std::string, Resource> resources;
    bool directoryAvailable = true;
    // Operation name (as the NetWareClient function) -> the result it fails with.
    std::map<std::string, std::int32_t> failures;
    // Every call made, by operation name, in order, while recordCalls holds.
    std::vector<std::string> calls;
    bool recordCalls = true;

    std::set<std::uint32_t> openConnections;
    std::set<std::uint32_t> openContexts;
    std::map<std::uint32_t, std::uint32_t> contextFlags;
    std::map<std::uint32_t, std::map<int, std::string>> contextTexts;
    std::set<std::uint32_t> loggedIn; // connections and contexts with a login

    std::int32_t InitialiseCallLibrary() override;
    void LoadLocaleTables() override;
    std::int32_t ScanConnections(std::uint32_t& iterator, std::uint32_t& reference) override;
    std::int32_t GetConnectionInformation(std::uint32_t reference, ConnectionInformation& record) override;
    std::int32_t OpenConnectionByReference(std::uint32_t reference, std::uint32_t& connection) override;
    std::int32_t OpenConnectionByName(std::string_view name, int nameFormat, std::uint32_t& connection) override;
    std::int32_t CloseConnection(std::uint32_t connection) override;
    std::int32_t LoginToFileServer(
        std::uint32_t connection, std::string_view name, int objectType, std::string_view password) override;
    std::int32_t BinderyLogout(std::uint32_t connection) override;
    std::int32_t CreateContext(std::uint32_t& context) override;
    std::int32_t FreeContext(std::uint32_t context) override;
    std::int32_t GetContextFlags(std::uint32_t context, std::uint32_t& flags) override;
    std::int32_t SetContextFlags(std::uint32_t context, std::uint32_t flags) override;
    std::int32_t GetContextText(std::uint32_t context, int key, std::string& text) override;
    std::int32_t SetContextText(std::uint32_t context, int key, std::string_view text) override;
    std::int32_t DirectoryAvailable() override;
    std::int32_t DirectoryLogin(std::uint32_t context, std::string_view name, std::string_view password) override;
    std::int32_t Authenticate(std::uint32_t connection) override;
    std::int32_t DirectoryLogout(std::uint32_t context) override;
    std::int32_t ScanObject(std::string_view pattern, int type, std::uint32_t& lastId, std::string& name) override;
    std::int32_t GetObjectId(std::string_view name, int type, std::uint32_t& id) override;
    std::int32_t AddToSet(
        std::string_view object, int type, std::string_view property, std::string_view member, int memberType) override;
    std::int32_t DeleteFromSet(
        std::string_view object, int type, std::string_view property, std::string_view member, int memberType) override;
    std::int32_t CreateObject(std::string_view name, int type, int staticFlag, int security) override;
    std::int32_t CreateProperty(
        std::string_view object, int type, std::string_view property, int flags, int security) override;
    std::int32_t WriteProperty(std::string_view object, int type, std::string_view property, int segment,
        const PropertySegment& value) override;
    std::int32_t ReadProperty(
        std::string_view object, int type, std::string_view property, int segment, PropertySegment& value) override;
    std::int32_t DeleteObject(std::string_view name, int type) override;
    std::int32_t VerifyPassword(std::string_view name, int type, std::string_view password) override;
    std::int32_t ChangePassword(
        std::string_view name, int type, std::string_view oldPassword, std::string_view newPassword) override;
    std::int32_t AllocateBuffer(std::uint32_t& buffer) override;
    std::int32_t InitialiseBuffer(std::uint32_t context, int operation, std::uint32_t buffer) override;
    void FreeBuffer(std::uint32_t buffer) override;
    std::int32_t AbbreviateName(std::uint32_t context, std::string_view name, std::string& abbreviated) override;
    std::int32_t AllocateFilter(std::uint32_t& filter) override;
    std::int32_t AddFilterToken(std::uint32_t filter, int token, std::string_view value, int syntax) override;
    void FreeFilter(std::uint32_t filter) override;
    std::int32_t PutFilter(std::uint32_t context, std::uint32_t buffer, std::uint32_t filter) override;
    std::int32_t Search(std::uint32_t context, std::string_view base, std::uint32_t filterBuffer,
        std::int32_t& iteration, std::uint32_t result) override;
    std::int32_t GetObjectCount(std::uint32_t context, std::uint32_t buffer, std::uint32_t& count) override;
    std::int32_t GetObjectName(std::uint32_t context, std::uint32_t buffer, std::string& name) override;
    std::int32_t GetSyntaxId(std::uint32_t context, std::string_view attribute, std::uint32_t& syntax) override;
    std::int32_t PutChange(
        std::uint32_t context, std::uint32_t buffer, int changeType, std::string_view attribute) override;
    std::int32_t PutAttributeValue(
        std::uint32_t context, std::uint32_t buffer, std::uint32_t syntax, std::string_view value) override;
    std::int32_t PutAttributeNameAndValue(std::uint32_t context, std::uint32_t buffer, std::string_view attribute,
        std::uint32_t syntax, std::string_view value) override;
    std::int32_t ModifyObject(std::uint32_t context, std::string_view object, std::uint32_t buffer) override;
    std::int32_t AddObject(std::uint32_t context, std::string_view object, std::uint32_t buffer) override;
    std::int32_t RemoveObject(std::uint32_t context, std::string_view object) override;
    std::int32_t VerifyObjectPassword(std::uint32_t context, std::string_view user, std::string_view password) override;
    std::int32_t ChangeObjectPassword(std::uint32_t context, std::string_view user, std::string_view oldPassword,
        std::string_view newPassword) override;
    std::int32_t PutAttributeName(std::uint32_t context, std::uint32_t buffer, std::string_view attribute) override;
    std::int32_t Read(std::uint32_t context, std::string_view object, bool allAttributes, std::uint32_t request,
        std::int32_t& iteration, std::uint32_t result) override;
    std::int32_t GetAttributeCount(std::uint32_t context, std::uint32_t buffer, std::uint32_t& count) override;
    std::int32_t GetAttributeName(std::uint32_t context, std::uint32_t buffer, std::string& name,
        std::uint32_t& valueCount, std::uint32_t& syntax) override;
    std::int32_t ComputeValueSize(
        std::uint32_t context, std::uint32_t buffer, std::uint32_t syntax, std::uint32_t& size) override;
    std::int32_t GetAttributeValue(
        std::uint32_t context, std::uint32_t buffer, std::uint32_t syntax, std::string& value) override;
    void EndIteration(std::uint32_t context, std::int32_t iteration, int operation) override;
    std::int32_t LoginLibraryLogin() override;
    std::int32_t LoginLibraryState() override;

    static constexpr std::int32_t kNoSuchEntry = -601; // ERR_NO_SUCH_ENTRY
    static constexpr std::int32_t kBadPassword = -222; // DSERR_BAD_PASSWORD
    static constexpr std::int32_t kInvalidHandle = -322; // ERR_INVALID_HANDLE

private:
    // An attribute of a tree object; a read holds it until its last pass.
    using Attribute = std::pair<const std::string, std::vector<std::string>>;
    struct Change {
        int type;
        std::string attribute;
        std::vector<std::string> values;
    };
    struct Buffer {
        int operation = 0;
        std::vector<Change> changes; // modify requests; add requests as overwrites
        std::vector<std::string> names; // read requests
        std::string filterClass; // search filters
        // A search or read result: its entries and how far it has been read.
        std::vector<std::string> objects;
        std::vector<const Attribute*> attributes;
        std::size_t objectAt = 0;
        std::size_t attributeAt = 0;
        std::size_t valueAt = 0;
    };
    struct Pass {
        std::vector<std::string> objects;
        std::vector<const Attribute*> attributes;
        std::size_t at = 0;
    };

    // Records the call; the result it is told to fail with, or 0. A failure
    // named "<operation>:<object>" applies to that object only.
    std::int32_t enter(const char* operation, std::string_view object = {});
    BinderyObject* findBindery(std::string_view name, int type);
    Buffer* findBuffer(std::uint32_t buffer);
    // Moves the next pass of a search or read into its result, at most
    // entriesPerPass entries; ends the iteration with its last pass.
    template <typename Entry>
    void handOutPass(std::int32_t& iteration, std::vector<Entry> Pass::*entries, std::vector<Entry>& out);
    // The value of the result's current attribute a value call reads next, or
    // null when there is none.
    static const std::string* nextValue(const Buffer* buffer);

    std::map<std::uint32_t, Buffer> m_buffers;
    std::map<std::uint32_t, std::vector<std::pair<int, std::string>>> m_filters;
    std::map<std::int32_t, Pass> m_passes;
    std::int32_t m_nextIteration = 1;
    std::uint32_t m_nextObjectId = 1;

    std::uint32_t m_nextHandle = 100;
    std::map<std::uint32_t, std::string> m_connectionResource;
};

} // namespace tw::agentlibs::netware
