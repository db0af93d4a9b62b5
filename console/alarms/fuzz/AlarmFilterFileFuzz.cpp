// libFuzzer target of the alarm and filter definitions' files: arbitrary
// bytes are the lines the server sends (one line per "\n"), read as the
// console loads each kind's file (checksum check included), then written
// and read again, which must give the same titles (each cut to its first
// line, as the writer stores only that, and named once).
#include "console/alarms/AlarmDefinitionList.h"
#include "console/alarms/FilterDefinitionList.h"

#include "console/definitions/IncludeFiles.h"
#include "console/definitions/tests/ServedFileServices.h"
#include "console/scripts/IncludeResolver.h"
#include "testing/FuzzCheck.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

using tw::testsupport::FuzzCheck;

namespace alarm_filter_file_fuzz {

// Loads the kind's file, writes it and reads the written lines back.
template <typename List, typename... Arguments>
void readAndRewrite(tw::definitions::CDefinitionServices& services, const Arguments&... arguments)
{
    List list(services, arguments...);
    QString error;
    FuzzCheck(list.Load(nullptr, error));
    QStringList written;
    list.SerializeAll(written);
    List again(services, arguments...);
    FuzzCheck(again.ParseLines(nullptr, written));
    FuzzCheck(tw::definitions::test::WrittenTitles(again) == tw::definitions::test::WrittenTitles(list));
}

} // namespace alarm_filter_file_fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    tw::definitions::test::ServedFileServices served(std::string_view(reinterpret_cast<const char*>(data), size));
    tw::definitions::CIncludeFiles files(served.Services());
    tw::scripts::CIncludeResolver resolver(files);
    alarm_filter_file_fuzz::readAndRewrite<tw::alarms::CAlarmDefinitionList>(served.Services(), resolver);
    alarm_filter_file_fuzz::readAndRewrite<tw::alarms::CFilterDefinitionList>(served.Services());
    return 0;
}
