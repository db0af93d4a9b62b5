#include "agentlibs/support/openfiles/QuenraOpenFiles.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "agentlibs/common/ExportText.h"

namespace {

namespace fs = std::filesystem;

bool isProcess(const fs::directory_entry& entry)
{
    const std::string name = entry.path().filename().string();
    return !name.empty() && name.find_first_not_of("0123456789") == std::string::npos;
}

std::string processName(const fs::path& process)
{
    std::ifstream comm(process / "comm");
    std::string name;
    std::getline(comm, name);
    return name;
}

// Calls `add(pid, process)` for each process; false when /proc cannot be read.
template <typename Add> bool eachProcess(Add add)
{
    std::error_code error;
    fs::directory_iterator processes("/proc", error);
    if (error)
        return false;
    for (const auto& entry : processes)
        if (isProcess(entry))
            add(entry.path(), entry.path().filename().string() + "\t" + processName(entry.path()) + "\t");
    return true;
}

int answer(bool read, const std::string& lines, char** text)
{
    if (text != nullptr)
        *text = read ? tw::agentlibs::AllocateText(lines) : nullptr;
    return read ? 1 : 0;
}

} // namespace

extern "C" {

int AllOpenFiles(char** text)
{
    std::string lines;
    const bool read = eachProcess([&](const fs::path& process, const std::string& prefix) {
        std::error_code error;
        for (const auto& descriptor : fs::directory_iterator(process / "fd", error)) {
            std::error_code unreadable;
            const fs::path target = fs::read_symlink(descriptor.path(), unreadable);
            // socket:[..], pipe:[..] and anon_inode:.. are no files.
            if (!unreadable && target.is_absolute())
                lines += prefix + target.string() + "\n";
        }
    });
    return answer(read, lines, text);
}

int AllOpenModules(char** text)
{
    std::string lines;
    const bool read = eachProcess([&](const fs::path& process, const std::string& prefix) {
        std::ifstream maps(process / "maps");
        std::set<std::string> modules;
        for (std::string line; std::getline(maps, line);) {
            const std::size_t path = line.find('/');
            if (path != std::string::npos && modules.insert(line.substr(path)).second)
                lines += prefix + line.substr(path) + "\n";
        }
    });
    return answer(read, lines, text);
}

int AllOpenWindows(char** text)
{
    return answer(true, std::string(), text);
}

void FreeOpenFilesString(char* text)
{
    std::free(text);
}

} // extern "C"
