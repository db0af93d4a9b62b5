/*
 * Answers the exported SAP functions without any connection: requests fail with one fixed text,
 * while help, logoff and the memory test succeed. Each of these starts by emptying three lists
 * shared by the whole library (errors, output, results), then fills in what it has to report.
 * SAPErrors and SAPOutput only read those lists, so a caller asks for them after the call in
 * question and before the next one.
 */
#include "libs/sap/QuenraSap.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kErrorBuffer = 1024;

// Lines the library hands out by pointer; valid until the next call fills
// them again.
class Lines {
public:
    void Clear()
    {
        m_texts.clear();
        m_pointers.clear();
    }
    void Add(std::string text) { m_texts.push_back(std::move(text)); }
    // The pointers are rebuilt at each call, since an Add in between may move the strings and
    // leave earlier pointers stale. An empty list gives count 0 and a pointer that callers must
    // not read through. Either argument may be null when the caller does not want it.
    void Hand(char*** lines, int* count)
    {
        m_pointers.clear();
        for (std::string& text : m_texts)
            m_pointers.push_back(text.data());
        if (lines != nullptr)
            *lines = m_pointers.data();
        if (count != nullptr)
            *count = static_cast<int>(m_pointers.size());
    }

private:
    std::vector<std::string> m_texts;
    std::vector<char*> m_pointers;
};

// What the last call collected, and its result lines.
struct Collected {
    Lines errors;
    Lines output;
    Lines results;
};

Collected& collected()
{
    static Collected lines;
    return lines;
}

// Has to run before anything is added, or the lines of this call would be lost or mixed with those
// of the previous one.
void startCall()
{
    collected().errors.Clear();
    collected().output.Clear();
    collected().results.Clear();
}

void writeError(char* error, const char* text)
{
    if (error == nullptr)
        return;
    // strncpy fills the rest with zeros up to 1,023 bytes, so even a short text needs a caller's
    // buffer of the full 1,024. It puts no terminator after a longer text, hence the next line.
    std::strncpy(error, text, kErrorBuffer - 1);
    error[kErrorBuffer - 1] = '\0';
}

unsigned char unavailable(char* error)
{
    collected().errors.Add(QUENRA_SAP_UNAVAILABLE);
    writeError(error, QUENRA_SAP_UNAVAILABLE);
    return 0;
}

unsigned char request(char*** lines, int* count, char* error)
{
    startCall();
    // Handed out while still empty, so a failed request reports 0 lines instead of leaving the
    // caller's count unset.
    collected().results.Hand(lines, count);
    return unavailable(error);
}

constexpr const char* kHelp[] = {
    "Logon: !ASHOST !SYSNR !CLIENT !USER !PASSWD LANG -> information lines",
    "Logoff: -> information lines",
    "Test: !ASHOST !SYSNR !CLIENT !USER !PASSWD LANG -> information lines",
    "CreateUser: !USERNAME !PASSWORD FIRSTNAME LASTNAME -> result lines",
    "DeleteUser: !USERNAME -> result lines",
    "ModifyUser: !USERNAME FIRSTNAME LASTNAME PASSWORD LOCKED -> result lines",
    "ReadUserDetails: !USERNAME -> one line per detail",
    "ListAllUsers: -> one line per user",
    "ListUserProfiles: !USERNAME -> one line per profile",
    "ProvideList: !FIELD -> one line per value",
    "ReadTable: !TABLE FIELDS OPTIONS ROWCOUNT -> one line per row",
    "SystemInfo: -> one line per item",
    "MemoryTest: -> information lines",
    "Help: -> this text",
};

} // namespace

extern "C" {

unsigned char SAPLogon(const char* const*, const char* const*, char* error)
{
    startCall();
    return unavailable(error);
}

unsigned char SAPTest(const char* const*, const char* const*, char* error)
{
    startCall();
    return unavailable(error);
}

#define QUENRA_SAP_REQUEST_BODY(name)                                                                                  \
    unsigned char name(const char* const*, const char* const*, char*** lines, int* count, char* error)                 \
    {                                                                                                                  \
        return request(lines, count, error);                                                                           \
    }
QUENRA_SAP_REQUEST_BODY(SAPCreateUser)
QUENRA_SAP_REQUEST_BODY(SAPDeleteUser)
QUENRA_SAP_REQUEST_BODY(SAPListAllUsers)
QUENRA_SAP_REQUEST_BODY(SAPListUserProfiles)
QUENRA_SAP_REQUEST_BODY(SAPModifyUser)
QUENRA_SAP_REQUEST_BODY(SAPProvideList)
QUENRA_SAP_REQUEST_BODY(SAPReadTable)
QUENRA_SAP_REQUEST_BODY(SAPReadUserDetails)
QUENRA_SAP_REQUEST_BODY(SAPSystemInfo)
#undef QUENRA_SAP_REQUEST_BODY

unsigned char SAPHelp(char*** lines, int* count, char*)
{
    startCall();
    for (const char* line : kHelp)
        collected().results.Add(line);
    collected().results.Hand(lines, count);
    return 1;
}

unsigned char SAPLogoff(char*)
{
    startCall();
    collected().output.Add("No connection to close.");
    return 1;
}

unsigned char SAPMemoryTest(char*)
{
    startCall();
    // Two rounds of filling and emptying lists of 1,000 and 500 entries.
    for (int round = 0; round < 2; ++round) {
        for (const int size : { 1000, 500 }) {
            // A list of its own, so the test leaves the collected lines alone.
            Lines test;
            for (int i = 0; i < size; ++i)
                test.Add(std::to_string(i));
            test.Clear();
        }
    }
    collected().output.Add("Tested 1000 + 500 elements 2 times");
    return 1;
}

// Does not start a call: doing so would wipe the very messages asked for.
void SAPErrors(char*** lines, int* count)
{
    collected().errors.Hand(lines, count);
}

void SAPOutput(char*** lines, int* count)
{
    collected().output.Hand(lines, count);
}

} // extern "C"
