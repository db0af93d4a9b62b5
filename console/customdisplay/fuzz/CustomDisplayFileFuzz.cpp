// libFuzzer target of the "Custom Displays" file: arbitrary bytes are the
// lines the server sends for the file (one line per "\n"), read as the
// console reads the file through its line buffer (checksum check included),
// every display then parsed whole and written again. The written file must
// read back to the same titles (each cut to its first line, as the writer
// stores only that, and named once); the message boxes the displays' startup
// scripts ask for are read too.
#include "console/customdisplay/CusDspList.h"
#include "console/customdisplay/ScriptMessageBoxes.h"

#include "console/definitions/IncludeFiles.h"
#include "console/definitions/tests/ServedFileServices.h"
#include "console/scripts/IncludeResolver.h"
#include "testing/FuzzCheck.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

using tw::testsupport::FuzzCheck;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    tw::definitions::test::ServedFileServices served(std::string_view(reinterpret_cast<const char*>(data), size));
    tw::definitions::CIncludeFiles files(served.Services());
    tw::scripts::CIncludeResolver resolver(files);
    tw::customdisplay::CCusDspList list(served.Services(), resolver);
    QString error;
    FuzzCheck(list.LoadBuffered(nullptr, error));
    list.ResetEntries();
    for (int i = 0; i < list.GetCount(); ++i)
        (void)tw::customdisplay::ReadScriptMessageBoxes(list.GetAt(i).GetStartupScript());

    QStringList written;
    list.SerializeAll(written);
    tw::customdisplay::CCusDspList again(served.Services(), resolver);
    FuzzCheck(again.ParseLines(nullptr, written));
    again.ResetEntries();
    FuzzCheck(tw::definitions::test::WrittenTitles(again) == tw::definitions::test::WrittenTitles(list));
    return 0;
}
