/*
 * Offers the directory operations as C functions that take texts and hand back allocated lists.
 * Each operation turns its arguments into a request inside guarded, runs the matching C++ function
 * and passes the result to setLists, which hands out either every requested list or none. Memory
 * failures end in guarded, which then fills the lists itself and returns 0. The caller owns the
 * lists it receives and gives them back through Exchange2000FreeString.
 */
#include "agentlibs/exchange2000/QuenraExchange2000.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "agentlibs/common/MemoryFailure.h"
#include "agentlibs/exchange2000/ExchangeLists.h"
#include "agentlibs/exchange2000/ExchangeTree.h"
#include "agentlibs/exchange2000/MailboxAction.h"
#include "agentlibs/exchange2000/MailboxRead.h"
#include "common/text/DecimalText.h"

namespace {

using namespace tw::agentlibs::exchange2000;

// The room of the root path, in bytes without the NUL.
constexpr std::size_t kRootRoom = 1023;

// Lists are released with free, as in Exchange2000FreeString, so a list that was made but not
// handed out is freed the same way as one the caller returns.
struct ListFree {
    void operator()(char* list) const { std::free(list); }
};
using OwnedList = std::unique_ptr<char, ListFree>;

// A list to hand out and where it goes.
struct ListOut {
    // May be null when the caller does not want this list; then nothing is made or stored for it.
    char** out;
    const std::vector<std::string>& entries;
    LineBreaks lineBreaks;
};

// Every list made first, then all handed out: where memory runs out for one,
// none has been handed out.
void setLists(std::initializer_list<ListOut> lists)
{
    std::vector<OwnedList> made;
    // Reserved up front so that adding a finished list does not need to grow the vector.
    made.reserve(lists.size());
    for (const ListOut& list : lists)
        made.emplace_back(list.out != nullptr ? MakeResultList(list.entries, list.lineBreaks) : nullptr);
    std::size_t at = 0;
    // Walks the lists in the same order as the first loop, so `at` pairs each one with its own
    // output. Nothing is allocated here, so the handing out cannot stop half way.
    for (const ListOut& list : lists)
        if (OwnedList& owned = made[at++]; list.out != nullptr)
            *list.out = owned.release();
}

// Runs an export's work: where memory runs out in it, the export fails with
// `lists` empty and "Out of memory" as the one line of `status` (each none
// where not even that fits).
template <typename Work> int guarded(std::initializer_list<char**> lists, char** status, Work&& work) noexcept
{
    using tw::agentlibs::CatchMemoryFailure;
    return CatchMemoryFailure(std::forward<Work>(work), [&] {
        const auto make
            = [](const std::vector<std::string>& entries) { return MakeResultList(entries, LineBreaks::Split); };
        const auto none = []() -> char* { return nullptr; };
        // The handler overwrites the output pointers. Work must therefore call setLists as its
        // last step that can run out of memory, or lists already handed out would be lost.
        for (char** list : lists)
            if (list != nullptr)
                *list = CatchMemoryFailure([&] { return make({}); }, none);
        if (status != nullptr)
            *status = CatchMemoryFailure([&] { return make({ tw::agentlibs::kOutOfMemoryText }); }, none);
        return 0;
    });
}

// Any number other than 0 is on, so "1" and "2" are both on and "0" is off.
bool flag(const char* text)
{
    return tw::text::DecimalNumber(ArgumentText(text)) != 0;
}

} // namespace

extern "C" {

int Exchange2000Read(const char* path, const char* account, const char* match, const char* includeIfEmpty,
    const char* mailboxOnly, const char* paranoid, char** fields, char** values, char** status)
{
    return guarded({ fields, values }, status, [&] {
        MailboxReadRequest request;
        request.match = flag(match);
        request.includeIfEmpty = flag(includeIfEmpty);
        request.mailboxOnly = flag(mailboxOnly);
        request.paranoid = flag(paranoid);
        request.account = ArgumentText(account);
        request.path = ArgumentText(path);
        const MailboxReadResult read = ReadMailboxes(request);
        // Blank keeps a value with a line feed as one entry. Splitting it would shift the later
        // values away from their fields.
        setLists({ { fields, read.fields, LineBreaks::Blank }, { values, read.values, LineBreaks::Blank },
            { status, read.status, LineBreaks::Split } });
        return read.result;
    });
}

int Exchange2000Action(const char* path, const char* option, const char* argument, const char* paranoid,
    const char* fields, const char* values, char** status)
{
    // There are no lists besides the status here, so a memory failure has just the one line to
    // deliver.
    return guarded({}, status, [&] {
        MailboxActionRequest request;
        request.fields = SplitArgumentList(fields);
        request.values = SplitArgumentList(values);
        request.argument = ArgumentText(argument);
        request.option = ArgumentText(option);
        request.path = ArgumentText(path);
        request.paranoid = flag(paranoid);
        const MailboxActionResult action = PerformMailboxAction(request, [](const std::string& line) {
            // Flushed so that it keeps its place among the script's lines.
            std::fputs((line + "\n").c_str(), stdout);
            std::fflush(stdout);
        });
        setLists({ { status, action.status, LineBreaks::Split } });
        return action.result;
    });
}

int Exchange2000Tree(char* root, char** fields, char** urls, char** status)
{
    // Emptied before the work starts, so the buffer holds a valid empty text even when memory runs
    // out.
    if (root != nullptr)
        root[0] = '\0';
    return guarded({ fields, urls }, status, [&] {
        const ExchangeTree tree = ReadExchangeTree();
        setLists({ { fields, tree.fields, LineBreaks::Blank }, { urls, tree.urls, LineBreaks::Split },
            { status, tree.status, LineBreaks::Split } });
        if (root != nullptr) {
            // A root that does not fit is given as the empty text, not cut: 1,023 bytes and the
            // NUL fill the 1,024-byte buffer, while 1,024 bytes give length 0.
            const std::size_t length = tree.root.size() <= kRootRoom ? tree.root.size() : 0;
            std::memcpy(root, tree.root.data(), length);
            root[length] = '\0';
        }
        return tree.result;
    });
}

void Exchange2000FreeString(char* list)
{
    std::free(list);
}

} // extern "C"
