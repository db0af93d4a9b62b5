#pragma once
// KindInfo: what a definition kind's store answers without looking at its
// entries. Each store names its kind's row (a constexpr KindInfo beside the
// store) when it is built; the list base (DefinitionList.h) takes the
// kind's file, area, contents title and the nine answers' defaults from it.
//
//   kind          the definition kind (DefinitionFiles.h), whose file the store reads
//   contents      the kind's title: the header's contents line, log entries
//   area          where its file lives: the user's area, the system-wide
//                 area, or either (the store is told which: SetArea)
//   endMarker     the line that closes each entry ("@", "@C@"); null for
//                 kinds whose files are not blocks of field lines
//   titles        how TitleExists compares titles: exactly, without regard
//                 to case, or never (the kinds that always answer false)
//   folders       how GetFolders lists folders: in store order, or sorted
//                 (case sensitive) without repeats
//   productHeader the file carries the "#{{PRODUCT:" line
//   checksum      the file ends with the checksum block
//   preSize       lines a serialization reserves before it starts
//   editorName    the editor in "No <name> editor is available."; null for
//                 kinds that have no editor

#include <QString>

#include <cstdint>

namespace tw::definitions {

enum class KindArea { User, System, Both };
enum class TitleMatch { Exact, NoCase, Never };
enum class FolderOrder { Store, SortedUnique };

struct KindInfo {
    std::uint32_t kind;
    const char* contents;
    KindArea area;
    const char* endMarker;
    TitleMatch titles;
    FolderOrder folders;
    bool productHeader;
    bool checksum;
    qsizetype preSize;
    const char* editorName;
};

// True when the two titles name the same entry under the kind's comparison.
inline bool SameTitle(const KindInfo& info, const QString& a, const QString& b)
{
    if (info.titles == TitleMatch::Never)
        return false;
    return a.compare(b, info.titles == TitleMatch::NoCase ? Qt::CaseInsensitive : Qt::CaseSensitive) == 0;
}

} // namespace tw::definitions
