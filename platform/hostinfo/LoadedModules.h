#pragma once
// The executable files mapped into this process: the program itself and
// every shared library the dynamic linker has loaded.

#include <string>
#include <vector>

namespace tw::hostinfo {

// Full paths, each once, sorted in byte order (capital letters before small
// ones). Objects without a file (the kernel's vDSO) are left out.
// Thread-safe.
std::vector<std::string> loadedModuleFiles();

// The report of those files: "DLLs and EXEs currently loaded", a line of 30
// "=", one line per file and an empty line; no lines for an empty list.
std::vector<std::string> loadedModuleReport(const std::vector<std::string>& files);

} // namespace tw::hostinfo
