#pragma once
// CCusDspDef: one custom display definition: columns, saved layouts, menu
// options, start-up input fields, appearance, data cache, drag and drop, and
// the scripts for the six agent platforms with their proxy seals.
//
// A definition read from the "Custom Displays" file starts header-loaded:
// ScanHeader fills the title, folder, access lines, editable and service
// flags and the start tags, and the entry keeps its raw text. LoadFull parses
// the rest once, sets the fully-loaded flag and releases the text; later
// calls return at once. A definition built in code is complete from the
// start (SetFullyLoaded(true) stops LoadFull from parsing stale text).
//
// The file block (WriteBlock, LoadFull): CusDspFileCodes.h. Texts are QString;
// numbers are 32-bit, colours 0x00BBGGRR. The definition owns copies of its
// columns, layouts, menus and fields. UI thread only.

#include "console/core/LOGFONT.h"
#include "console/customdisplay/ColumnDefn.h"
#include "console/customdisplay/CusDspFileLines.h"
#include "console/customdisplay/CusDspLayout.h"
#include "console/customdisplay/MenuDefn.h"
#include "console/customdisplay/ScriptTemplates.h"
#include "console/definitions/DefinitionEntry.h"
#include "console/scripts/InputField.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <vector>

namespace tw::text {
class CBlockStringArray;
}
namespace tw::scripts {
class CIncludeResolver;
class CReferenceCollector;
}
namespace tw::definitions {
class CIncludeFiles;
}

namespace tw::html {
class CHtmlWriter;
}

namespace tw::customdisplay {

class CCusDspDef final : public definitions::CDefinitionEntry {
public:
    static constexpr int kPopupCount = file::kPopupCount;
    static constexpr const char* kCategory = "Custom Displays";

    // The defaults: the fifteen templates, cache days 10, rows per bar 2,
    // white background, fill background, grid lines and editable on, no
    // columns, layouts, menus or fields.
    CCusDspDef();
    CCusDspDef(const CCusDspDef& other) = default;
    CCusDspDef& operator=(const CCusDspDef& other) = default;

    // The entry's text state, then every member (derived and run-time ones too).
    void CopyFrom(const CCusDspDef& other);
    // The stored members agree: numbers, texts with case, line arrays
    // without, the font, columns, layouts, menus and fields pairwise, popup
    // titles and access lines with case, autostart titles without. Seals,
    // option 420, the other derived and the run-time members are left out.
    bool IsEqual(const CCusDspDef& other) const;
    // A fresh definition copied over this one (the entry's text too).
    void Clear() { *this = CCusDspDef(); }
    // A brand-new display: title "<New Custom Display>", a description
    // "Created <now> by <userName>", five numbered columns, the templates, no
    // menus or layouts.
    void InitNew(const QString& userName, const QDateTime& now);
    void SetFullyLoaded(bool loaded) { SetLoaded(loaded); }

    // --- reading and writing (CusDspFile.cpp) -------------------------------
    // The header scan over the entry's lines.
    void ScanHeader(const text::CBlockStringArray& lines);
    // The full parse of the entry's text; nothing when fully loaded.
    void LoadFull() override;
    // ScanHeader over the lines.
    void LoadFromLines(const QStringList& lines) override;
    // Autostart titles and window tags from pre-processing lines.
    void DeriveStartTags(const QStringList& preScript);
    // Appends the display's block, "@D@" and "#" included.
    void WriteBlock(QStringList& lines, qsizetype& index) const;
    // The display's description into the writer, one escaped text line per
    // description line. Defined beside the writer, in the HTML library
    // (console/html/CusDspDefHtml.cpp): only its users link it.
    void WriteHtml(html::CHtmlWriter& writer) const;

