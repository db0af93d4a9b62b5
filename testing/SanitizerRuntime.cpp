/*
 * Looks up each sanitizer's init function among the loaded symbols and returns the file that
 * dladdr says defines it.
 */
#include "testing/SanitizerRuntime.h"

#include <dlfcn.h>

namespace tw::testsupport {

std::string sanitizerRuntimePreload()
{
    for (const char* entry : { "__asan_init", "__tsan_init" }) {
        Dl_info info {};
        if (void* address = ::dlsym(RTLD_DEFAULT, entry); address != nullptr && ::dladdr(address, &info) != 0)
            return std::string(info.dli_fname) + " ";
    }
    return {};
}

} // namespace tw::testsupport
