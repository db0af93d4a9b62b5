/*
 * Compiles locales with localedef into a temporary folder and lets a child program or the calling
 * thread load them from there. The constructor stops at the first locale that fails and keeps the
 * tool's output as the error.
 */
#include "testing/TestLocales.h"

#include "testing/ChildProcess.h"

#include <unistd.h>

#include <cstdlib>
#include <sstream>

namespace tw::testsupport {
namespace test_locales {

// localedef's path out of PATH; empty when it is not installed.
std::string findLocaledef()
{
    const char* path = std::getenv("PATH");
    std::istringstream folders(path != nullptr && *path != '\0' ? path : "/usr/bin:/bin");
    for (std::string folder; std::getline(folders, folder, ':');) {
        // An empty PATH entry means the current folder.
        const std::string program = (folder.empty() ? std::string(".") : folder) + "/localedef";
        if (::access(program.c_str(), X_OK) == 0)
            return program;
    }
    return {};
}

} // namespace test_locales

TestLocales::TestLocales(std::initializer_list<std::string> names)
{
    const std::string localedef = test_locales::findLocaledef();
    if (localedef.empty()) {
        m_missing = true;
        m_error = "localedef is not installed";
        return;
    }
    for (const std::string& name : names) {
        // "tr_TR.UTF-8" splits into source tr_TR and charmap UTF-8; a name without a dot is the
        // source as a whole, with UTF-8 as its charmap.
        const std::size_t dot = name.find('.');
        const std::string source = name.substr(0, dot);
        const std::string charmap = dot == std::string::npos ? std::string("UTF-8") : name.substr(dot + 1);
        const std::string log = m_folder.file("localedef.log");
        const int code
            = runToEnd({ { localedef, "-i", source, "-f", charmap, m_folder.file(name) }, std::nullopt, {}, {}, log });
        if (code != 0) {
            m_error = "localedef could not make " + name + ": " + m_folder.read("localedef.log");
            return;
        }
    }
}

std::vector<std::string> TestLocales::settings(const std::string& name) const
{
    return { "LOCPATH=" + folder().string(), "LC_ALL=" + name };
}

ThreadLocale::ThreadLocale(const TestLocales& locales, const std::string& name)
{
    // Must come before newlocale, which looks in LOCPATH for the locale.
    m_environment.set("LOCPATH", locales.folder().string());
    m_locale = ::newlocale(LC_ALL_MASK, name.c_str(), locale_t {});
    if (m_locale != locale_t {})
        m_previous = ::uselocale(m_locale);
}

ThreadLocale::~ThreadLocale()
{
    // Nothing was switched when loading failed. Otherwise the thread leaves the locale before it
    // is freed, as freeing one in use is undefined.
    if (m_locale == locale_t {})
        return;
    ::uselocale(m_previous);
    ::freelocale(m_locale);
}

} // namespace tw::testsupport
