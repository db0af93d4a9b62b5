// libFuzzer target of the version-record reader: arbitrary bytes are
// written as a program file and read as the version report reads another
// program's record, through its ELF section headers and notes. A record
// that is found must come from a note that lies inside the file, and its
// texts from the descriptor's bytes.
#include "console/core/VersionRecord.h"
#include "testing/FuzzCheck.h"
#include "testing/TempFolder.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <string>

using tw::testsupport::FuzzCheck;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    tw::testsupport::TempFolder folder("tw-versionfuzz");
    folder.write("program", std::string(reinterpret_cast<const char*>(data), size));
    const auto values = tw::ReadVersionRecord(QString::fromStdString(folder.file("program")));
    if (!values)
        return 0;
    qsizetype texts = 0;
    for (auto it = values->begin(); it != values->end(); ++it) {
        FuzzCheck(!it.key().isEmpty());
        texts += it.key().toUtf8().size() + it.value().toUtf8().size() + 2;
    }
    FuzzCheck(std::size_t(texts) <= size);
    return 0;
}
