// libFuzzer target of the mappings file: arbitrary bytes are the file's
// lines as the server sends them (UTF-8, one line per "\n"). The mappings
// read must write a file that reads back to the same mappings.
#include "console/mappings/MappingsFile.h"
#include "testing/FuzzCheck.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>

using tw::testsupport::FuzzCheck;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QStringList lines
        = QString::fromUtf8(QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)))
              .split(u'\n');
    const QList<tw::definitions::MappingLine> mappings = tw::definitions::ReadMappingLines(lines);
    FuzzCheck(mappings.size() <= lines.size());
    FuzzCheck(tw::definitions::ReadMappingLines(tw::definitions::WriteMappingLines(mappings)) == mappings);
    for (const tw::definitions::MappingLine& mapping : mappings)
        (void)tw::definitions::IsSafeOwnerName(mapping.owner);
    return 0;
}
