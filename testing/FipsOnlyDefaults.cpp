/*
 * Asks OpenSSL for fips=yes in two ways: by a configuration file for started programs, and by a
 * call for this process.
 */
#include "testing/FipsOnlyDefaults.h"

#include "testing/TempFolder.h"

#include <openssl/evp.h>

namespace tw::testsupport {

std::string FipsOnlyEnvironment(const TempFolder& folder)
{
    folder.write("openssl-fips-only.cnf",
        "openssl_conf = openssl_init\n"
        "[openssl_init]\n"
        "alg_section = evp_properties\n"
        "[evp_properties]\n"
        "default_properties = fips=yes\n");
    // The entry holds only the file's path, so the file must still exist when the program starts.
    return "OPENSSL_CONF=" + folder.file("openssl-fips-only.cnf");
}

FipsOnlyDefaults::FipsOnlyDefaults()
    : m_set(EVP_set_default_properties(nullptr, "fips=yes") == 1)
{
}

FipsOnlyDefaults::~FipsOnlyDefaults()
{
    // The process starts without default properties.
    EVP_set_default_properties(nullptr, "");
}

} // namespace tw::testsupport