    // --- collections ------------------------------------------------------------
    void AddColumn(const CColumnDefn& column) { m_d.columns.push_back(column); }
    void FreeColumns() { m_d.columns.clear(); }
    int GetColumnCount() const { return int(m_d.columns.size()); }
    const CColumnDefn& GetColumn(int index) const { return m_d.columns.at(std::size_t(index)); }
    void AddLayout(const CCusDspLayout& layout) { m_d.layouts.push_back(layout); }
    void FreeLayouts() { m_d.layouts.clear(); }
    int GetLayoutCount() const { return int(m_d.layouts.size()); }
    const CCusDspLayout& GetLayout(int index) const { return m_d.layouts.at(std::size_t(index)); }
    void AddMenu(const CMenuDefn& menu) { m_d.menus.push_back(menu); }
    void FreeMenus() { m_d.menus.clear(); }
    int GetMenuCount() const { return int(m_d.menus.size()); }
    const CMenuDefn& GetMenu(int index) const { return m_d.menus.at(std::size_t(index)); }
    void SetMenu(const CMenuDefn& menu, int index) { m_d.menus.at(std::size_t(index)) = menu; }
    // The first option with the default flag, or -1.
    int FindDefaultMenu() const;
    void AddField(const scripts::CInputField& field) { m_d.fields.push_back(field); }
    void FreeFields() { m_d.fields.clear(); }
    int GetFieldCount() const { return int(m_d.fields.size()); }
    const scripts::CInputField& GetField(int index) const { return m_d.fields.at(std::size_t(index)); }
    std::vector<scripts::CInputField> CreateFieldArray() const { return m_d.fields; }

