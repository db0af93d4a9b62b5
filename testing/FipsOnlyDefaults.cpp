#include "testing/FipsOnlyDefaults.h"

#include <openssl/evp.h>

namespace tw::testsupport {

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
