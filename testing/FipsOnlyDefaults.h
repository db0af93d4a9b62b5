#pragma once
// OpenSSL told, for the object's lifetime, to offer only FIPS-approved
// algorithms, as a system in FIPS mode does: with no FIPS provider loaded,
// every algorithm fetched under the defaults (MD5 among them) is refused.
// The defaults belong to the whole process: use it on the test's main thread
// while no other thread calls OpenSSL. A program the test starts gets the
// same defaults from FipsOnlyEnvironment.

#include <string>

namespace tw::testsupport {

class TempFolder;

// The environment entry ("OPENSSL_CONF=...") under which a program that is
// started offers only FIPS-approved algorithms, with OpenSSL's configuration
// file for it written into `folder`.
std::string FipsOnlyEnvironment(const TempFolder& folder);

class FipsOnlyDefaults {
public:
    FipsOnlyDefaults();
    ~FipsOnlyDefaults();
    FipsOnlyDefaults(const FipsOnlyDefaults&) = delete;
    FipsOnlyDefaults& operator=(const FipsOnlyDefaults&) = delete;

    // Whether OpenSSL took the FIPS-only defaults.
    bool IsSet() const { return m_set; }

private:
    bool m_set = false;
};

} // namespace tw::testsupport
