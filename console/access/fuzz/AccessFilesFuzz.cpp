// libFuzzer target of the account, profile and token files: arbitrary bytes
// are the lines the server sends (one line per "\n"), read as the console
// loads each kind's file (checksum checks included), written, and the
// written file sent and read again, which must write the same lines.
#include "console/access/AccessProfiles.h"
#include "console/access/AccountTokens.h"
#include "console/access/UserAccounts.h"

#include "console/connections/WireTexts.h"
#include "console/definitions/tests/ServedFileServices.h"
#include "testing/FuzzCheck.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

using tw::testsupport::FuzzCheck;

namespace access_files_fuzz {

// The kind's file as the list loaded from `bytes` writes it.
template <typename List, typename... Arguments>
QStringList loadAndWrite(std::string_view bytes, const Arguments&... arguments)
{
    tw::definitions::test::ServedFileServices served(bytes);
    List list(served.Services(), arguments...);
    QString error;
    FuzzCheck(list.Load(nullptr, error));
    QStringList written;
    list.SerializeAll(written);
    return written;
}

template <typename List, typename... Arguments>
void readAndRewrite(std::string_view bytes, const Arguments&... arguments)
{
    const QStringList written = loadAndWrite<List>(bytes, arguments...);
    std::string file;
    for (const std::string& line : tw::connections::ToWireTexts(written))
        file += line + '\n';
    FuzzCheck(loadAndWrite<List>(file, arguments...) == written);
}

} // namespace access_files_fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    access_files_fuzz::readAndRewrite<tw::access::CUserAccounts>(bytes);
    access_files_fuzz::readAndRewrite<tw::access::CAccessProfiles>(bytes);
    access_files_fuzz::readAndRewrite<tw::access::CAccessProfiles>(bytes, tw::definitions::kMasterProfiles);
    access_files_fuzz::readAndRewrite<tw::access::CAccountTokens>(bytes);
    return 0;
}
