#include "agentlibs/netware/QuenraNetWare.h"

#include <cstdlib>
#include <string_view>

#include "agentlibs/netware/CNetWareLibrary.h"
#include "agentlibs/netware/NetWareErrorText.h"

namespace {

using namespace tw::agentlibs::netware;

// The one library state of the process: the C interface has no handle.
CNetWareLibrary& library()
{
    static CNetWareLibrary state(MakeNetWareClient());
    return state;
}

std::string_view text(const char* value)
{
    return value ? std::string_view(value) : std::string_view();
}

} // namespace

extern "C" {

int NWLibInit(void)
{
    return library().Init();
}

int NWLibConnect(int mode)
{
    return library().Connect(mode);
}

int NWLibLogin(
    int mode, int useClient, int nameType, const char* resource, const char* name, const char* password, char* error)
{
    return library().Login(mode, useClient != 0, nameType, text(resource), text(name), text(password), error);
}

int NWLibLogout(char* error)
{
    return library().Logout(error);
}

void NWLibErrorText(int code, char* text)
{
    WriteErrorText(text, NetWareResultText(code));
}

void NWGetLastError(char* text)
{
    WriteErrorText(text, library().LastErrorText());
}

void NWLibFreeString(char* list)
{
    std::free(list);
}

} // extern "C"
