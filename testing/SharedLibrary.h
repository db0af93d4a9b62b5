#pragma once
// A shared library a black-box test loads as its users do (dlopen, local
// symbols), closed again when the object goes.

#include <string>

namespace tw::testsupport {

class SharedLibrary {
public:
    explicit SharedLibrary(const std::string& path);
    ~SharedLibrary();
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    bool isLoaded() const { return m_handle != nullptr; }
    // Why the library could not be loaded.
    const std::string& error() const { return m_error; }
    // The exported function `name` as `Function`; null when missing.
    template <typename Function> Function entry(const char* name) const
    {
        return reinterpret_cast<Function>(address(name));
    }

private:
    void* address(const char* name) const;

    void* m_handle;
    std::string m_error;
};

} // namespace tw::testsupport
