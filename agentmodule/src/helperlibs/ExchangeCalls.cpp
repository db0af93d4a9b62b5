/*
 * Runs the three Exchange 2000 exports, loading the library anew for each call. Each function
 * builds a LibraryCall, which loads the library, looks up the export and the free function and
 * reports a failure into the outcome's status list. The function goes on only if ready() holds,
 * and Read and Action then also have refused() check their texts. Returned lists pass through
 * take(), which copies them with ReadExchangeList before handing them back. The outcome holds
 * copies alone, so it stays valid after LibraryCall lets the library go.
 */
#include "agentmodule/src/helperlibs/ExchangeCalls.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <string_view>

#include "agentmodule/src/core/ErrorText.h"
#include "agentmodule/src/core/PathText.h"
#include "agentmodule/src/loader/LibraryLoader.h"
#include "platform/winerror/WinErrorCodes.h"

namespace tw::quenra::helperlibs {

namespace exchange_calls {

constexpr std::string_view kLibrary = "QUENRA_Exchange2000.dll";
// The room of the load failure's text, in bytes without the NUL.
constexpr std::size_t kLoadTextRoom = 511;
constexpr std::size_t kRootBuffer = 1024;
using FreeList = void (*)(char*);

// One call's hold on the library: loaded for the call, its export and
// Exchange2000FreeString looked up; let go with the object.
class LibraryCall {
public:
    // Reports failure through `outcome` and ready() rather than by throwing, so a caller must test
    // ready() before it uses entry() or take().
    LibraryCall(const Loader& libraries, std::string_view exportName, ExchangeOutcome& outcome)
    {
        auto library = libraries.load(kLibrary, loader::LibraryLifetime::Call);
        if (!library) {
            std::string text = FormatErrorText(
                static_cast<std::uint32_t>(library.status().code()), "Loading QUENRA_Exchange2000.dll")
                                   .text;
            // A cut at this byte count can fall inside a multi-byte character.
            if (text.size() > kLoadTextRoom)
                text.resize(kLoadTextRoom);
            outcome.status.push_back(std::move(text));
            // Both pointers are still null here, which is what makes ready() false after a failed
            // load.
            return;
        }
        m_library = std::move(*library);
        m_entry = m_library.entryPoint(exportName);
        // The free function is looked up even for a call that may return no list, and its absence
        // alone keeps the export from being called.
        m_free = reinterpret_cast<FreeList>(m_library.entryPoint("Exchange2000FreeString"));
        if (m_entry == nullptr || m_free == nullptr)
            outcome.status.push_back(
                "Failed to load procedure " + std::string(exportName) + "() and / or Exchange2000FreeString()");
    }

    bool ready() const { return m_entry != nullptr && m_free != nullptr; }
    template <typename Function> Function entry() const { return reinterpret_cast<Function>(m_entry); }

    // The entries of a returned list, which goes back to the library.
    std::vector<std::string> take(char* list) const
    {
        // The entries must be copied out first: the list's memory belongs to the library and is
        // gone after m_free.
        std::vector<std::string> entries = ReadExchangeList(list);
        if (list != nullptr)
            m_free(list);
        return entries;
    }

private:
    // m_entry and m_free point into this library, so they are valid only as long as this object
    // holds it.
    loader::LoadedLibrary m_library;
    void* m_entry = nullptr;
    FreeList m_free = nullptr;
};

// The byte between the entries of the lists the library takes and returns.
constexpr char kListSeparator = '\x01';

// The library would read a text with a NUL byte only up to the NUL, as
// another object, and a list entry would end its list; an entry holding the
// list's separator would reach it as two entries, each naming or setting a
// property of its own. Such a call fails with the invalid-parameter error as
// its one status line.
bool refused(ExchangeOutcome& outcome, std::string_view exportName, std::initializer_list<std::string_view> texts,
    std::initializer_list<const std::vector<std::string>*> lists = {})
{
    // Both conditions are needed: the first covers the single texts and the lists, the second
    // looks for the separator in list entries alone, since a single text is not split.
    if (ArePathTexts(texts, lists) && std::all_of(lists.begin(), lists.end(), [](const auto* list) {
            return AreListEntries(*list, kListSeparator);
        }))
        return false;
    outcome.status.push_back(FormatErrorText(winerror::ERROR_INVALID_PARAMETER, exportName).text);
    return true;
}

} // namespace exchange_calls

// {"a", "b"} becomes a, 0x01, b. No texts and one empty text both give the empty string, so the
// result does not tell them apart.
std::string ExchangeArgumentList(const std::vector<std::string>& texts)
{
    std::string list;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (i > 0)
            list += exchange_calls::kListSeparator;
        list += texts[i];
    }
    return list;
}

