/*
 * Collects the names that describe this system and composes the operating system text.
 * SystemFacts::local combines uname, the account database, an os-release file and
 * localProcessorFacts. distributionName and operatingSystemText work on text passed in, so they
 * give the same answer on any machine.
 */
#include "platform/hostinfo/SystemFacts.h"

#include <fstream>
#include <map>
#include <pwd.h>
#include <sstream>
#include <sys/utsname.h>
#include <unistd.h>

namespace tw::hostinfo {
namespace {

std::string unquoted(std::string_view value)
{
    // Two characters at least, so that a lone quote is not taken as both opening and closing.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        // The character after a backslash is kept as it stands, so \" becomes a quote; a backslash
        // at the very end has nothing to escape and stays.
        if (value[i] == '\\' && i + 1 < value.size())
            ++i;
        out += value[i];
    }
    return out;
}

std::string readOsRelease()
{
    // The first file that opens is used, so /etc takes precedence. With neither, the text is empty
    // and the distribution reads "Linux".
    for (const char* path : { "/etc/os-release", "/usr/lib/os-release" }) {
        std::ifstream file(path);
        if (!file)
            continue;
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }
    return {};
}

std::string processUserName()
{
    passwd entry {};
    passwd* found = nullptr;
    char buffer[4096];
    // getpwuid_r also returns 0 when the user has no entry, leaving found null. Then, or on an
    // error such as a too small buffer, the numeric user id serves as the name. pw_name points
    // into the local buffer, so it is returned as a string copy.
    if (::getpwuid_r(::geteuid(), &entry, buffer, sizeof buffer, &found) == 0 && found && found->pw_name)
        return found->pw_name;
    return std::to_string(::geteuid());
}

} // namespace

std::string distributionName(std::string_view osRelease)
{
    std::map<std::string, std::string, std::less<>> fields;
    std::istringstream lines { std::string(osRelease) };
    for (std::string line; std::getline(lines, line);) {
        const std::size_t equals = line.find('=');
        // The split is at the first equals sign, so a value may contain more of them. A repeated
        // key overwrites the earlier value.
        if (equals != std::string::npos && !line.empty() && line[0] != '#')
            fields[line.substr(0, equals)] = unquoted(std::string_view(line).substr(equals + 1));
    }
    if (auto pretty = fields.find("PRETTY_NAME"); pretty != fields.end() && !pretty->second.empty())
        return pretty->second;
    if (auto name = fields.find("NAME"); name != fields.end() && !name->second.empty()) {
        auto version = fields.find("VERSION");
        // VERSION is joined on just here, because PRETTY_NAME is returned as it is: NAME "Alpine
        // Linux" and VERSION "3.19" give "Alpine Linux 3.19".
        return version == fields.end() || version->second.empty() ? name->second : name->second + " " + version->second;
    }
    return "Linux";
}

std::string operatingSystemText(std::string_view osRelease, std::string_view kernelName, std::string_view kernelRelease)
{
    return distributionName(osRelease) + " (" + std::string(kernelName) + " " + std::string(kernelRelease) + ")";
}

SystemFacts SystemFacts::local()
{
    utsname names {};
    ::uname(&names);
    SystemFacts facts;
    facts.computerName = names.nodename;
    facts.userName = processUserName();
    facts.operatingSystem = operatingSystemText(readOsRelease(), names.sysname, names.release);
    facts.processor = localProcessorFacts();
    return facts;
}

} // namespace tw::hostinfo
