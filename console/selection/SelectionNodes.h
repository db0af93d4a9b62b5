#pragma once
// The words of the selection panes' trees. Every node carries a 32-bit data
// word: for a leaf its node kind in the high 16 bits and the definition's
// index in its list (a favourite's node number) in the low 16 bits; for the
// top folder of a mapped source the source number (mapping position + 1) in
// the high word; and special low words for the "Edit", "Help" and "Remove"
// nodes and the three kinds of folder. The category numbers are the trees'
// numbers in a pane, and the image positions the bitmaps of the pane's image
// list, whose list indexes are 2 x position (normal) and 2 x position + 1.
// Pure.

#include <QtGlobal>

#include <cstdint>

namespace tw::selection {

// The category trees, by number.
enum Category : int {
    kSessionsCategory = 0,
    kFiltersCategory = 5,
    kReportsCategory = 6,
    kTasksCategory = 7,
    kDisplaysCategory = 9,
    kAlarmsCategory = 10,
    kVirtualDesktopCategory = 13,
    kGettingStartedCategory = 16,
    kFavoritesCategory = 17,
    kCategoryCount = 18,
};

// The high word of a leaf.
enum NodeKind : quint16 {
    kSessionNode = 0,
    kSavedDisplayNode = 1,
    kBuiltInDisplayNode = 2,
    kCustomDisplayNode = 4,
    kFilterNode = 5,
    kReportNode = 6,
    kTaskNode = 7,
    kAlarmNode = 10,
    kTelnetClientNode = 13,
    kRemoteDesktopNode = 14,
    kDosCommandNode = 15,
    kGettingStartedNode = 16,
};

// Special low words.
inline constexpr quint16 kEditIndex = 0xFFFF;
inline constexpr quint16 kHelpIndex = 0xFFFB;
inline constexpr quint16 kRemoveIndex = 0xFFFA;
// Folders: own (and every folder below the top level), a mapped user's and
// a mapped library's top folder.
inline constexpr quint16 kOwnFolder = 0xFFFC;
inline constexpr quint16 kMappedUserFolder = 0xFFFD;
inline constexpr quint16 kMappedLibraryFolder = 0xFFFE;

// A source word's low 4 bits: whose definitions.
enum SourceType : int { kOwnSource = 0, kMappedUserSource = 1, kMappedLibrarySource = 2, kNotAFolder = 3 };

constexpr std::uint32_t NodeData(quint16 kind, quint16 index)
{
    return (std::uint32_t(kind) << 16) | index;
}
constexpr quint16 HighWord(std::uint32_t data)
{
    return quint16(data >> 16);
}
constexpr quint16 LowWord(std::uint32_t data)
{
    return quint16(data & 0xFFFF);
}
// 0 own folder, 1 mapped user, 2 mapped library, 3 any other node.
constexpr int FolderType(std::uint32_t data)
{
    switch (LowWord(data)) {
    case kOwnFolder:
        return kOwnSource;
    case kMappedUserFolder:
        return kMappedUserSource;
    case kMappedLibraryFolder:
        return kMappedLibrarySource;
    default:
        return kNotAFolder;
    }
}
constexpr bool IsFolder(std::uint32_t data)
{
    return FolderType(data) != kNotAFolder;
}

// Image positions the trees use.
enum ImagePosition : int {
    kSessionImage = 0,
    kSavedDisplayImage = 1,
    kAgentsImage = 4,
    kCustomDisplayImage = 5,
    kFilterImage = 6,
    kEventsImage = 8,
    kMachinesImage = 9,
    kTaskImage = 16,
    kAlarmImage = 19,
    kReportImage = 20,
    kFolderImage = 22,
    kOpenFolderImage = 23,
    kEditImage = 25,
    kMappedUserImage = 26,
    kTelnetClientImage = 30,
    kHelpImage = 31,
    kFileExplorerImage = 32,
    kSavedFolderImage = 33,
    kOpenSavedFolderImage = 34,
    kAgentConnectionsImage = 35,
    kPingImage = 36,
    kRegistryImage = 37,
    kRemoteDesktopImage = 38,
    kDosCommandImage = 39,
    kMarkedFolderImage = 40,
    kOpenMarkedFolderImage = 41,
    kFileSecurityImage = 42,
    kOwnFolderImage = 46,
    kOpenOwnFolderImage = 47,
    kLibraryFolderImage = 48,
    kOpenLibraryFolderImage = 49,
    kHideImage = 51,
    kGettingStartedImage = 52,
    kHandbookImage = 53,
    kRemoveAlarmImage = 54,
    kRemoveFilterImage = 55,
    kMoreDisplaysImage = 56,
};

constexpr int ListIndex(int position)
{
    return 2 * position;
}

} // namespace tw::selection
