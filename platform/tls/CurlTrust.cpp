/*
 * Makes at most one CURLOPT_CAINFO call and hands back its result.
 */
#include "platform/tls/CurlTrust.h"

#include <cstdlib>

namespace tw::tls {

CURLcode TrustCertificates(CURL* handle, const std::string& file)
{
    const char* systemBundle = std::getenv("SSL_CERT_FILE");
    if (!file.empty())
        return curl_easy_setopt(handle, CURLOPT_CAINFO, file.c_str());
    // An empty variable counts as unset, leaving the handle's bundle unchanged.
    if (systemBundle != nullptr && *systemBundle != '\0')
        return curl_easy_setopt(handle, CURLOPT_CAINFO, systemBundle);
    return CURLE_OK;
}

} // namespace tw::tls
