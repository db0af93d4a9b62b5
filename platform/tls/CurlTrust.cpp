#include "platform/tls/CurlTrust.h"

#include <cstdlib>

namespace tw::tls {

void TrustCertificates(CURL* handle, const std::string& file)
{
    const char* systemBundle = std::getenv("SSL_CERT_FILE");
    if (!file.empty())
        curl_easy_setopt(handle, CURLOPT_CAINFO, file.c_str());
    else if (systemBundle != nullptr && *systemBundle != '\0')
        curl_easy_setopt(handle, CURLOPT_CAINFO, systemBundle);
}

} // namespace tw::tls
