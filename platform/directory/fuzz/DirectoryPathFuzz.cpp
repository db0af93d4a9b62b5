// libFuzzer target of directory paths as scripts and the directory's own
// answers give them: arbitrary text is read as a path; an object path must
// be written again, from its host and DN, to a path that reads back the same.
#include "platform/directory/DirectoryPath.h"
#include "testing/FuzzCheck.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

using tw::testsupport::FuzzCheck;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using tw::directory::DirectoryPath;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto path = tw::directory::ParsePath(text);
    if (!path || path->kind != DirectoryPath::Kind::Object)
        return 0;
    FuzzCheck(path->host.find('=') == std::string::npos);
    FuzzCheck(path->dn.size() <= text.size());
    const auto again = tw::directory::ParsePath(tw::directory::ObjectPath(path->host, path->dn));
    FuzzCheck(
        again && again->kind == DirectoryPath::Kind::Object && again->host == path->host && again->dn == path->dn);
    return 0;
}
