// A library that tells when it has been loaded: its constructor creates the
// file named by TW_EXTENSION_PROBE_MARKER. The ODBC proxy's tests offer it to
// SQL as an SQLite extension, which must not load.

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>

namespace {

__attribute__((constructor)) void markLoaded()
{
    if (const char* marker = std::getenv("TW_EXTENSION_PROBE_MARKER"))
        ::close(::open(marker, O_WRONLY | O_CREAT | O_CLOEXEC, 0600));
}

} // namespace
