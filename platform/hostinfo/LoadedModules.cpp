/*
 * Lists the files loaded into the process by asking the dynamic linker, with the program's own
 * path taken from /proc, and formats such a list as a report.
 */
#include "platform/hostinfo/LoadedModules.h"

#include <algorithm>
#include <filesystem>
#include <link.h>

namespace tw::hostinfo {
namespace {

int collect(dl_phdr_info* info, size_t, void* files)
{
    const char* name = info->dlpi_name;
    // The dynamic linker names the program itself "", and the vDSO without a path.
    if (name && name[0] == '/')
        static_cast<std::vector<std::string>*>(files)->emplace_back(name);
    // Any other value would stop the walk at this object.
    return 0;
}

} // namespace

std::vector<std::string> loadedModuleFiles()
{
    std::vector<std::string> files;
    std::error_code error;
    // With the error code a failed read does not throw; the program is then left out.
    const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error)
        files.push_back(program.string());
    ::dl_iterate_phdr(collect, &files);
    // unique drops only neighbouring duplicates, so the sort must come first.
    std::sort(files.begin(), files.end());
    files.erase(std::unique(files.begin(), files.end()), files.end());
    return files;
}

std::vector<std::string> loadedModuleReport(const std::vector<std::string>& files)
{
    if (files.empty())
        return {};
    std::vector<std::string> lines { "DLLs and EXEs currently loaded", std::string(30, '=') };
    lines.insert(lines.end(), files.begin(), files.end());
    lines.emplace_back();
    return lines;
}

} // namespace tw::hostinfo
