#pragma once
// Locales a test needs that the machine need not have (de_DE.UTF-8 with its
// decimal comma, tr_TR.UTF-8 with its dotless i), made with localedef in a
// private folder that goes away with the object. A child program uses one
// when its environment holds settings() (see childEnvironment); the test's
// own thread through ThreadLocale.

#include "testing/EnvironmentOverride.h"
#include "testing/TempFolder.h"

#include <locale.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace tw::testsupport {

class TestLocales {
public:
    // Makes each locale ("tr_TR.UTF-8": the source locale, then the charmap).
    explicit TestLocales(std::initializer_list<std::string> names);

    // True when localedef is not installed: the test cannot run.
    bool missing() const { return m_missing; }
    // Why a locale could not be made; empty when all were.
    const std::string& error() const { return m_error; }
    const std::filesystem::path& folder() const { return m_folder.path(); }
    // LOCPATH naming the folder and LC_ALL the locale, as "NAME=value".
    std::vector<std::string> settings(const std::string& name) const;

private:
    TempFolder m_folder { "tw-locales" };
    bool m_missing = false;
    std::string m_error;
};

// The calling thread runs in `name` out of `locales` until the object goes
// away; LOCPATH names their folder meanwhile. Make it on the test's main
// thread.
class ThreadLocale {
public:
    ThreadLocale(const TestLocales& locales, const std::string& name);
    ~ThreadLocale();
    ThreadLocale(const ThreadLocale&) = delete;
    ThreadLocale& operator=(const ThreadLocale&) = delete;

    // False when the locale could not be loaded.
    bool active() const { return m_locale != locale_t {}; }

private:
    EnvironmentOverride m_environment;
    locale_t m_locale {};
    locale_t m_previous {};
};

} // namespace tw::testsupport
