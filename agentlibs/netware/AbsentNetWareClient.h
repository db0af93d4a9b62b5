/*
 * Implements the NetWareClient interface with fixed answers: a method returns a constant or does
 * nothing, and neither reads its arguments nor writes to its reference parameters. No state passes
 * between calls, so no order of calls matters and an earlier call never changes a later answer.
 * Callers have to look at the result before they use an output variable, because it still holds
 * whatever they put there.
 */
#pragma once
// The NetWare client of the shipped library: Linux has no NetWare client, so
// the call library does not initialise, a connection scan finds nothing and
// every other call fails with ERR_NO_CONNECTION.

#include "agentlibs/netware/NetWareClient.h"

namespace tw::agentlibs::netware {

// A new pure virtual method in NetWareClient needs an override here too, or MakeNetWareClient()
// can no longer create this class.
class AbsentNetWareClient final : public NetWareClient {
public:
    // Shared by nearly all methods below, so a change of this value changes what each of them
    // reports.
    static constexpr std::int32_t kNoConnection = -333; // ERR_NO_CONNECTION

    std::int32_t InitialiseCallLibrary() override { return kNoConnection; }
    // There is no result to report a failure with, so this returns quietly.
    void LoadLocaleTables() override { }
    // Gives the end-of-scan code instead of kNoConnection, so a loop that runs until that code
    // stops at its first call without a connection to handle. Both references keep the caller's
    // values.
    std::int32_t ScanConnections(std::uint32_t&, std::uint32_t&) override { return kNoMoreConnections; }
    // The structure is not cleared, so its fields mean nothing after this call.
    std::int32_t GetConnectionInformation(std::uint32_t, ConnectionInformation&) override { return kNoConnection; }
    // No handle is stored in the last argument, here or in OpenConnectionByName.
    std::int32_t OpenConnectionByReference(std::uint32_t, std::uint32_t&) override { return kNoConnection; }
    std::int32_t OpenConnectionByName(std::string_view, int, std::uint32_t&) override { return kNoConnection; }
    // Fails for any number, since neither open method ever hands out a connection.
    std::int32_t CloseConnection(std::uint32_t) override { return kNoConnection; }
    std::int32_t LoginToFileServer(std::uint32_t, std::string_view, int, std::string_view) override
    {
        return kNoConnection;
    }
    std::int32_t BinderyLogout(std::uint32_t) override { return kNoConnection; }
    // The context reference stays unset, and the context calls that follow fail whatever number
    // they are given.
    std::int32_t CreateContext(std::uint32_t&) override { return kNoConnection; }
    std::int32_t FreeContext(std::uint32_t) override { return kNoConnection; }
    std::int32_t GetContextFlags(std::uint32_t, std::uint32_t&) override { return kNoConnection; }
    std::int32_t SetContextFlags(std::uint32_t, std::uint32_t) override { return kNoConnection; }
    // The string is left as it was, not emptied: text from an earlier use survives the failed
    // call.
    std::int32_t GetContextText(std::uint32_t, int, std::string&) override { return kNoConnection; }
    std::int32_t SetContextText(std::uint32_t, int, std::string_view) override { return kNoConnection; }
    // One of two methods that answer 0, with LoginLibraryState(); a comparison with kNoConnection
    // does not catch it.
    std::int32_t DirectoryAvailable() override { return 0; }
    std::int32_t DirectoryLogin(std::uint32_t, std::string_view, std::string_view) override { return kNoConnection; }
    std::int32_t Authenticate(std::uint32_t) override { return kNoConnection; }
    std::int32_t DirectoryLogout(std::uint32_t) override { return kNoConnection; }
    // Unlike ScanConnections(), this scan ends with the general failure code, so a loop over
    // objects must stop on any error and not wait for a special end code.
    std::int32_t ScanObject(std::string_view, int, std::uint32_t&, std::string&) override { return kNoConnection; }
    std::int32_t GetObjectId(std::string_view, int, std::uint32_t&) override { return kNoConnection; }
    std::int32_t AddToSet(std::string_view, int, std::string_view, std::string_view, int) override
    {
        return kNoConnection;
    }
    std::int32_t DeleteFromSet(std::string_view, int, std::string_view, std::string_view, int) override
    {
        return kNoConnection;
    }
    std::int32_t CreateObject(std::string_view, int, int, int) override { return kNoConnection; }
    std::int32_t CreateProperty(std::string_view, int, std::string_view, int, int) override { return kNoConnection; }
    std::int32_t WriteProperty(std::string_view, int, std::string_view, int, const PropertySegment&) override
    {
        return kNoConnection;
    }
    // The segment is not filled in, so the result has to be tested before its bytes are used.
    std::int32_t ReadProperty(std::string_view, int, std::string_view, int, PropertySegment&) override
    {
        return kNoConnection;
    }
    std::int32_t DeleteObject(std::string_view, int) override { return kNoConnection; }
    std::int32_t VerifyPassword(std::string_view, int, std::string_view) override { return kNoConnection; }
    std::int32_t ChangePassword(std::string_view, int, std::string_view, std::string_view) override
    {
        return kNoConnection;
    }
    std::int32_t AllocateBuffer(std::uint32_t&) override { return kNoConnection; }
    std::int32_t InitialiseBuffer(std::uint32_t, int, std::uint32_t) override { return kNoConnection; }
    // Empty because AllocateBuffer() never gives out a buffer; a cleanup path may call it with any
    // number.
    void FreeBuffer(std::uint32_t) override { }
    std::int32_t AbbreviateName(std::uint32_t, std::string_view, std::string&) override { return kNoConnection; }
    std::int32_t AllocateFilter(std::uint32_t&) override { return kNoConnection; }
    std::int32_t AddFilterToken(std::uint32_t, int, std::string_view, int) override { return kNoConnection; }
    // Likewise has nothing to release, as AllocateFilter() always fails.
    void FreeFilter(std::uint32_t) override { }
    std::int32_t PutFilter(std::uint32_t, std::uint32_t, std::uint32_t) override { return kNoConnection; }
    // The iteration value passed by reference is not advanced or reset, so a loop that watches
    // only that value would not see the failure.
    std::int32_t Search(std::uint32_t, std::string_view, std::uint32_t, std::int32_t&, std::uint32_t) override
    {
        return kNoConnection;
    }
    // The count is not set to 0; a loop bounded by it must check the result first.
    std::int32_t GetObjectCount(std::uint32_t, std::uint32_t, std::uint32_t&) override { return kNoConnection; }
    std::int32_t GetObjectName(std::uint32_t, std::uint32_t, std::string&) override { return kNoConnection; }
    std::int32_t GetSyntaxId(std::uint32_t, std::string_view, std::uint32_t&) override { return kNoConnection; }
    std::int32_t PutChange(std::uint32_t, std::uint32_t, int, std::string_view) override { return kNoConnection; }
    std::int32_t PutAttributeValue(std::uint32_t, std::uint32_t, std::uint32_t, std::string_view) override
    {
        return kNoConnection;
    }
    std::int32_t PutAttributeNameAndValue(
        std::uint32_t, std::uint32_t, std::string_view, std::uint32_t, std::string_view) override
    {
        return kNoConnection;
    }
    std::int32_t ModifyObject(std::uint32_t, std::string_view, std::uint32_t) override { return kNoConnection; }
    std::int32_t AddObject(std::uint32_t, std::string_view, std::uint32_t) override { return kNoConnection; }
    std::int32_t RemoveObject(std::uint32_t, std::string_view) override { return kNoConnection; }
    std::int32_t VerifyObjectPassword(std::uint32_t, std::string_view, std::string_view) override
    {
        return kNoConnection;
    }
    std::int32_t ChangeObjectPassword(std::uint32_t, std::string_view, std::string_view, std::string_view) override
    {
        return kNoConnection;
    }
    std::int32_t PutAttributeName(std::uint32_t, std::uint32_t, std::string_view) override { return kNoConnection; }
    // Behaves as Search() does: the iteration reference is untouched and no result arrives in a
    // buffer.
    std::int32_t Read(std::uint32_t, std::string_view, bool, std::uint32_t, std::int32_t&, std::uint32_t) override
    {
        return kNoConnection;
    }
    std::int32_t GetAttributeCount(std::uint32_t, std::uint32_t, std::uint32_t&) override { return kNoConnection; }
    // None of the three outputs, the name and the two numbers, is written.
    std::int32_t GetAttributeName(std::uint32_t, std::uint32_t, std::string&, std::uint32_t&, std::uint32_t&) override
    {
        return kNoConnection;
    }
    // The size is not set, so it must not be used to reserve room for a value.
    std::int32_t ComputeValueSize(std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t&) override
    {
        return kNoConnection;
    }
    std::int32_t GetAttributeValue(std::uint32_t, std::uint32_t, std::uint32_t, std::string&) override
    {
        return kNoConnection;
    }
    // Nothing to end, since Search() and Read() never begin an iteration.
    void EndIteration(std::uint32_t, std::int32_t, int) override { }
    std::int32_t LoginLibraryLogin() override { return kNoConnection; }
    // Returns 0 even though LoginLibraryLogin() fails.
    std::int32_t LoginLibraryState() override { return 0; }
};

} // namespace tw::agentlibs::netware
