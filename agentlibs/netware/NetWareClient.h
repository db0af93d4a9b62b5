#pragma once
// The NetWare client as QUENRA_NetWare uses it: one operation per call of the
// client's call, connection, bindery and directory libraries. Every operation
// answers with the client's NetWare result, 0 for success.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace tw::agentlibs::netware {

// Results the library relies on.
inline constexpr std::int32_t kNoMoreConnections = 34918; // 0x8866, ends a connection scan
inline constexpr std::int32_t kContextCreationFailed = -328; // ERR_CONTEXT_CREATION
inline constexpr std::int32_t kBufferFull = -304; // ERR_BUFFER_FULL

// Context keys of NWDSGetContext and NWDSSetContext.
inline constexpr int kContextFlags = 1;
inline constexpr int kNameContext = 3;
inline constexpr int kTreeName = 11;

// Bindery object types and the end of an object scan.
inline constexpr int kBinderyUser = 256;
inline constexpr int kBinderyGroup = 512;
inline constexpr int kBinderyServer = 1024;
inline constexpr std::int32_t kNoMoreObjects = 35324; // 0x89FC
// Property values are read and written as segments of 128 bytes.
using PropertySegment = std::array<std::uint8_t, 128>;

// Directory request buffer operations, change types and filter tokens.
inline constexpr int kAddObjectOperation = 7;
inline constexpr int kModifyOperation = 9;
inline constexpr int kFilterOperation = 28;
inline constexpr int kReadOperation = 3;
inline constexpr int kChangeRemoveAttribute = 1;
inline constexpr int kChangeAddValue = 2;
inline constexpr int kChangeRemoveValue = 3;
inline constexpr int kChangeOverwrite = 5;
inline constexpr int kTokenEnd = 0;
inline constexpr int kTokenValue = 6;
inline constexpr int kTokenEquals = 7;
inline constexpr int kTokenAttribute = 14;
// An iteration handle with no further pass.
inline constexpr std::int32_t kNoIteration = -1;

// Level 1 connection information: the first 32-bit field and the one at byte
// 102, little-endian, are what the library reads.
using ConnectionInformation = std::array<std::uint8_t, 128>;

class NetWareClient {
public:
    virtual ~NetWareClient() = default;

    // Call library: initialisation (nonzero is failure) and the locale tables.
    virtual std::int32_t InitialiseCallLibrary() = 0;
    virtual void LoadLocaleTables() = 0;

    // Connections. A scan starts at iterator 0 and ends with kNoMoreConnections.
    virtual std::int32_t ScanConnections(std::uint32_t& iterator, std::uint32_t& reference) = 0;
    virtual std::int32_t GetConnectionInformation(std::uint32_t reference, ConnectionInformation& record) = 0;
    virtual std::int32_t OpenConnectionByReference(std::uint32_t reference, std::uint32_t& connection) = 0;
    // NWCCOpenConnByName with name format 2 (server) or 8 (tree).
    virtual std::int32_t OpenConnectionByName(std::string_view name, int nameFormat, std::uint32_t& connection) = 0;
    virtual std::int32_t CloseConnection(std::uint32_t connection) = 0;

    // Bindery login and logout on a connection (object type 256, user).
    virtual std::int32_t LoginToFileServer(
        std::uint32_t connection, std::string_view name, int objectType, std::string_view password)
        = 0;
    virtual std::int32_t BinderyLogout(std::uint32_t connection) = 0;

    // Directory contexts.
    virtual std::int32_t CreateContext(std::uint32_t& context) = 0;
    virtual std::int32_t FreeContext(std::uint32_t context) = 0;
    virtual std::int32_t GetContextFlags(std::uint32_t context, std::uint32_t& flags) = 0;
    virtual std::int32_t SetContextFlags(std::uint32_t context, std::uint32_t flags) = 0;
    virtual std::int32_t GetContextText(std::uint32_t context, int key, std::string& text) = 0;
    virtual std::int32_t SetContextText(std::uint32_t context, int key, std::string_view text) = 0;
    // Zero when no directory is available.
    virtual std::int32_t DirectoryAvailable() = 0;
    virtual std::int32_t DirectoryLogin(std::uint32_t context, std::string_view name, std::string_view password) = 0;
    virtual std::int32_t Authenticate(std::uint32_t connection) = 0;
    virtual std::int32_t DirectoryLogout(std::uint32_t context) = 0;

    // Bindery calls on the connection. A scan starts with `lastId` all bits
    // set and ends with kNoMoreObjects.
    virtual std::int32_t ScanObject(std::string_view pattern, int type, std::uint32_t& lastId, std::string& name) = 0;
    virtual std::int32_t GetObjectId(std::string_view name, int type, std::uint32_t& id) = 0;
    virtual std::int32_t AddToSet(
        std::string_view object, int type, std::string_view property, std::string_view member, int memberType)
        = 0;
    virtual std::int32_t DeleteFromSet(
        std::string_view object, int type, std::string_view property, std::string_view member, int memberType)
        = 0;
    virtual std::int32_t CreateObject(std::string_view name, int type, int staticFlag, int security) = 0;
    virtual std::int32_t CreateProperty(
        std::string_view object, int type, std::string_view property, int flags, int security)
        = 0;
    virtual std::int32_t WriteProperty(
        std::string_view object, int type, std::string_view property, int segment, const PropertySegment& value)
        = 0;
    virtual std::int32_t ReadProperty(
        std::string_view object, int type, std::string_view property, int segment, PropertySegment& value)
        = 0;
    virtual std::int32_t DeleteObject(std::string_view name, int type) = 0;
    virtual std::int32_t VerifyPassword(std::string_view name, int type, std::string_view password) = 0;
    virtual std::int32_t ChangePassword(
        std::string_view name, int type, std::string_view oldPassword, std::string_view newPassword)
        = 0;

