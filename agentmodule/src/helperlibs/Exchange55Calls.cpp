/*
 * Forwards mailbox operations to C entry points of a helper library and turns their raw results
 * into an Exchange55Outcome. Each call keeps one order: load the library, refuse texts that would
 * be cut or split on the way, call the entry, copy the results, and hand back the memory the
 * library gave out. A call that stops early keeps its result false and carries the reason.
 * ExchangeReadAttribute differs in using caller buffers alone and a single error text.
 */
#include "agentmodule/src/helperlibs/Exchange55Calls.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <initializer_list>
#include <string_view>

#include "agentlibs/common/ResultList.h"
#include "agentmodule/src/core/ErrorText.h"
#include "agentmodule/src/core/PathText.h"
#include "agentmodule/src/helperlibs/HelperLibraries.h"
#include "agentmodule/src/loader/BoundLibrary.h"
#include "platform/winerror/WinErrorCodes.h"

namespace tw::quenra::helperlibs {

namespace exchange55_calls {

using FreeText = void (*)(char*);
// The calls pass no buffer sizes, so these are a fixed agreement with the library: a smaller array
// could be written past its end.
constexpr std::size_t kLogonBuffer = 1024;
constexpr std::size_t kAttributeBuffer = 512;
// The bytes that join the entries of the lists the library is given: the
// fields and values, and the names of a batch export.
constexpr char kListSeparator = '\xFF';
// A comma may therefore stand in a field or value, but not in an exported name.
constexpr char kNameSeparator = ',';

// The cast is unchecked: the Function type named by the caller must match the entry at that index
// in every argument. Callers load the library before they come here.
template <typename Function> Function entry(const BoundLibrary& library, HelperLibraries::Exchange55Entry index)
{
    return reinterpret_cast<Function>(library.entryPoint(index));
}

// The library with all its entries; else the reason as the only error.
bool bound(BoundLibrary& library, Exchange55Outcome& outcome)
{
    std::string error;
    if (library.load(error))
        return true;
    outcome.errors.push_back(error);
    return false;
}

// The library would read a text with a NUL byte only up to the NUL, as
// another mailbox or object, and a list entry would end its list; an entry
// holding its list's separator would reach it as two fields, values or
// mailboxes. The invalid-parameter error names the entry.
std::string refusal(HelperLibraries::Exchange55Entry which)
{
    // The enumerator doubles as the index into the table of names, so the two must keep the same
    // order.
    return FormatErrorText(winerror::ERROR_INVALID_PARAMETER, HelperLibraries::kExchange55Entries[which]).text;
}

// Returns true when the call must not be made, with the error already recorded. Single texts are
// checked as paths are, and list elements for the separator too: the name "a,b" is refused in a
// batch export, where it would arrive as two mailboxes, while a field "a,b" passes.
bool refused(Exchange55Outcome& outcome, HelperLibraries::Exchange55Entry which,
    std::initializer_list<std::string_view> texts, std::initializer_list<const std::vector<std::string>*> lists = {},
    char separator = kListSeparator)
{
    if (ArePathTexts(texts, lists) && std::all_of(lists.begin(), lists.end(), [separator](const auto* list) {
            return AreListEntries(*list, separator);
        }))
        return false;
    outcome.errors.push_back(refusal(which));
    return true;
}

int flag(const std::string& text)
{
    return text == "1" ? 1 : 0;
}

// The error list's entries; the list goes back to the library, also none.
std::vector<std::string> takeErrors(const BoundLibrary& library, char* list)
{
    // The entries are copied into strings before the free, since the list must not be read after
    // it.
    std::vector<std::string> errors = agentlibs::ReadNulSeparatedList(list);
    entry<FreeText>(library, HelperLibraries::ExFree)(list);
    return errors;
}

// The text of a caller buffer, which the library may have filled to its end.
template <std::size_t N> std::string bufferText(std::array<char, N>& buffer)
{
    // A text that fills all 1024 bytes loses its last one here, instead of being read on past the
    // array.
    buffer.back() = '\0';
    return buffer.data();
}

} // namespace exchange55_calls

// Empty elements keep their place: "a", "" and "b" give two 0xFF bytes in a row. No elements and
// one empty element both give an empty text.
std::string Exchange55JoinedList(const std::vector<std::string>& texts)
{
    std::string list;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (i > 0)
            list += exchange55_calls::kListSeparator;
        list += texts[i];
    }
    return list;
}

