#pragma once
// CBlowfish: Blowfish in CBC mode from the system's fixed initialisation
// vector (kBlowfishIv). Every call starts from that vector; chaining never
// carries from one call into the next. No padding is added or removed:
// callers pad their data to a multiple of 8 bytes themselves.
//
// Two keying conventions are in use and must not be mixed up: message bodies
// are keyed with SetKey on the key text's bytes without terminator; the
// handshakes and stored values are keyed with SetKeyText, whose terminating
// zero byte is part of the key.
//
// An object is keyed once and then used for any number of calls. One object
// is used by one thread at a time. The block cipher is OpenSSL's (libcrypto).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

namespace tw::net {

class CBlowfish {
public:
    // Longest key that has an effect; a longer key acts as its first 72 bytes.
    static constexpr std::size_t kMaxKeyBytes = 72;
    // Longest key text in bytes after conversion, its terminator included.
    static constexpr std::size_t kMaxKeyTextBytes = 512;

    CBlowfish();
    ~CBlowfish();
    CBlowfish(const CBlowfish&) = delete;
    CBlowfish& operator=(const CBlowfish&) = delete;

    // Keys the object with the standard Blowfish key schedule. An empty key is
    // refused (false) and leaves the object unkeyed.
    bool SetKey(const void* bytes, std::size_t length);
    // Keys the object with the Windows-1252 form of a UTF-8 text (at most 511
    // bytes are kept) followed by one zero byte.
    void SetKeyText(std::string_view text);
    bool IsKeyed() const;

    // Encrypt or decrypt `length` bytes in place. False, with the buffer
    // untouched, when the length is not a multiple of 8 or no key is set.
    // A length of 0 succeeds and changes nothing.
    bool Encrypt(void* buffer, std::size_t length) const;
    bool Decrypt(void* buffer, std::size_t length) const;

private:
    bool crypt(void* buffer, std::size_t length, int direction) const;

    struct Schedule;
    std::unique_ptr<Schedule> m_schedule; // null until keyed
};

} // namespace tw::net
