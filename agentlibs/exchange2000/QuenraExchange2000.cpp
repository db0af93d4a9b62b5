#include "agentlibs/exchange2000/QuenraExchange2000.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "agentlibs/exchange2000/ExchangeLists.h"
#include "agentlibs/exchange2000/ExchangeTree.h"
#include "agentlibs/exchange2000/MailboxAction.h"
#include "agentlibs/exchange2000/MailboxRead.h"
#include "common/text/DecimalText.h"

namespace {

using namespace tw::agentlibs::exchange2000;

// The room of the root path, in bytes without the NUL.
constexpr std::size_t kRootRoom = 1023;

void setList(char** list, const std::vector<std::string>& entries, LineBreaks lineBreaks)
{
    if (list != nullptr)
        *list = MakeResultList(entries, lineBreaks);
}

bool flag(const char* text)
{
    return tw::text::DecimalNumber(ArgumentText(text)) != 0;
}

} // namespace

extern "C" {

int Exchange2000Read(const char* path, const char* account, const char* match, const char* includeIfEmpty,
    const char* mailboxOnly, const char* paranoid, char** fields, char** values, char** status)
{
    MailboxReadRequest request;
    request.match = flag(match);
    request.includeIfEmpty = flag(includeIfEmpty);
    request.mailboxOnly = flag(mailboxOnly);
    request.paranoid = flag(paranoid);
    request.account = ArgumentText(account);
    request.path = ArgumentText(path);
    const MailboxReadResult read = ReadMailboxes(request);
    setList(fields, read.fields, LineBreaks::Blank);
    setList(values, read.values, LineBreaks::Blank);
    setList(status, read.status, LineBreaks::Split);
    return read.result;
}

int Exchange2000Action(const char* path, const char* option, const char* argument, const char* paranoid,
    const char* fields, const char* values, char** status)
{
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
    setList(status, action.status, LineBreaks::Split);
    return action.result;
}

int Exchange2000Tree(char* root, char** fields, char** urls, char** status)
{
    const ExchangeTree tree = ReadExchangeTree();
    if (root != nullptr) {
        const std::size_t length = tree.root.size() <= kRootRoom ? tree.root.size() : 0;
        std::memcpy(root, tree.root.data(), length);
        root[length] = '\0';
    }
    setList(fields, tree.fields, LineBreaks::Blank);
    setList(urls, tree.urls, LineBreaks::Split);
    setList(status, tree.status, LineBreaks::Split);
    return tree.result;
}

void Exchange2000FreeString(char* list)
{
    std::free(list);
}

} // extern "C"