Exchange55Outcome ExchangeBatchExport(
    BoundLibrary& library, const std::string& server, const std::vector<std::string>& names)
{
    using namespace exchange55_calls;
    Exchange55Outcome outcome;
    if (!bound(library, outcome))
        return outcome;
    // Names are checked against the comma, the byte that joins them below, and not against the
    // default separator.
    if (refused(outcome, HelperLibraries::ExBatchExport, { server }, { &names }, kNameSeparator))
        return outcome;
    std::string nameList;
    for (std::size_t i = 0; i < names.size(); ++i)
        nameList += (i > 0 ? std::string(1, kNameSeparator) : std::string()) + names[i];
    unsigned fieldCount = 0;
    unsigned recordCount = 0;
    char* data = nullptr;
    char* errors = nullptr;
    using Function = int (*)(const char*, const char*, unsigned*, unsigned*, char**, char**);
    // The library reports success as any nonzero number. Its counts, data and errors are taken
    // over even when it reports failure.
    outcome.result = entry<Function>(library, HelperLibraries::ExBatchExport)(
                         server.c_str(), nameList.c_str(), &fieldCount, &recordCount, &data, &errors)
        != 0;
    outcome.count = std::to_string(fieldCount);
    // The data is a run of NUL-ended texts: first the column names, then the values record by
    // record. Two fields and three records make 2 + 6 = 8 texts, and the counts alone say where
    // the run ends.
    if (data != nullptr && fieldCount != 0) {
        const char* at = data;
        // Copies one text and steps past its NUL. An empty value still moves on by one byte, so
        // later values stay under their columns.
        const auto next = [&at] {
            std::string text(at);
            at += text.size() + 1;
            return text;
        };
        std::vector<std::string> columns;
        for (unsigned i = 0; i < fieldCount; ++i)
            columns.push_back(next());
        for (unsigned record = 0; record < recordCount; ++record) {
            KeyedRecord keyed { std::to_string(record), {} };
            // Each step consumes the next value, so the columns must be gone through in the order
            // in which they were read.
            for (const std::string& column : columns)
                keyed.fields.push_back({ column, next() });
            outcome.records.push_back(std::move(keyed));
        }
    }
    outcome.errors = takeErrors(library, errors);
    // Comes after the records are built, as they are copied out of this block. The error list has
    // its own release in takeErrors.
    entry<FreeText>(library, HelperLibraries::ExFree)(data);
    return outcome;
}

Exchange55Outcome ExchangeCreateMailbox(BoundLibrary& library, const std::string& server,
    const std::optional<std::string>& container, const std::vector<std::string>& fields,
    const std::vector<std::string>& values, const std::string& createAccount, const std::string& randomPassword,
    const std::string& basePoint)
{
    using namespace exchange55_calls;
    Exchange55Outcome outcome;
    if (!bound(library, outcome))
        return outcome;
    // A missing container is checked as an empty text, but the call below passes it as null, so
    // the library can tell "none" from an empty name.
    if (refused(outcome, HelperLibraries::ExCreateMailbox, { server, container.value_or(""), basePoint },
            { &fields, &values }))
        return outcome;
    // The joined texts are held in locals because the library gets pointers into them, which must
    // last through the call.
    const std::string fieldList = Exchange55JoinedList(fields);
    const std::string valueList = Exchange55JoinedList(values);
    std::array<char, kLogonBuffer> account {};
    std::array<char, kLogonBuffer> password {};
    char* errors = nullptr;
    using Function
        = int (*)(const char*, const char*, const char*, const char*, const char*, int, int, char*, char*, char**);
    // The base point goes before the container here, though it is this function's last parameter.
    // Both are plain text pointers, so a swap would compile unnoticed.
    outcome.result = entry<Function>(library, HelperLibraries::ExCreateMailbox)(server.c_str(), fieldList.c_str(),
                         valueList.c_str(), basePoint.c_str(), container ? container->c_str() : nullptr,
                         flag(createAccount), flag(randomPassword), account.data(), password.data(), &errors)
        != 0;
    // Both buffers start zeroed, so they give empty texts if the library fails before writing
    // them.
    outcome.account = bufferText(account);
    outcome.password = bufferText(password);
    outcome.errors = takeErrors(library, errors);
    return outcome;
}

