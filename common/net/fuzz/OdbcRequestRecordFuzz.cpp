// libFuzzer target of the ODBC proxy's record reading: arbitrary bytes are
// read as the record of a kind-2 raw request, as the authorization server
// takes it from a peer that need not have logged in. The items of a record
// that reads must lie in its item area, each followed by its zero byte, and
// must read back unchanged from the record PackOdbcRecord makes of them, as
// the server's reply is made.
//
// Input: the record's bytes.
#include "common/net/OdbcRequestRecord.h"
#include "testing/FuzzCheck.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

using tw::testsupport::FuzzCheck;

namespace {

using namespace tw::rawrequest;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::uint8_t> record(data, size);
    auto items = ReadOdbcItems(record);
    if (!items)
        return 0;
    FuzzCheck(size >= kOdbcEmptyRecordSize);
    const char* area = reinterpret_cast<const char*>(data + kOdbcItemAreaOffset);
    const char* areaEnd = reinterpret_cast<const char*>(data + size - kSlackSize);
    for (const auto& item : items.value())
        if (item)
            FuzzCheck(
                item->data() > area && item->data() + item->size() < areaEnd && item->data()[item->size()] == '\0');

    const std::vector<std::uint8_t> packed = PackOdbcRecord(record.first(kOdbcLengthsOffset), {}, items.value());
    auto again = ReadOdbcItems(packed);
    FuzzCheck(again && again.value() == items.value());
    return 0;
}
