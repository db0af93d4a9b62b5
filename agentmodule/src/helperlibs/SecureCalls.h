#pragma once
// The module's Blowfish and MD5 functions over QUENRA_Secure's bounded
// exports. The output buffers are sized from the input, so texts of any
// length work. Each fails only when the library cannot be bound (the
// loader's "Cannot load ..." text).

#include <string>
#include <string_view>

#include "base/Result.h"

namespace tw::quenra::loader {
class BoundLibrary;
}

namespace tw::quenra::helperlibs {

// Upper-case hexadecimal cipher text of `input` under `key`.
Result<std::string> EncryptBlowfish(loader::BoundLibrary& secure, const std::string& key, const std::string& input);
// The plain text of hexadecimal `input`, up to its first zero byte.
Result<std::string> DecryptBlowfish(loader::BoundLibrary& secure, const std::string& key, const std::string& input);
// The 39-character salted digest text of `input`'s bytes; an error where the
// system's OpenSSL offers no MD5 (FIPS mode).
Result<std::string> EncryptMD5(loader::BoundLibrary& secure, const std::string& input);

} // namespace tw::quenra::helperlibs