Exchange55Outcome ExchangeModifyMailbox(BoundLibrary& library, const std::string& server, const std::string& basePoint,
    const std::string& container, const std::string& name, const std::vector<std::string>& fields,
    const std::vector<std::string>& values)
{
    using namespace exchange55_calls;
    Exchange55Outcome outcome;
    if (!bound(library, outcome))
        return outcome;
    // All four names and both lists are checked before anything is joined, as a cut name could
    // address another mailbox.
    if (refused(
            outcome, HelperLibraries::ExModifyMailbox, { server, basePoint, container, name }, { &fields, &values }))
        return outcome;
    const std::string fieldList = Exchange55JoinedList(fields);
    const std::string valueList = Exchange55JoinedList(values);
    char* errors = nullptr;
    using Function = int (*)(const char*, const char*, const char*, const char*, const char*, const char*, char**);
    // The base point comes straight after the server in this entry, while creation puts the two
    // lists between them.
    outcome.result = entry<Function>(library, HelperLibraries::ExModifyMailbox)(server.c_str(), basePoint.c_str(),
                         container.c_str(), name.c_str(), fieldList.c_str(), valueList.c_str(), &errors)
        != 0;
    outcome.errors = takeErrors(library, errors);
    return outcome;
}

Exchange55Outcome ExchangeDeleteMailbox(BoundLibrary& library, const std::string& server, const std::string& basePoint,
    const std::string& container, const std::string& name, const std::string& account, const std::string& deleteAccount)
{
    using namespace exchange55_calls;
    Exchange55Outcome outcome;
    if (!bound(library, outcome))
        return outcome;
    // There are no lists here, so only NUL bytes matter. The account is checked even when its
    // deletion is not asked for, since it is passed either way.
    if (refused(outcome, HelperLibraries::ExDeleteMailbox, { server, basePoint, container, name, account }))
        return outcome;
    char* errors = nullptr;
    using Function = int (*)(const char*, const char*, const char*, const char*, const char*, int, char**);
    outcome.result = entry<Function>(library, HelperLibraries::ExDeleteMailbox)(server.c_str(), basePoint.c_str(),
                         container.c_str(), name.c_str(), account.c_str(), flag(deleteAccount), &errors)
        != 0;
    outcome.errors = takeErrors(library, errors);
    return outcome;
}

Exchange55Outcome ExchangeReadAttribute(
    BoundLibrary& library, const std::string& server, const std::string& distname, const std::string& field)
{
    using namespace exchange55_calls;
    Exchange55Outcome outcome;
    // The reason goes into the single error text, and the error list stays empty; callers have to
    // look there for this function.
    if (!library.load(outcome.error))
        return outcome;
    if (!ArePathTexts({ server, distname, field })) {
        outcome.error = refusal(HelperLibraries::ExReadAttribute);
        return outcome;
    }
    // Both buffers belong to this function, so nothing is handed back to the library afterwards.
    std::array<char, kAttributeBuffer> value {};
    std::array<char, kAttributeBuffer> error {};
    using Function = int (*)(const char*, const char*, const char*, char*, char*);
    outcome.result = entry<Function>(library, HelperLibraries::ExReadAttribute)(
                         server.c_str(), distname.c_str(), field.c_str(), value.data(), error.data())
        != 0;
    // Value and error are both copied whatever the library returned, so only the result tells
    // which of them counts.
    outcome.value = bufferText(value);
    outcome.error = bufferText(error);
    return outcome;
}

} // namespace tw::quenra::helperlibs
