/*
 * Answers a script's path questions from the host's own facts: stat for existence, the
 * environment, the process's folder, the /proc link of the program and the ODBC library's per-user
 * folder. The functions share no state. Those that can fail leave an empty text rather than a
 * partial path.
 */
#include "agentmodule/src/files/Paths.h"

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>
#include <filesystem>
#include <system_error>

#include "agentmodule/src/core/ErrorText.h"
#include "agentmodule/src/core/PathText.h"
#include "agentmodule/src/registry/EnvironmentText.h"
#include "common/text/StringUtilities.h"
#include "libs/odbc/include/quenra_odbc/QuenraOdbc.h"
#include "platform/winerror/LastErrorCode.h"
#include "platform/winerror/WinErrorCodes.h"

namespace tw::quenra::files {

bool GetShortPathName(const std::string& in, std::string& out, std::string& error)
{
    struct stat facts { };
    const bool named = !in.empty() && IsPathText(in);
    if (named && ::stat(in.c_str(), &facts) == 0) {
        out = in;
        return true;
    }
    // An empty input keeps code 2. Otherwise errno still holds stat's failure here, so the code is
    // taken before any later call can change it.
    std::uint32_t code = 2U;
    if (!in.empty())
        code = named ? winerror::ErrorFromErrno(errno) : winerror::ERROR_INVALID_NAME;
    out.clear();
    error = FormatErrorText(code, "::GetShortPathName()").text;
    return false;
}

int ExpandEnvironmentStrings(const std::string& input, std::string& output)
{
    constexpr std::size_t kBuffer = 4096;
    output = registry::ExpandEnvironmentText(input);
    // Counted before the cut, so a result above 4096 tells the caller that text was lost: 5,000
    // bytes return 5001.
    const int needed = static_cast<int>(output.size() + 1);
    if (output.size() >= kBuffer)
        output.resize(tw::text::cutUtf8(output, kBuffer - 1).size());
    return needed;
}

std::string CurrentDirectory()
{
    std::error_code failure;
    const std::filesystem::path folder = std::filesystem::current_path(failure);
    return failure ? std::string() : folder.string();
}

std::string GetExecutableDirectory()
{
    std::error_code failure;
    const std::string program = std::filesystem::read_symlink("/proc/self/exe", failure).string();
    const std::size_t slash = program.find_last_of('/');
    // A program directly under "/" has its slash at 0 and so yields an empty text, the same as a
    // failure.
    return failure || slash == std::string::npos ? std::string() : program.substr(0, slash);
}

bool GetApplicationPath(const std::string& company, const std::string& product, std::string& path)
{
    std::array<char, 1024> buffer {};
    const bool done = IsPathText(company) && IsPathText(product)
        && ODBCGetPersonalFolder(company.c_str(), product.c_str(), buffer.data()) != 0;
    path = done ? std::string(buffer.data()) : std::string();
    return done;
}

} // namespace tw::quenra::files
