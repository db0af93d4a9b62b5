#pragma once
// The script templates that new custom displays and new menu options start
// with: a comment block in each platform's script language, a framed title
// line and the sentences that say where the script runs. Pure functions;
// each call builds fresh lines.

#include <QStringList>

#include <array>

namespace tw::customdisplay {

// The six agent platforms, in the order the script preparation takes their
// scripts and seals.
enum Platform { PlatformNT, PlatformUNIX, PlatformVMS, PlatformAS400, PlatformMVS, PlatformTandem, PlatformCount };

// The fifteen line arrays of a display, in CCusDspDef's declaration order.
enum DisplayScript {
    CommonAS400,
    CommonMVS,
    CommonNT,
    CommonTandem,
    CommonUNIX,
    CommonVMS,
    MainAS400,
    MainMVS,
    MainNT,
    PostScript,
    PreScript,
    StartupScript,
    MainTandem,
    MainUNIX,
    MainVMS,
    DisplayScriptCount
};

// The twenty line arrays of a menu option besides its access lines.
enum MenuScript {
    MenuHelp,
    MenuControls,
    MenuFields,
    MenuInitPost,
    MenuInitPre,
    MenuInitAS400,
    MenuInitMVS,
    MenuInitNT,
    MenuInitTandem,
    MenuInitUNIX,
    MenuInitVMS,
    MenuPost,
    MenuPre,
    MenuNT,
    MenuAS400,
    MenuMVS,
    MenuTandem,
    MenuUNIX,
    MenuVMS,
    MenuScriptCount
};

// The order in which a display's scripts are prepared and scanned (include
// expansion, references), and the same for a menu option's help text and
// eighteen scripts.
inline constexpr DisplayScript kDisplayScriptOrder[] = { PreScript, PostScript, MainNT, MainUNIX, MainVMS, MainAS400,
    MainMVS, MainTandem, CommonNT, CommonUNIX, CommonVMS, CommonAS400, CommonMVS, CommonTandem, StartupScript };
inline constexpr MenuScript kMenuScriptOrder[]
    = { MenuHelp, MenuFields, MenuNT, MenuPost, MenuPre, MenuUNIX, MenuVMS, MenuAS400, MenuMVS, MenuTandem, MenuInitNT,
          MenuInitPost, MenuInitPre, MenuInitUNIX, MenuInitVMS, MenuInitAS400, MenuInitMVS, MenuInitTandem };

std::array<QStringList, DisplayScriptCount> DisplayTemplates();
// Every element but MenuInitPre (empty) holds its template.
std::array<QStringList, MenuScriptCount> MenuTemplates();

} // namespace tw::customdisplay
