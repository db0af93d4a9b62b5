#pragma once
// The certificates a libcurl transfer trusts for TLS: the PEM file the
// caller names; without one, the file that OpenSSL's $SSL_CERT_FILE names
// when that is set, else libcurl's own bundle (the system's). libcurl reads
// no environment itself, so a transfer left alone would pass over the
// setting that every OpenSSL program honours. The checks of the peer's
// certificate and host name stay as libcurl has them: on.

#include <curl/curl.h>

#include <string>

namespace tw::tls {

// Sets CURLOPT_CAINFO on `handle` as above; `file` may be empty. The text
// set is copied by libcurl. Anything but CURLE_OK (no memory for the copy,
// a TLS library that takes no file) leaves the handle trusting libcurl's own
// bundle, not the file: the transfer must then not be made.
[[nodiscard]] CURLcode TrustCertificates(CURL* handle, const std::string& file);

} // namespace tw::tls
