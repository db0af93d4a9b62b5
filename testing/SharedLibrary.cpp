/*
 * Wraps dlopen and dlsym, keeping the reason when loading fails.
 */
#include "testing/SharedLibrary.h"

#include <dlfcn.h>

namespace tw::testsupport {

SharedLibrary::SharedLibrary(const std::string& path)
    : m_handle(dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL))
{
    // dlerror is asked at once, before another dl call can replace its message; the path stands in
    // when it has none.
    if (m_handle == nullptr) {
        const char* reason = dlerror();
        m_error = reason != nullptr ? reason : path;
    }
}

SharedLibrary::~SharedLibrary()
{
    if (m_handle != nullptr)
        dlclose(m_handle);
}

void* SharedLibrary::address(const char* name) const
{
    return m_handle != nullptr ? dlsym(m_handle, name) : nullptr;
}

} // namespace tw::testsupport