    // Directory request and result buffers, held by the client.
    virtual std::int32_t AllocateBuffer(std::uint32_t& buffer) = 0;
    virtual std::int32_t InitialiseBuffer(std::uint32_t context, int operation, std::uint32_t buffer) = 0;
    virtual void FreeBuffer(std::uint32_t buffer) = 0;
    virtual std::int32_t AbbreviateName(std::uint32_t context, std::string_view name, std::string& abbreviated) = 0;
    // Search filters: tokens with their values (syntax 20), then put into a buffer.
    virtual std::int32_t AllocateFilter(std::uint32_t& filter) = 0;
    virtual std::int32_t AddFilterToken(std::uint32_t filter, int token, std::string_view value, int syntax) = 0;
    virtual void FreeFilter(std::uint32_t filter) = 0;
    // Takes the filter over: it is released whatever the result.
    virtual std::int32_t PutFilter(std::uint32_t context, std::uint32_t buffer, std::uint32_t filter) = 0;
    // One pass of a whole-subtree search without attributes; `iteration`
    // starts at kNoIteration and is kNoIteration again after the last pass.
    virtual std::int32_t Search(std::uint32_t context, std::string_view base, std::uint32_t filterBuffer,
        std::int32_t& iteration, std::uint32_t result)
        = 0;
    virtual std::int32_t GetObjectCount(std::uint32_t context, std::uint32_t buffer, std::uint32_t& count) = 0;
    virtual std::int32_t GetObjectName(std::uint32_t context, std::uint32_t buffer, std::string& name) = 0;
    virtual std::int32_t GetSyntaxId(std::uint32_t context, std::string_view attribute, std::uint32_t& syntax) = 0;
    virtual std::int32_t PutChange(
        std::uint32_t context, std::uint32_t buffer, int changeType, std::string_view attribute)
        = 0;
    // A value in the NetWareValue.h layout of its syntax.
    virtual std::int32_t PutAttributeValue(
        std::uint32_t context, std::uint32_t buffer, std::uint32_t syntax, std::string_view value)
        = 0;
    virtual std::int32_t PutAttributeNameAndValue(std::uint32_t context, std::uint32_t buffer,
        std::string_view attribute, std::uint32_t syntax, std::string_view value)
        = 0;
    virtual std::int32_t ModifyObject(std::uint32_t context, std::string_view object, std::uint32_t buffer) = 0;
    virtual std::int32_t AddObject(std::uint32_t context, std::string_view object, std::uint32_t buffer) = 0;
    virtual std::int32_t RemoveObject(std::uint32_t context, std::string_view object) = 0;
    virtual std::int32_t VerifyObjectPassword(std::uint32_t context, std::string_view user, std::string_view password)
        = 0;
    virtual std::int32_t ChangeObjectPassword(
        std::uint32_t context, std::string_view user, std::string_view oldPassword, std::string_view newPassword)
        = 0;
    // Reads: a request names attributes (all when `request` is 0); one pass
    // per call as for Search.
    virtual std::int32_t PutAttributeName(std::uint32_t context, std::uint32_t buffer, std::string_view attribute) = 0;
    virtual std::int32_t Read(std::uint32_t context, std::string_view object, bool allAttributes, std::uint32_t request,
        std::int32_t& iteration, std::uint32_t result)
        = 0;
    virtual std::int32_t GetAttributeCount(std::uint32_t context, std::uint32_t buffer, std::uint32_t& count) = 0;
    virtual std::int32_t GetAttributeName(std::uint32_t context, std::uint32_t buffer, std::string& name,
        std::uint32_t& valueCount, std::uint32_t& syntax)
        = 0;
    virtual std::int32_t ComputeValueSize(
        std::uint32_t context, std::uint32_t buffer, std::uint32_t syntax, std::uint32_t& size)
        = 0;
    virtual std::int32_t GetAttributeValue(
        std::uint32_t context, std::uint32_t buffer, std::uint32_t syntax, std::string& value)
        = 0;
    virtual void EndIteration(std::uint32_t context, std::int32_t iteration, int operation) = 0;

    // The login library: a login of the workstation's own user (zero is
    // success) and its state (1 allows one more attempt).
    virtual std::int32_t LoginLibraryLogin() = 0;
    virtual std::int32_t LoginLibraryState() = 0;
};

// The client this build of the library runs on.
std::unique_ptr<NetWareClient> MakeNetWareClient();

} // namespace tw::agentlibs::netware
