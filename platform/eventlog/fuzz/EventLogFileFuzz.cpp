// libFuzzer target of the event-log file and its index as a log's readers
// find them on disk: arbitrary bytes are written as a live log's .evt and
// .evx files, the log is opened and read forwards and backwards, whole and
// by record number, through the reader's calls, and an event is appended.
// Every record a read hands out must be a sound record of the number asked
// for, and an appended record must read back.
//
// Input: one byte of choices, two bytes (little-endian) of index length,
// the index bytes, then the log file's bytes.
//   bit 0  leave the index out
//   bit 1  read through views (ReadViews) rather than copies
//   bit 2  hold the log for the reads
//   bit 3  append an event after the reads
#include "platform/eventlog/EventLogFile.h"
#include "platform/eventlog/EventLogReader.h"
#include "platform/eventlog/EventRecordLayout.h"
#include "testing/FuzzCheck.h"
#include "testing/TempFolder.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

using tw::testsupport::FuzzCheck;

namespace {

using namespace tw::eventlog;

// Reads stop after this many, so that a long log does not slow every input.
constexpr int kMaxReads = 64;

void checkRecords(std::string_view bytes, std::uint32_t first, bool forwards)
{
    std::uint32_t number = first;
    while (!bytes.empty()) {
        const auto view = ParseRecord(bytes);
        FuzzCheck(view.isOk() && view->recordNumber == number);
        bytes.remove_prefix(view->length);
        number = forwards ? number + 1 : number - 1;
    }
}

// Sequential reads in one direction until the log ends or fails.
void readAll(EventLogReader& reader, bool forwards, bool views, std::uint32_t bufferSize)
{
    const std::uint32_t flags = kSequentialRead | (forwards ? kForwardsRead : kBackwardsRead);
    std::optional<std::uint32_t> expected;
    for (int read = 0; read < kMaxReads; ++read) {
        std::uint32_t needed = 0;
        std::string bytes;
        if (views) {
            RecordViews into;
            if (!reader.ReadViews(flags, 0, bufferSize, needed, into))
                return;
            FuzzCheck(!into.records.empty());
            for (const RecordView& view : into.records)
                bytes.append(view.bytes);
        } else {
            auto got = reader.Read(flags, 0, bufferSize, needed);
            if (!got)
                return;
            bytes = std::move(*got);
        }
        FuzzCheck(!bytes.empty() && bytes.size() <= std::max<std::size_t>(bufferSize, ParseRecord(bytes)->length));
        const std::uint32_t first = ParseRecord(bytes)->recordNumber;
        FuzzCheck(!expected || first == *expected);
        checkRecords(bytes, first, forwards);
        std::uint32_t last = first;
        for (std::string_view rest = bytes; !rest.empty(); rest.remove_prefix(ParseRecord(rest)->length))
            last = ParseRecord(rest)->recordNumber;
        expected = forwards ? last + 1 : last - 1;
    }
}

void readByNumber(const EventLogFile& log, const LogExtent& extent)
{
    const std::uint32_t count = std::min<std::uint32_t>(extent.count, kMaxReads);
    for (std::uint32_t k = 0; k < count; ++k) {
        const std::uint32_t number = extent.oldest + k;
        if (auto record = log.Record(number))
            checkRecords(*record, number, true);
    }
    FuzzCheck(!log.Record(extent.oldest + extent.count));
}

void append(const EventLogFile& log)
{
    NewEvent event;
    event.eventId = 4242;
    event.sourceName = "Fuzz";
    event.computerName = "HOST";
    event.strings = { "appended" };
    const auto number = log.Append(event, 1);
    if (!number)
        return;
    const auto record = log.Record(*number);
    FuzzCheck(record.isOk());
    const auto view = ParseRecord(*record);
    FuzzCheck(view.isOk() && view->recordNumber == *number && view->eventId == 4242);
    const auto extent = log.Extent();
    FuzzCheck(extent.isOk() && extent->count > 0 && extent->oldest + extent->count - 1 == *number);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 3)
        return 0;
    const std::uint8_t choices = data[0];
    const std::size_t indexLength = std::min<std::size_t>(data[1] | data[2] << 8, size - 3);
    const std::string index(reinterpret_cast<const char*>(data + 3), indexLength);
    const std::string file(reinterpret_cast<const char*>(data + 3 + indexLength), size - 3 - indexLength);

    tw::testsupport::TempFolder folder("tw-evtfuzz");
    folder.write("fuzz.evt", file);
    if ((choices & 1) == 0)
        folder.write("fuzz.evx", index);
    auto log = EventLogFile::OpenLog(folder.path(), "Fuzz", false);
    if (!log)
        return 0;
    const auto extent = log->Extent();
    if (extent) {
        readByNumber(*log, *extent);
        const bool views = (choices & 2) != 0;
        const std::uint32_t bufferSize = 64u << (choices >> 4);
        for (const bool forwards : { true, false }) {
            EventLogReader reader(*log);
            if ((choices & 4) != 0 && !reader.Hold())
                continue;
            readAll(reader, forwards, views, bufferSize);
        }
    }
    if ((choices & 8) != 0)
        append(*log);
    return 0;
}