    // --- members ------------------------------------------------------------------
    const LOGFONT& GetFont() const { return m_d.font; }
    void SetFont(const LOGFONT& font) { m_d.font = font; }
    std::uint32_t GetCustomAppearance() const { return m_d.customAppearance; }
    void SetCustomAppearance(std::uint32_t value) { m_d.customAppearance = value; }
    std::uint32_t GetAlternateBars() const { return m_d.alternateBars; }
    void SetAlternateBars(std::uint32_t value) { m_d.alternateBars = value; }
    std::uint32_t GetFillBackground() const { return m_d.fillBackground; }
    void SetFillBackground(std::uint32_t value) { m_d.fillBackground = value; }
    std::uint32_t GetGridLines() const { return m_d.gridLines; }
    void SetGridLines(std::uint32_t value) { m_d.gridLines = value; }
    std::uint32_t GetExtraRowHeight() const { return m_d.extraRowHeight; }
    void SetExtraRowHeight(std::uint32_t value) { m_d.extraRowHeight = value; }
    std::uint32_t GetRowsPerBar() const { return m_d.rowsPerBar; }
    void SetRowsPerBar(std::uint32_t value) { m_d.rowsPerBar = value; }
    // Colours are 0x00BBGGRR.
    std::uint32_t GetBackgroundColour() const { return m_d.backgroundColour; }
    void SetBackgroundColour(std::uint32_t value) { m_d.backgroundColour = value; }
    std::uint32_t GetTextColour() const { return m_d.textColour; }
    void SetTextColour(std::uint32_t value) { m_d.textColour = value; }
    std::uint32_t GetGridLineColour() const { return m_d.gridLineColour; }
    void SetGridLineColour(std::uint32_t value) { m_d.gridLineColour = value; }
    std::uint32_t GetCacheEnabled() const { return m_d.cacheEnabled; }
    void SetCacheEnabled(std::uint32_t value) { m_d.cacheEnabled = value; }
    std::uint32_t GetCacheDays() const { return m_d.cacheDays; }
    void SetCacheDays(std::uint32_t value) { m_d.cacheDays = value; }
    const QString& GetCacheFields() const { return m_d.cacheFields; }
    void SetCacheFields(const QString& text) { m_d.cacheFields = text; }
    std::uint32_t GetDataSource() const { return m_d.dataSource; }
    void SetDataSource(std::uint32_t value) { m_d.dataSource = value; }
    std::uint32_t GetDropTarget() const { return m_d.dropTarget; }
    void SetDropTarget(std::uint32_t value) { m_d.dropTarget = value; }
    const QStringList& GetDropDisplays() const { return m_d.dropDisplays; }
    void SetDropDisplays(const QStringList& lines) { m_d.dropDisplays = lines; }
    int GetEditableFlag() const { return m_d.editable; }
    void SetEditableFlag(int value) { m_d.editable = value; }
    bool HasDescription() const { return m_d.hasDescription; }
    // Stored as 0 or 1; copied and written back, read by nothing else.
    std::uint32_t GetOption420() const { return m_d.option420; }
    void SetOption420(std::uint32_t value) { m_d.option420 = value != 0 ? 1 : 0; }
    const QString& GetCustomCodeFile() const { return m_d.customCodeFile; }
    void SetCustomCodeFile(const QString& text) { m_d.customCodeFile = text; }
    const QString& GetFolder() const { return m_d.folder; }
    void SetFolder(const QString& text) { m_d.folder = text; }
    const QString& GetOrigin() const { return m_d.origin; }
    void SetOrigin(const QString& text) { m_d.origin = text; }
    const QString& GetInstanceKey() const { return m_d.instanceKey; }
    // Popups 0 to 9; an index outside gives an empty text or list and sets nothing.
    QString GetMenuPopupTitle(int index) const;
    QStringList GetMenuPopupAccess(int index) const;
    void SetMenuPopupTitle(int index, const QString& title);
    void SetMenuPopupAccess(int index, const QStringList& lines);
    void AddMenuPopupAccessLine(int index, const QString& line);
    const QString& GetTitle() const { return m_d.title; }
    void SetTitle(const QString& text) { m_d.title = text; }
    const QString& GetWindowGroupTag() const { return m_d.windowGroupTag; }
    const QString& GetWindowSingletonTag() const { return m_d.windowSingletonTag; }
    const QStringList& GetAutostartTitles() const { return m_d.autostartTitles; }
    const QStringList& GetAccess() const { return m_d.access; }
    void SetAccess(const QStringList& lines) { m_d.access = lines; }
    const QStringList& GetDescription() const { return m_d.description; }
    void SetDescription(const QStringList& lines) { m_d.description = lines; }
    void AddDescriptionLine(const QString& line) { m_d.description.append(line); }
    const QStringList& GetCommonCodeAS400() const { return m_d.scripts[CommonAS400]; }
    void SetCommonCodeAS400(const QStringList& lines) { m_d.scripts[CommonAS400] = lines; }
    const QStringList& GetCommonCodeMVS() const { return m_d.scripts[CommonMVS]; }
    void SetCommonCodeMVS(const QStringList& lines) { m_d.scripts[CommonMVS] = lines; }
    const QStringList& GetCommonCodeNT() const { return m_d.scripts[CommonNT]; }
    void SetCommonCodeNT(const QStringList& lines) { m_d.scripts[CommonNT] = lines; }
    const QStringList& GetCommonCodeTandem() const { return m_d.scripts[CommonTandem]; }
    void SetCommonCodeTandem(const QStringList& lines) { m_d.scripts[CommonTandem] = lines; }
    const QStringList& GetCommonCodeUNIX() const { return m_d.scripts[CommonUNIX]; }
    void SetCommonCodeUNIX(const QStringList& lines) { m_d.scripts[CommonUNIX] = lines; }
    const QStringList& GetCommonCodeVMS() const { return m_d.scripts[CommonVMS]; }
    void SetCommonCodeVMS(const QStringList& lines) { m_d.scripts[CommonVMS] = lines; }
    const QStringList& GetStartupHelp() const { return m_d.startupHelp; }
    void SetStartupHelp(const QStringList& lines) { m_d.startupHelp = lines; }
    void AddStartupHelpLine(const QString& line) { m_d.startupHelp.append(line); }
    const QStringList& GetMainScriptAS400() const { return m_d.scripts[MainAS400]; }
    void SetMainScriptAS400(const QStringList& lines) { m_d.scripts[MainAS400] = lines; }
    const QStringList& GetMainScriptMVS() const { return m_d.scripts[MainMVS]; }
    void SetMainScriptMVS(const QStringList& lines) { m_d.scripts[MainMVS] = lines; }
    const QStringList& GetMainScriptNT() const { return m_d.scripts[MainNT]; }
    void SetMainScriptNT(const QStringList& lines) { m_d.scripts[MainNT] = lines; }
    const QStringList& GetMainScriptTandem() const { return m_d.scripts[MainTandem]; }
    void SetMainScriptTandem(const QStringList& lines) { m_d.scripts[MainTandem] = lines; }
    const QStringList& GetMainScriptUNIX() const { return m_d.scripts[MainUNIX]; }
    void SetMainScriptUNIX(const QStringList& lines) { m_d.scripts[MainUNIX] = lines; }
    const QStringList& GetMainScriptVMS() const { return m_d.scripts[MainVMS]; }
    void SetMainScriptVMS(const QStringList& lines) { m_d.scripts[MainVMS] = lines; }
    const QStringList& GetPostScript() const { return m_d.scripts[PostScript]; }
    void SetPostScript(const QStringList& lines) { m_d.scripts[PostScript] = lines; }
    const QStringList& GetPreScript() const { return m_d.scripts[PreScript]; }
    // Also derives the autostart titles and window tags again.
    void SetPreScript(const QStringList& lines);
    const QStringList& GetStartupScript() const { return m_d.scripts[StartupScript]; }
    void SetStartupScript(const QStringList& lines) { m_d.scripts[StartupScript] = lines; }
    int GetRefreshInterval() const { return m_d.refreshInterval; }
    void SetRefreshInterval(int value) { m_d.refreshInterval = value; }
    const QString& GetSealAS400() const { return m_d.seals[PlatformAS400]; }
    void SetSealAS400(const QString& seal) { m_d.seals[PlatformAS400] = seal; }
    const QString& GetSealMVS() const { return m_d.seals[PlatformMVS]; }
    void SetSealMVS(const QString& seal) { m_d.seals[PlatformMVS] = seal; }
    const QString& GetSealNT() const { return m_d.seals[PlatformNT]; }
    void SetSealNT(const QString& seal) { m_d.seals[PlatformNT] = seal; }
    const QString& GetSealTandem() const { return m_d.seals[PlatformTandem]; }
    void SetSealTandem(const QString& seal) { m_d.seals[PlatformTandem] = seal; }
    const QString& GetSealUNIX() const { return m_d.seals[PlatformUNIX]; }
    void SetSealUNIX(const QString& seal) { m_d.seals[PlatformUNIX] = seal; }
    const QString& GetSealVMS() const { return m_d.seals[PlatformVMS]; }
    void SetSealVMS(const QString& seal) { m_d.seals[PlatformVMS] = seal; }
    std::uint32_t IsServiceDisplay() const { return m_d.serviceDisplay; }
    void SetServiceDisplay(std::uint32_t value) { m_d.serviceDisplay = value; }
    const QStringList& GetServiceHelp() const { return m_d.serviceHelp; }
    void SetServiceHelp(const QStringList& lines) { m_d.serviceHelp = lines; }
    std::uint32_t GetAllowMultipleCopies() const { return m_d.allowMultipleCopies; }
    void SetAllowMultipleCopies(std::uint32_t value) { m_d.allowMultipleCopies = value; }
    // Any of the fifteen scripts by kind.
    const QStringList& GetScript(DisplayScript kind) const { return m_d.scripts[kind]; }

