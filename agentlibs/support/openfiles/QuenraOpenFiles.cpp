#include "agentlibs/support/openfiles/QuenraOpenFiles.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <string_view>

#include "agentlibs/common/ExportText.h"
#include "agentlibs/common/MemoryFailure.h"

namespace {

namespace fs = std::filesystem;

bool isProcess(const fs::directory_entry& entry)
{
    const std::string name = entry.path().filename().string();
    return !name.empty() && name.find_first_not_of("0123456789") == std::string::npos;
}

// `text` with its tabs and line ends written as the kernel writes a line
// end in /proc/<pid>/maps ("\011", "\012"): the fields of a line and the
// lines stay apart whatever a name or path holds.
std::string escaped(std::string_view text)
{
    std::string field;
    field.reserve(text.size());
    for (const char each : text) {
        if (each == '\t')
            field += "\\011";
        else if (each == '\n')
            field += "\\012";
        else
            field += each;
    }
    return field;
}

// The name in comm, which the kernel ends with a line end but does not
// escape: a name may hold a tab or a line end of its own.
std::string processName(const fs::path& process)
{
    std::ifstream comm(process / "comm");
    std::string name((std::istreambuf_iterator<char>(comm)), std::istreambuf_iterator<char>());
    if (name.ends_with('\n'))
        name.pop_back();
    return escaped(name);
}

// Calls `add(pid, process)` for each process; false when /proc cannot be
// read to its end.
template <typename Add> bool eachProcess(Add add)
{
    std::error_code error;
    for (fs::directory_iterator entry("/proc", error), last; !error && entry != last; entry.increment(error))
        if (isProcess(*entry))
            add(entry->path(), entry->path().filename().string() + "\t" + processName(entry->path()) + "\t");
    return !error;
}

// What `list(lines)` lists, as the exports answer: 1 and the text, or 0 and
// no text where /proc cannot be read or memory runs out, so a listing cut
// short never passes for the whole one.
template <typename List> int answer(char** text, List list) noexcept
{
    if (text != nullptr)
        *text = nullptr;
    return tw::agentlibs::CatchMemoryFailure(
        [&] {
            std::string lines;
            if (!list(lines))
                return 0;
            if (text == nullptr)
                return 1;
            *text = tw::agentlibs::AllocateText(lines);
            return *text != nullptr ? 1 : 0;
        },
        [] { return 0; });
}

} // namespace

extern "C" {

int AllOpenFiles(char** text)
{
    return answer(text, [](std::string& lines) {
        return eachProcess([&](const fs::path& process, const std::string& prefix) {
            // A process that ends under the listing keeps the files read
            // before.
            std::error_code error;
            for (fs::directory_iterator descriptor(process / "fd", error), last; !error && descriptor != last;
                 descriptor.increment(error)) {
                std::error_code unreadable;
                const fs::path target = fs::read_symlink(descriptor->path(), unreadable);
                // socket:[..], pipe:[..] and anon_inode:.. are no files.
                if (!unreadable && target.is_absolute())
                    lines += prefix + escaped(target.native()) + "\n";
            }
        });
    });
}

int AllOpenModules(char** text)
{
    return answer(text, [](std::string& lines) {
        return eachProcess([&](const fs::path& process, const std::string& prefix) {
            std::ifstream maps(process / "maps");
            std::set<std::string> modules;
            for (std::string line; std::getline(maps, line);) {
                // The kernel has written a line end of the path as "\012"
                // already, a tab as it is.
                const std::size_t path = line.find('/');
                if (path != std::string::npos && modules.insert(line.substr(path)).second)
                    lines += prefix + escaped(std::string_view(line).substr(path)) + "\n";
            }
        });
    });
}

int AllOpenWindows(char** text)
{
    return answer(text, [](const std::string&) { return true; });
}

void FreeOpenFilesString(char* text)
{
    std::free(text);
}

} // extern "C"
