// libFuzzer target of the plain records of stored security keys: arbitrary
// bytes are a decrypted record. A key that read valid, stored again, must
// read back as the same key; a key text of 1 to 40 characters stored from
// the input reads back as itself (an empty one is the record of no key).
//
// Input: one byte that picks the direction, then the record or the key text.
#include "common/security/KeyRecord.h"

#include "testing/FuzzCheck.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

using tw::testsupport::FuzzCheck;

namespace key_record_fuzz {

void storedAgain(std::string_view keyText)
{
    const tw::Result<std::string> record = tw::security::BuildKeyRecord(keyText);
    FuzzCheck(record && record->size() >= tw::security::kMinKeyRecordBytes && record->size() % 8 == 0);
    const tw::security::KeyRecordText again = tw::security::ReadKeyRecord(*record);
    FuzzCheck(again.valid && again.text == keyText);
}

} // namespace key_record_fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    if (data[0] % 2 == 0) {
        const tw::security::KeyRecordText read = tw::security::ReadKeyRecord(bytes);
        if (read.valid && read.text.size() <= tw::security::kMaxKeyCharacters)
            key_record_fuzz::storedAgain(read.text);
        return 0;
    }
    // Printable ASCII texts of 1 to 40 characters, as keys are typed.
    if (bytes.empty() || bytes.size() > tw::security::kMaxKeyCharacters)
        return 0;
    for (const char c : bytes)
        if (c < ' ' || c > '~')
            return 0;
    key_record_fuzz::storedAgain(bytes);
    return 0;
}
