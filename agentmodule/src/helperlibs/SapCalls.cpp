/*
 * Runs one function of the SAP library, chosen by a loosely matched name, and gathers its result,
 * error text and message lines. SapCall checks the lists, makes sure the library held by
 * HelperLibraries is loaded, finds the table row and calls its export through the signature its
 * Kind stands for. It then asks SAPErrors and SAPOutput for the collected lines and copies
 * everything into the outcome. A refusal on the way returns early with result 0 and a text in
 * error.
 */
#include "agentmodule/src/helperlibs/SapCalls.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "agentmodule/src/core/ErrorText.h"
#include "agentmodule/src/helperlibs/HelperLibraries.h"
#include "common/text/StringUtilities.h"
#include "platform/winerror/WinErrorCodes.h"

namespace tw::quenra::helperlibs {

namespace {

constexpr std::size_t kListEntries = 1024;

// Stands for an export's parameter list: ErrorOnly takes just the error buffer, Fields puts the
// two input lists before it, FieldsWithResult also passes the line list and count, ResultOnly
// passes those without input. A wrong kind would call the export through the wrong signature.
enum class Kind { ErrorOnly, Fields, FieldsWithResult, ResultOnly };

struct SapFunction {
    std::string_view name;
    std::string_view entry;
    Kind kind;
};

// The first row whose name occurs in the wanted text wins, so order matters: MemoryTest has to
// stay above Test, since "MemoryTest" also contains "Test" and would otherwise reach SAPTest.
constexpr std::array<SapFunction, 14> kSapFunctions { {
    { "CreateUser", "SAPCreateUser", Kind::FieldsWithResult },
    { "DeleteUser", "SAPDeleteUser", Kind::FieldsWithResult },
    { "Help", "SAPHelp", Kind::ResultOnly },
    { "ListAllUsers", "SAPListAllUsers", Kind::FieldsWithResult },
    { "ListUserProfiles", "SAPListUserProfiles", Kind::FieldsWithResult },
    { "Logoff", "SAPLogoff", Kind::ErrorOnly },
    { "Logon", "SAPLogon", Kind::Fields },
    { "MemoryTest", "SAPMemoryTest", Kind::ErrorOnly },
    { "ModifyUser", "SAPModifyUser", Kind::FieldsWithResult },
    { "ProvideList", "SAPProvideList", Kind::FieldsWithResult },
    { "ReadTable", "SAPReadTable", Kind::FieldsWithResult },
    { "ReadUserDetails", "SAPReadUserDetails", Kind::FieldsWithResult },
    { "SystemInfo", "SAPSystemInfo", Kind::FieldsWithResult },
    { "Test", "SAPTest", Kind::Fields },
} };

using Lines = void (*)(char***, int*);

// The texts as the library reads them: 1,024 entries, the texts, "@", nulls.
std::array<const char*, kListEntries> listOf(const std::vector<std::string>& texts)
{
    // The braces set the whole list to null, which supplies the nulls after the end mark. The
    // entries point into the caller's strings, so those must outlive the list.
    std::array<const char*, kListEntries> list {};
    for (std::size_t i = 0; i < texts.size(); ++i)
        list[i] = texts[i].c_str();
    // Needs at most 1,023 texts: with 1,023 the mark lands on index 1023, the last one.
    list[texts.size()] = "@";
    return list;
}

// A null entry becomes an empty line, so later lines keep their positions; a null list or a count
// of zero or less adds nothing.
void append(std::vector<std::string>& to, char** lines, int count)
{
    for (int i = 0; lines != nullptr && i < count; ++i)
        to.emplace_back(lines[i] != nullptr ? lines[i] : "");
}

} // namespace

SapOutcome SapCall(HelperLibraries& libraries, const std::string& function, const std::vector<std::string>& fields,
    const std::vector<std::string>& values)
{
    SapOutcome outcome;
    if (fields.size() != values.size()) {
        outcome.error = "Must have same number of fields and values.";
        return outcome;
    }
    if (fields.size() >= kListEntries) {
        outcome.error = "At most " + std::to_string(kListEntries - 1) + " fields and values fit.";
        return outcome;
    }
    loader::LoadedLibrary& library = libraries.sap();
    if (!library.isLoaded()) {
        auto loaded = libraries.loader().load("QUENRA_SAP.dll", loader::LibraryLifetime::Process);
        if (!loaded) {
            outcome.error
                = FormatErrorText(static_cast<std::uint32_t>(loaded.status().code()), "LoadLibrary(QUENRA_SAP.dll)")
                      .text;
            return outcome;
        }
        // Kept in HelperLibraries, so later calls skip the load; after a failed load the next call
        // tries again.
        library = std::move(*loaded);
    }
    const auto row = std::find_if(kSapFunctions.begin(), kSapFunctions.end(),
        [&](const SapFunction& candidate) { return text::ContainsNoCase(function, candidate.name); });
    if (row == kSapFunctions.end()) {
        outcome.error = "Function: " + function + " not supported by Velmor.dll.";
        return outcome;
    }
    void* const call = library.entryPoint(row->entry);
    const auto errors = reinterpret_cast<Lines>(library.entryPoint("SAPErrors"));
    const auto output = reinterpret_cast<Lines>(library.entryPoint("SAPOutput"));
    if (call == nullptr) {
        outcome.error
            = FormatErrorText(winerror::ERROR_PROC_NOT_FOUND, "GetProcAddress(" + std::string(row->entry) + ")").text;
        return outcome;
    }
    // Checked before the call, so the SAP function does not run when its messages could not be
    // fetched.
    if (errors == nullptr || output == nullptr) {
        outcome.error = "Cannot find GetProcAddress(SAPOutput) and / or GetProcAddress(SAPErrors)";
        return outcome;
    }
    const auto fieldList = listOf(fields);
    const auto valueList = listOf(values);
    std::array<char, kErrorBuffer> error {};
    char** lines = nullptr;
    int count = 0;
    unsigned char done = 0;
    switch (row->kind) {
    case Kind::ErrorOnly:
        done = reinterpret_cast<unsigned char (*)(char*)>(call)(error.data());
        break;
    case Kind::Fields:
        done = reinterpret_cast<unsigned char (*)(const char* const*, const char* const*, char*)>(call)(
            fieldList.data(), valueList.data(), error.data());
        break;
    case Kind::FieldsWithResult:
        done = reinterpret_cast<unsigned char (*)(const char* const*, const char* const*, char***, int*, char*)>(call)(
            fieldList.data(), valueList.data(), &lines, &count, error.data());
        break;
    case Kind::ResultOnly:
        done = reinterpret_cast<unsigned char (*)(char***, int*, char*)>(call)(&lines, &count, error.data());
        break;
    }
    outcome.result = done != 0 ? 1 : 0;
    // The collected lines stay valid until the library's next call.
    char** collected = nullptr;
    int collectedCount = 0;
    errors(&collected, &collectedCount);
    append(outcome.errors, collected, collectedCount);
    output(&collected, &collectedCount);
    append(outcome.errors, collected, collectedCount);
    append(outcome.output, lines, count);
    // Ends the text inside the buffer even if the library filled it to the last byte.
    error.back() = '\0';
    outcome.error = error.data();
    return outcome;
}

} // namespace tw::quenra::helperlibs