    // --- lookups ------------------------------------------------------------------
    // Tag and field code of every column with a tag, in column order.
    void GetColumnTags(QStringList& tags, QStringList& codes) const;
    // Tag and code of every start-up field with a tag.
    void GetFieldTags(QStringList& tags, QStringList& codes) const;
    // The titles of the first layout of that name ("Agent" for "SV");
    // false when a code has no column. A name no layout has gives no
    // titles and true.
    bool GetLayoutColumnTitles(const QString& name, QStringList& titles) const;
    // The titles of all columns, then the value of every "201" line of the
    // entry's text (expanded first when still raw).
    void GetColumnTitlesAll(QStringList& titles);
    // Code, title and value of every start-up field not of type "- none -".
    void GetStartupFieldTexts(QStringList& codes, QStringList& titles, QStringList& values) const;
    // The description flag and every option's help flag.
    void UpdateHelpFlags();

    // Resolves the "#include " lines of the display's scripts, then of its
    // options (CMenuDefn::ExpandIncludes). True when all resolved; every
    // script is processed after a failure too.
    bool ExpandIncludes(const scripts::CIncludeResolver& resolver);

    // --- preparation before a run (CusDspPrepare.cpp) -----------------------
    // The code that starts, prints or exports a display calls, on a copy,
    // LoadFull, PrependCommonCode, ExpandCustomCode and ExpandIncludes.
    //
    // Marker tests, case-sensitive. On the pre-processing script:
    // "{{NO_AGENT_SCRIPTS", "{{ONE_SHOT=YES", "{{CONNECTED_AGENT_LIST=YES",
    // "{{LAYOUT=EXPLORER", "{{EXPLORER_MENU=NO" anywhere in a line.
    bool HasNoAgentScripts() const;
    bool IsOneShot() const;
    bool UsesConnectedAgentList() const;
    bool HasExplorerLayout() const;
    bool HasNoExplorerMenu() const;
    // A start-up line (an empty one too) that does not begin with "#".
    bool HasStartupScriptCode() const;
    // A non-empty pre- or post-processing line that does not begin with "#".
    bool HasPreScriptCode() const;
    bool HasPostScriptCode() const;
    // When a line of `in` holds "{{REPLACE_VALUES=YES": `out` becomes `in`
    // without the first such line, true. Otherwise `out` stays, false.
    static bool TakeReplaceValuesLine(const QStringList& in, QStringList& out);
    // The platform's common code holds a non-empty line that does not begin
    // with its comment prefix ("#"; VMS "$!"; AS/400 and MVS the whole text
    // "/*,**,*/"), or begins with "#include ".
    bool CommonCodeHasCode(Platform platform) const;
    // Inserts `common` at the top of `target` (below a "#!" first line);
    // nothing when a target line holds "{{COMMON_CODE=NO".
    static void PrependLines(const QStringList& common, QStringList& target);
    // Puts each platform's common code in front of the scripts of that
    // platform, the display's and its options'.
    void PrependCommonCode();
    // Replaces the custom code macro blocks of the scripts by the blocks of
    // the custom code include file (its "#custom_include " lines resolved
    // first); a missing file is logged and the blocks come out empty. True.
    bool ExpandCustomCode(const scripts::CIncludeResolver& resolver);
    // Every script, in the order of ExpandIncludes, then the options', into
    // the collector; the custom code file as an include, and its lines when
    // `includeFiles` (may be null) holds it.
    void CollectReferences(
        scripts::CReferenceCollector& collector, const definitions::CIncludeFiles* includeFiles) const;

private:
    // Everything but the entry's text, so that copies take it whole.
    struct Data {
        LOGFONT font;
        std::uint32_t customAppearance = 0;
        std::uint32_t alternateBars = 0;
        std::uint32_t fillBackground = 1;
        std::uint32_t gridLines = 1;
        std::uint32_t extraRowHeight = 0;
        std::uint32_t rowsPerBar = 2;
        std::uint32_t backgroundColour = 0x00FFFFFF;
        std::uint32_t textColour = 0;
        std::uint32_t gridLineColour = 0;
        std::uint32_t cacheEnabled = 0;
        std::uint32_t cacheDays = 10;
        QString cacheFields;
        std::uint32_t dataSource = 0;
        std::uint32_t dropTarget = 0;
        QStringList dropDisplays;
        int editable = 1;
        bool hasDescription = false;
        std::uint32_t option420 = 0;
        QString customCodeFile;
        QString folder;
        QString origin;
        QString instanceKey;
        std::array<QString, kPopupCount> popupTitles;
        std::array<QStringList, kPopupCount> popupAccess;
        QString title;
        QString windowGroupTag;
        QString windowSingletonTag;
        QStringList access;
        QStringList autostartTitles;
        QStringList description;
        QStringList startupHelp;
        std::array<QStringList, DisplayScriptCount> scripts = DisplayTemplates();
        int refreshInterval = 0;
        std::array<QString, PlatformCount> seals;
        std::uint32_t serviceDisplay = 0;
        QStringList serviceHelp;
        std::uint32_t allowMultipleCopies = 0;
        std::vector<CColumnDefn> columns;
        std::vector<CCusDspLayout> layouts;
        std::vector<CMenuDefn> menus;
        std::vector<scripts::CInputField> fields;
    };

    Data m_d;
};

} // namespace tw::customdisplay
