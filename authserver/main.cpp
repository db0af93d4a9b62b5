// TarnwellAuthServer: the authorization server program.

#include "authserver/ServerMain.h"
#include "platform/posix/StandardDescriptors.h"

#include <csignal>
#include <malloc.h>

int main(int argc, char** argv)
{
    tw::openClosedStandardDescriptors();
    // A console or log pipe whose reader has gone fails the write instead of
    // ending the server; the programs it starts begin with SIGPIPE at its
    // default again (SpawnSettings.h).
    std::signal(SIGPIPE, SIG_IGN);
    // Buffers of 1 MiB and more (large replies and the files they carry) get
    // pages of their own, which go back to the system when they are freed;
    // otherwise the allocator raises this threshold after the first large
    // reply and keeps up to twice its size of freed memory.
    ::mallopt(M_MMAP_THRESHOLD, 1 << 20);
    return tw::authserver::RunAuthServer(argc, argv);
}
