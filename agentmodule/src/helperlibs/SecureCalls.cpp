/*
 * Encrypts, decrypts and digests texts through the exports of a bound library. The two Blowfish
 * functions work out how large the output can get and leave the rest to crypt, while EncryptMD5
 * uses a fixed buffer and makes its own checks. Both paths bind the library first, so a load error
 * comes before a complaint about NUL bytes.
 */
#include "agentmodule/src/helperlibs/SecureCalls.h"

#include <vector>

#include "agentmodule/src/core/PathText.h"
#include "agentmodule/src/helperlibs/HelperLibraries.h"

namespace tw::quenra::helperlibs {

namespace {

using BoundedCrypt = std::size_t (*)(const char*, const char*, char*, std::size_t);
using BoundedDigest = std::size_t (*)(const char*, char*, std::size_t);

constexpr std::size_t kBlock = 8;
constexpr std::size_t kDigestBuffer = 256;

// Gives 8 for lengths 1 to 8 and 16 for 9; 0 stays 0.
std::size_t roundUpToBlock(std::size_t length)
{
    return (length + kBlock - 1) / kBlock * kBlock;
}

Result<std::string> crypt(loader::BoundLibrary& secure, HelperLibraries::SecureEntry entry, const std::string& key,
    const std::string& input, std::size_t capacity)
{
    std::string error;
    if (!secure.load(error))
        return Status::error(error);
    // The library would read a key or text with a NUL byte only up to the NUL.
    if (!IsPathText(key) || !IsPathText(input))
        return Status::error("A NUL byte in the key or text");
    // Zero-filled, so if the export writes nothing the result is the empty text.
    std::vector<char> output(capacity, '\0');
    (void)reinterpret_cast<BoundedCrypt>(secure.entryPoint(entry))(
        key.c_str(), input.c_str(), output.data(), output.size());
    return std::string(output.data());
}

} // namespace

Result<std::string> EncryptBlowfish(loader::BoundLibrary& secure, const std::string& key, const std::string& input)
{
    // Two digits per byte of the text, its NUL and the padding, and a NUL.
    const std::size_t capacity = roundUpToBlock(input.size() + 1) * 2 + 1;
    // A text of 7 bytes fits one block with its NUL and needs 8 * 2 + 1 = 17; one of 8 bytes takes
    // two blocks and 33.
    return crypt(secure, HelperLibraries::EncryptBlowfish, key, input, capacity);
}

Result<std::string> DecryptBlowfish(loader::BoundLibrary& secure, const std::string& key, const std::string& input)
{
    // An odd last digit counts as a whole byte: 16 digits give 8 + 1 = 9, 17 digits give 16 + 1 =
    // 17.
    const std::size_t capacity = roundUpToBlock((input.size() + 1) / 2) + 1;
    return crypt(secure, HelperLibraries::DecryptBlowfish, key, input, capacity);
}

Result<std::string> EncryptMD5(loader::BoundLibrary& secure, const std::string& input)
{
    std::string error;
    if (!secure.load(error))
        return Status::error(error);
    if (!IsPathText(input))
        return Status::error("A NUL byte in the text");
    std::vector<char> output(kDigestBuffer, '\0');
    (void)reinterpret_cast<BoundedDigest>(secure.entryPoint(HelperLibraries::EncryptMD5))(
        input.c_str(), output.data(), output.size());
    // The library gives the empty text where OpenSSL refused MD5.
    if (output[0] == '\0')
        return Status::error("The system's OpenSSL offers no MD5");
    return std::string(output.data());
}

} // namespace tw::quenra::helperlibs