// An entry counts once its separator is met: a, 0x01, b, 0x01 gives "a" and "b", while text after
// the last separator is not returned. Two separators in a row give an empty entry, which keeps
// later positions in place. This format differs from ExchangeArgumentList's, which puts no
// separator after the last entry.
std::vector<std::string> ReadExchangeList(const char* list)
{
    std::vector<std::string> entries;
    if (list == nullptr)
        return entries;
    const char* start = list;
    for (const char* at = list; *at != '\0'; ++at)
        if (*at == exchange_calls::kListSeparator) {
            entries.emplace_back(start, at);
            // Steps over the separator, so the next entry begins on the byte after it.
            start = at + 1;
        }
    return entries;
}

ExchangeOutcome Exchange2000Read(const Loader& loader, const std::string& path, const std::string& account,
    const std::string& match, const std::string& includeIfEmpty, const std::string& mailboxOnly,
    const std::string& paranoid)
{
    ExchangeOutcome outcome;
    const exchange_calls::LibraryCall call(loader, "Exchange2000Read", outcome);
    if (!call.ready())
        return outcome;
    // Checked after ready(), so a library that cannot be loaded is reported ahead of an
    // unacceptable text.
    if (exchange_calls::refused(
            outcome, "Exchange2000Read", { path, account, match, includeIfEmpty, mailboxOnly, paranoid }))
        return outcome;
    // Null until the export sets them; take() turns a pointer left null into an empty list.
    char* fields = nullptr;
    char* values = nullptr;
    char* status = nullptr;
    using Function
        = int (*)(const char*, const char*, const char*, const char*, const char*, const char*, char**, char**, char**);
    outcome.result = call.entry<Function>()(path.c_str(), account.c_str(), match.c_str(), includeIfEmpty.c_str(),
                         mailboxOnly.c_str(), paranoid.c_str(), &fields, &values, &status)
        != 0;
    // The lists are taken whatever the result, so a failed call still returns its status lines and
    // gives its memory back.
    outcome.fields = call.take(fields);
    outcome.second = call.take(values);
    outcome.status = call.take(status);
    return outcome;
}

ExchangeOutcome Exchange2000Tree(const Loader& loader)
{
    ExchangeOutcome outcome;
    const exchange_calls::LibraryCall call(loader, "Exchange2000Tree", outcome);
    if (!call.ready())
        return outcome;
    // Zeroed, so the root reads as an empty string if the export writes nothing.
    std::array<char, exchange_calls::kRootBuffer> root {};
    char* fields = nullptr;
    char* urls = nullptr;
    char* status = nullptr;
    outcome.result = call.entry<int (*)(char*, char**, char**, char**)>()(root.data(), &fields, &urls, &status) != 0;
    // Ends the text inside the buffer before it is read as a C string, which limits the root to
    // 1023 bytes.
    root.back() = '\0';
    outcome.root = std::string(root.data());
    outcome.fields = call.take(fields);
    outcome.second = call.take(urls);
    outcome.status = call.take(status);
    return outcome;
}

ExchangeOutcome Exchange2000Action(const Loader& loader, const std::string& path, const std::string& option,
    const std::string& argument, const std::string& paranoid, const std::vector<std::string>& fields,
    const std::vector<std::string>& values)
{
    ExchangeOutcome outcome;
    const exchange_calls::LibraryCall call(loader, "Exchange2000Action", outcome);
    if (!call.ready())
        return outcome;
    if (exchange_calls::refused(
            outcome, "Exchange2000Action", { path, option, argument, paranoid }, { &fields, &values }))
        return outcome;
    // Named strings keep the joined lists alive while the export reads them through c_str().
    const std::string fieldList = ExchangeArgumentList(fields);
    const std::string valueList = ExchangeArgumentList(values);
    char* status = nullptr;
    using Function = int (*)(const char*, const char*, const char*, const char*, const char*, const char*, char**);
    outcome.result = call.entry<Function>()(path.c_str(), option.c_str(), argument.c_str(), paranoid.c_str(),
                         fieldList.c_str(), valueList.c_str(), &status)
        != 0;
    // Replaces the status list, which is still empty here: a ready library and accepted texts add
    // no line.
    outcome.status = call.take(status);
    return outcome;
}

} // namespace tw::quenra::helperlibs
