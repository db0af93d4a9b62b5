#pragma once
// The table of the program settings: every named value of CPrefs in the
// order in which they are loaded, saved and written to the defaults file,
// with its key, its type and its built-in value.
//
// Keys are the names of the values, stored as "Preferences <key>" and
// written to the defaults file as "<key> ... <value>". Integers are 32-bit
// and written unsigned; colours are 0x00BBGGRR. The built-in values of the
// two system-colour rows and of the six background rows are not in the
// table: CPrefs gives them.

#include <cstdint>
#include <span>

namespace tw::settings {

enum PrefId : int {
    kAgentsKeepGroups,
    kAlarmsSmtpAddress,
    kAlarmsSmtpUsername,
    kAlarmsSmtpPassword,
    kAlarmsSmtpAuthenticate,
    kAlarmsSenderAddress,
    kAlarmsShow,
    kBackgroundDisplay,
    kBackgroundInterval,
    kBackgroundCycle,
    kBackgroundRandom,
    kBackgroundSuper,
    kBackgroundBitmap,
    kChooserAnimate,
    kChooserDefaultColours,
    kChooserSmoothScroll,
    kChooserBackground,
    kChooserForeground,
    kClockDisplay,
    kClockLed,
    kClockPosition,
    kCommsCompression,
    kCommsEncryption,
    kCommsRxMsgsToLogfile,
    kCommsTxMsgsToLogfile,
    kCommsRecvTimeout,
    kCommsSendTimeout,
    kConfigHasButtons,
    kConfigHasLines,
    kConfigLinesAtRoot,
    kEnableSms,
    kFileLoadStatusToLogfile,
    kFileSaveStatusToLogfile,
    kGsmPort,
    kListDisplayCustom,
    kListDisplayCustomAltBars,
    kListDisplayCustomFillBack,
    kListDisplayCustomGridLines,
    kListDisplayCustomGeometry,
    kListDisplayCustomExtraHeight,
    kListDisplayCustomRowsPerBar,
    kListDisplayCustomBack,
    kListDisplayCustomGrid,
    kListDisplayCustomText,
    kLogfileArchive,
    kLogfileHasButtons,
    kLogfileHasLines,
    kLogfileLinesAtRoot,
    kLogfilePrefix,
    kLogfileShow,
    kLogfileMaxEntries,
    kMarqueeDefaultColours,
    kMarqueeBackground,
    kMarqueeForeground,
    kMarqueeInterval,
    kOdbcArchive,
    kOdbcPlayback,
    kOdbcSecurityLogs,
    kPerlFlags,
    kScreenSaverDisable,
    kSelectionWindowPanes,
    kSingleExpand,
    kStartupAdvSecExplorer,
    kStartupClock,
    kStartupConnex,
    kStartupCycler,
    kStartupEvents,
    kStartupExplorer,
    kStartupLocal,
    kStartupMachines,
    kStartupMarquee,
    kStartupPing,
    kStartupRegEx,
    kStartupShowAuthSvr,
    kStartupWelcomeScreen,
    kSplashFade,
    kTextEditor,
    kPreviewSession,
    kWebEnablePublishing,
    kWebPublishAlarms,
    kWebPublishDisplays,
    kWebPublishFilename,
    kSkinsApplyColours,
    kSkinsApplyFrames,
    kSkinsApplyMetrics,
    kSkinsEnable,
    kSkinColourScheme,
    kSkinFontSize,
    kSkinIniFileName,
    kSkinName,
    kSkinResourcePath,
    kThemeBoldSelected,
    kThemeFullScreen,
    kThemeOneNoteColours,
    kThemeShowIcons,
    kThemeStaticFrame,
    kThemeSystemColours,
    kThemeTransparent,
    kThemeAppearance,
    kThemeClientFrame,
    kThemeColour,
    kThemeLayout,
    kThemePosition,
    kThemeMain,
    kThemeSplitter,
    kThemeSystem,
    kDisplayToolsAlarms,
    kDisplayToolsLayouts,
    kDisplayToolsFilters,
    kDisplayToolsDetails,
    kDisplayToolsRefresh,
    kPrefCount
};

enum class PrefType { Integer, Text };

struct PrefRow {
    const char16_t* key;
    PrefType type;
    std::uint32_t defaultValue; // integers
    const char16_t* defaultText; // texts
};

// Every row, in PrefId order.
std::span<const PrefRow, kPrefCount> PrefRows();
const PrefRow& PrefRowOf(PrefId id);

} // namespace tw::settings
