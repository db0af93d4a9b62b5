/*
 * Holds the fixed table of program settings: for each one its key, its type and its built-in
 * value. A PrefId is the index of its row, so the table and the enumeration must list the settings
 * in the same order, and the static_asserts test this at five points during the build. Other code
 * reaches the rows through PrefRows as a whole or through PrefRowOf one at a time. PrefsStorage
 * builds the store name and the file label from the key, and takes the type to choose between text
 * and integer handling.
 */
#include "console/settings/PrefsTable.h"

#include <array>
#include <string_view>

namespace tw::settings {
namespace {

// The key is part of the stored format: "Logfile Show" becomes "Preferences Logfile Show" in the
// store and "Logfile Show ... " in the defaults file. If a key changes, even by one dot or space,
// values saved under the old spelling are no longer found. An Integer row uses the third column
// and leaves the fourth null; a Text row uses the fourth and leaves the third at 0. A new row goes
// at the position of its enumerator, and kPrefCount must count it. An export writes its lines in
// this order.
constexpr std::array<PrefRow, kPrefCount> kRows { {
    { u"Agents Keep Groups", PrefType::Integer, 0, nullptr },
    { u"Alarms SMTP Address", PrefType::Text, 0, u"" },
    { u"Alarms SMTP Username", PrefType::Text, 0, u"" },
    { u"Alarms SMTP Password", PrefType::Text, 0, u"" },
    { u"Alarms SMTP Authenticate", PrefType::Integer, 0, nullptr },
    { u"Alarms Sender Address", PrefType::Text, 0, u"" },
    { u"Alarms Show", PrefType::Integer, 1, nullptr },
    { u"Background Display", PrefType::Integer, 4, nullptr },
    { u"Background Interval", PrefType::Integer, 300, nullptr },
    { u"Background Cycle", PrefType::Integer, 0, nullptr },
    { u"Background Random", PrefType::Integer, 0, nullptr },
    { u"Background Super", PrefType::Integer, 0, nullptr },
    { u"Background Bitmap", PrefType::Text, 0, u"" },
    { u"Chooser Animate", PrefType::Integer, 0, nullptr },
    { u"Chooser Default Colours", PrefType::Integer, 1, nullptr },
    { u"Chooser Smooth Scroll", PrefType::Integer, 0, nullptr },
    { u"Chooser Background", PrefType::Integer, 0x3C00, nullptr },
    { u"Chooser Foreground", PrefType::Integer, 0xFFFFFF, nullptr },
    { u"Clock Display", PrefType::Integer, 0, nullptr },
    { u"Clock LED", PrefType::Integer, 1, nullptr },
    { u"Clock Position", PrefType::Integer, 8, nullptr },
    { u"Comms Compression", PrefType::Integer, 1, nullptr },
    { u"Comms Encryption", PrefType::Integer, 3, nullptr },
    { u"Comms Rx Msgs To Logfile", PrefType::Integer, 0, nullptr },
    { u"Comms Tx Msgs To Logfile", PrefType::Integer, 0, nullptr },
    { u"Comms Recv Timeout", PrefType::Integer, 1000, nullptr },
    { u"Comms Send Timeout", PrefType::Integer, 500, nullptr },
    { u"Config Has Buttons", PrefType::Integer, 1, nullptr },
    { u"Config Has Lines", PrefType::Integer, 0, nullptr },
    { u"Config Lines At Root", PrefType::Integer, 1, nullptr },
    { u"Enable SMS", PrefType::Integer, 0, nullptr },
    { u"File Load Status To Logfile", PrefType::Integer, 0, nullptr },
    { u"File Save Status To Logfile", PrefType::Integer, 0, nullptr },
    { u"GSM Port", PrefType::Text, 0, u"" },
    { u"List Display Custom", PrefType::Integer, 1, nullptr },
    { u"List Display CustomAltBars", PrefType::Integer, 1, nullptr },
    { u"List Display CustomFillBack", PrefType::Integer, 1, nullptr },
    { u"List Display CustomGridLines", PrefType::Integer, 0, nullptr },
    { u"List Display CustomGeometry", PrefType::Integer, 1, nullptr },
    { u"List Display CustomExtraHeight", PrefType::Integer, 4, nullptr },
    { u"List Display CustomRowsPerBar", PrefType::Integer, 2, nullptr },
    { u"List Display CustomBack", PrefType::Integer, 0xF0C0C0, nullptr },
    { u"List Display CustomGrid", PrefType::Integer, 0, nullptr },
    { u"List Display CustomText", PrefType::Integer, 0, nullptr },
    { u"Logfile Archive", PrefType::Integer, 0, nullptr },
    { u"Logfile Has Buttons", PrefType::Integer, 1, nullptr },
    { u"Logfile Has Lines", PrefType::Integer, 1, nullptr },
    { u"Logfile Lines At Root", PrefType::Integer, 1, nullptr },
    { u"Logfile Prefix", PrefType::Integer, 1, nullptr },
    { u"Logfile Show", PrefType::Integer, 0, nullptr },
    { u"Logfile Max Entries", PrefType::Integer, 50, nullptr },
    { u"Marquee Default Colours", PrefType::Integer, 1, nullptr },
    { u"Marquee Background", PrefType::Integer, 0, nullptr },
    { u"Marquee Foreground", PrefType::Integer, 0, nullptr },
    { u"Marquee Interval", PrefType::Integer, 10, nullptr },
    { u"ODBC Archive", PrefType::Text, 0, u"Tarnwell Archive" },
    { u"ODBC Playback", PrefType::Text, 0, u"Tarnwell Playback" },
    { u"ODBC SecurityLogs", PrefType::Text, 0, u"Tarnwell Security" },
    { u"Perl Flags", PrefType::Text, 0, u"" },
    { u"Screen saver disable", PrefType::Integer, 0, nullptr },
    { u"Selection Window Panes", PrefType::Integer, 0xFFFEFFFF, nullptr },
    { u"Single Expand", PrefType::Integer, 0, nullptr },
    { u"Startup Adv Sec Explorer", PrefType::Integer, 1, nullptr },
    { u"Startup Clock", PrefType::Integer, 0, nullptr },
    { u"Startup Connex", PrefType::Integer, 0, nullptr },
    { u"Startup Cycler", PrefType::Integer, 0, nullptr },
    { u"Startup Events", PrefType::Integer, 1, nullptr },
    { u"Startup Explorer", PrefType::Integer, 1, nullptr },
    { u"Startup Local", PrefType::Integer, 1, nullptr },
    { u"Startup Machines", PrefType::Integer, 1, nullptr },
    { u"Startup Marquee", PrefType::Integer, 0, nullptr },
    { u"Startup Ping", PrefType::Integer, 1, nullptr },
    { u"Startup RegEx", PrefType::Integer, 0, nullptr },
    { u"Startup ShowAuthSvr", PrefType::Integer, 0, nullptr },
    { u"Startup Welcome Screen", PrefType::Integer, 1, nullptr },
    { u"Splash Fade", PrefType::Integer, 0, nullptr },
    { u"Text Editor", PrefType::Text, 0, u"" },
    { u"Preview Session", PrefType::Integer, 0, nullptr },
    { u"Web Enable Publishing", PrefType::Integer, 0, nullptr },
    { u"Web Publish Alarms", PrefType::Integer, 0, nullptr },
    { u"Web Publish Displays", PrefType::Integer, 0, nullptr },
    { u"Web Publish Filename", PrefType::Text, 0, u"" },
    { u"Skin m_bSkinsApplyColours ...................:", PrefType::Integer, 1, nullptr },
    { u"Skin m_bSkinsApplyFrames ....................:", PrefType::Integer, 1, nullptr },
    { u"Skin m_bSkinsApplyMetrics ...................:", PrefType::Integer, 1, nullptr },
    { u"Skin m_bSkinsEnable .........................:", PrefType::Integer, 0, nullptr },
    { u"Skin m_strSkinColourScheme ..................:", PrefType::Text, 0, u"NormalColor" },
    { u"Skin m_strSkinFontSize ......................:", PrefType::Text, 0, u"NormalSize" },
    { u"Skin m_strSkinIniFileName ...................:", PrefType::Text, 0, u"" },
    { u"Skin m_strSkinName ..........................:", PrefType::Text, 0, u"Windows XP Royale Style" },
    { u"Skin m_strSkinResourcePath ..................:", PrefType::Text, 0, u"" },
    { u"Theme m_bThemeBoldSelected ..................:", PrefType::Integer, 1, nullptr },
    { u"Theme m_bThemeFullScreen ....................:", PrefType::Integer, 0, nullptr },
    { u"Theme m_bThemeOneNoteColours ................:", PrefType::Integer, 0, nullptr },
    { u"Theme m_bThemeShowIcons .....................:", PrefType::Integer, 0, nullptr },
    { u"Theme m_bThemeStaticFrame ...................:", PrefType::Integer, 0, nullptr },
    { u"Theme m_bThemeSystemColours .................:", PrefType::Integer, 0, nullptr },
    { u"Theme m_bThemeTransparent ...................:", PrefType::Integer, 0, nullptr },
    { u"Theme m_dwThemeAppearance ...................:", PrefType::Integer, 7, nullptr },
    { u"Theme m_dwThemeClientFrame ..................:", PrefType::Integer, 1, nullptr },
    { u"Theme m_dwThemeColour .......................:", PrefType::Integer, 4, nullptr },
    { u"Theme m_dwThemeLayout .......................:", PrefType::Integer, 1, nullptr },
    { u"Theme m_dwThemePosition .....................:", PrefType::Integer, 0, nullptr },
    { u"Theme m_nThemeMain ..........................:", PrefType::Integer, 3, nullptr },
    { u"Theme m_nThemeSplitter ......................:", PrefType::Integer, 520, nullptr },
    { u"Theme m_nThemeSystem ........................:", PrefType::Integer, 7, nullptr },
    { u"Display Tools Alarms", PrefType::Integer, 1, nullptr },
    { u"Display Tools Layouts", PrefType::Integer, 1, nullptr },
    { u"Display Tools Filters", PrefType::Integer, 1, nullptr },
    { u"Display Tools Details", PrefType::Integer, 1, nullptr },
    { u"Display Tools Refresh", PrefType::Integer, 1, nullptr },
} };

// The enumeration and the table keep one order.
static_assert(std::u16string_view(kRows[kAgentsKeepGroups].key) == u"Agents Keep Groups");
// A row added or left out above this one, without the same change to the enumeration, moves "Text
// Editor" away from its index and stops the build here.
static_assert(std::u16string_view(kRows[kTextEditor].key) == u"Text Editor");
// The dots and the colon belong to the key and are compared too, so this check also pins the exact
// spelling from which the store name is built.
static_assert(std::u16string_view(kRows[kSkinName].key) == u"Skin m_strSkinName ..........................:");
// Anchors the end of the Theme rows. When this check fails and the one before it holds, the
// mismatch lies in the rows between the two.
static_assert(std::u16string_view(kRows[kThemeSystem].key) == u"Theme m_nThemeSystem ........................:");
// Anchors the last row listed. If a row is dropped but its enumerator stays, the rows behind it
// move up and std::array fills the end with an empty row whose key is null, so this check does not
// compile either. One row too many is already an error in the initializer.
static_assert(std::u16string_view(kRows[kDisplayToolsRefresh].key) == u"Display Tools Refresh");

} // namespace

// The extent kPrefCount is part of the span's type, so callers know the number of rows at compile
// time. The span copies nothing: it refers to kRows, which is constant and has static storage, so
// the span and the references taken from it stay valid as long as the program runs.
std::span<const PrefRow, kPrefCount> PrefRows()
{
    return kRows;
}

// Gives a reference into kRows, not a copy. The id must lie between 0 and kPrefCount - 1, because
// the index operator of std::array does not check it; PrefsStorage::walkTable keeps to this by
// converting loop counters below kPrefCount.
const PrefRow& PrefRowOf(PrefId id)
{
    // The row is found by index alone, with no look at the key. If table and enumeration got out
    // of step, a setting would silently take the key, type and built-in value of another, which is
    // why the order is checked above.
    return kRows[std::size_t(id)];
}

} // namespace tw::settings
