// CCusDspDef: the file block, the header scan and the full parse.
#include "console/customdisplay/CusDspDef.h"

#include "common/text/BlockStringArray.h"
#include "console/connections/WireTexts.h"
#include "console/definitions/DefinitionList.h"
#include "console/scripts/LineValues.h"

#include <algorithm>

namespace tw::customdisplay {
namespace {

using definitions::CDefinitionList;
using scripts::CInputField;
using scripts::LeadingDecimal;

// The display's line arrays and their codes, in the order they are written.
struct ScriptCode {
    DisplayScript kind;
    int code;
};
// These tables serve both directions: WriteBlock walks them to write the lines, and kRoutes is
// filled from them for reading, so a code changed here changes on both sides at once.
constexpr ScriptCode kCommonCodes[] = { { CommonNT, 109 }, { CommonUNIX, 110 }, { CommonVMS, 111 },
    { CommonAS400, 126 }, { CommonMVS, 127 }, { CommonTandem, 128 } };
constexpr ScriptCode kMainCodes[] = { { MainNT, 103 }, { MainUNIX, 104 }, { MainVMS, 105 }, { MainAS400, 123 },
    { MainMVS, 124 }, { MainTandem, 125 } };

// Separate from ScriptCode because kind is another enum: a MenuScript indexes an option's line
// arrays, a DisplayScript the display's.
struct MenuCode {
    MenuScript kind;
    int code;
};
// After the help lines (312), which are always written first.
constexpr MenuCode kMenuScriptCodes[] = { { MenuAS400, 351 }, { MenuFields, 330 }, { MenuMVS, 352 }, { MenuNT, 314 },
    { MenuPost, 326 }, { MenuPre, 327 }, { MenuTandem, 353 }, { MenuUNIX, 315 }, { MenuVMS, 316 },
    { MenuInitAS400, 354 }, { MenuInitMVS, 355 }, { MenuInitNT, 337 }, { MenuInitPost, 338 }, { MenuInitPre, 339 },
    { MenuInitTandem, 356 }, { MenuInitUNIX, 340 }, { MenuInitVMS, 341 }, { MenuControls, 350 } };

// Seal codes start at 161 (display), 361 (option) and 367 (initialization), in Platform order.
constexpr int kDisplaySealCode = 161;
// A seal's code is the base plus the platform number, so a range has room for six: 361 + 6 is 367,
// where the initialization seals start, and 161 + 6 is 167, the service display code. A seventh
// platform would need new bases.
constexpr int kMenuSealCode = 361;
constexpr int kInitSealCode = 367;

// Where LoadFull sends a data line, by code: the line arrays collected for
// the display or the option, the fields being built, or the code's own case.
enum class Target : std::uint8_t { Own, DisplayLines, MenuLines, OptionField, StartupField };
// A default Route is Own, so a code that is in none of the tables goes on to the seal ranges and
// the switch in LoadFull. Depending on target, index is a DisplayScript, a MenuScript or a
// position in kFieldLines; as an int8_t it reaches 127 at most.
struct Route {
    Target target = Target::Own;
    std::int8_t index = 0;
};
constexpr int kMaxCode = 1000;
// Built at compile time, so LoadFull finds a line's target with one array lookup. A table code of
// 1000 or more would index past the array and stop the build. If two tables shared a code, the
// later assignment would win. Code 109, for example, ends up as DisplayLines with CommonNT.
constexpr std::array<Route, kMaxCode> kRoutes = [] {
    std::array<Route, kMaxCode> routes {};
    for (const ScriptCode& script : kCommonCodes)
        routes[std::size_t(script.code)] = { Target::DisplayLines, std::int8_t(script.kind) };
    for (const ScriptCode& script : kMainCodes)
        routes[std::size_t(script.code)] = { Target::DisplayLines, std::int8_t(script.kind) };
    // These three are set by hand because WriteBlock writes them at places of their own, outside
    // the loops over the two script tables.
    routes[107] = { Target::DisplayLines, std::int8_t(PostScript) };
    routes[108] = { Target::DisplayLines, std::int8_t(PreScript) };
    routes[122] = { Target::DisplayLines, std::int8_t(StartupScript) };
    routes[312] = { Target::MenuLines, std::int8_t(MenuHelp) };
    for (const MenuCode& script : kMenuScriptCodes)
        routes[std::size_t(script.code)] = { Target::MenuLines, std::int8_t(script.kind) };
    // One kFieldLines entry has two codes, one for an option's field and one for a startup field.
    // Both routes keep the same index, which leads LoadFull to the member, while the target
    // decides which of the two fields being built receives the value.
    for (std::size_t i = 0; i < file::kFieldLines.size(); ++i) {
        routes[std::size_t(file::kFieldLines[i].menuCode)] = { Target::OptionField, std::int8_t(i) };
        routes[std::size_t(file::kFieldLines[i].startupCode)] = { Target::StartupField, std::int8_t(i) };
    }
    return routes;
}();

// The 1000 is a starting size, not a limit. LoadFull fills its display arrays with copies of one
// such list, which share storage until the first append to a copy detaches it.
QStringList withCapacity()
{
    QStringList lines;
    lines.reserve(1000);
    return lines;
}

} // namespace

// Writes the whole display as coded lines that ScanHeader and LoadFull read back by code. The
// order of single codes matters little to LoadFull, but the end lines are different: each stores
// what was gathered for its item since the last one, so an item's lines must all come before its
// own end line.
void CCusDspDef::WriteBlock(QStringList& lines, qsizetype& index) const
{
    const Data& d = m_d;
    // The codes ScanHeader picks up (101, 106, 108, 112, 129 and 167) must be written above 121,
    // because the scan stops at the first 121 line. A header code placed below it would be missed
    // by the scan.
    CDefinitionList::WriteString(101, d.title, lines, index);
    CDefinitionList::WriteString(106, d.folder, lines, index);
    CDefinitionList::WriteString(113, d.customCodeFile, lines, index);
    file::WriteInt(129, d.editable, lines, index);
    CDefinitionList::WriteStrings(112, d.access, lines, index);
    CDefinitionList::WriteStrings(102, d.description, lines, index);
    CDefinitionList::WriteStrings(107, d.scripts[PostScript], lines, index);
    CDefinitionList::WriteStrings(108, d.scripts[PreScript], lines, index);
    CDefinitionList::WriteUInt(167, d.serviceDisplay, lines, index);
    file::WriteInt(121, d.refreshInterval, lines, index);
    // No code is passed, so FontLine has to supply the complete line. LoadFull takes the font from
    // code 151.
    CDefinitionList::WriteRawLine(file::FontLine(d.font), lines, index);
    // Holding the values as uint32_t pairs lets one loop write them all. The order of the pairs,
    // which is not numeric, is the order of the lines.
    const std::pair<int, std::uint32_t> appearance[] = { { 152, d.backgroundColour }, { 154, d.gridLineColour },
        { 153, d.textColour }, { 159, d.fillBackground }, { 157, d.alternateBars }, { 150, d.customAppearance },
        { 156, d.gridLines }, { 158, d.extraRowHeight }, { 260, d.rowsPerBar } };
    for (const auto& [code, value] : appearance)
        CDefinitionList::WriteUInt(code, value, lines, index);
    for (const ScriptCode& script : kCommonCodes)
        CDefinitionList::WriteStrings(script.code, d.scripts[script.kind], lines, index);
    for (const ScriptCode& script : kMainCodes)
        CDefinitionList::WriteStrings(script.code, d.scripts[script.kind], lines, index);
    CDefinitionList::WriteUInt(140, d.cacheEnabled, lines, index);
    CDefinitionList::WriteUInt(141, d.cacheDays, lines, index);
    CDefinitionList::WriteString(142, d.cacheFields, lines, index);
    CDefinitionList::WriteUInt(130, d.dataSource, lines, index);
    CDefinitionList::WriteUInt(131, d.dropTarget, lines, index);
    CDefinitionList::WriteStrings(132, d.dropDisplays, lines, index);
    // Platform 0 is written as 161, platform 1 as 162 and so on; LoadFull subtracts the base to
    // get the index back.
    for (int platform = 0; platform < PlatformCount; ++platform)
        CDefinitionList::WriteString(kDisplaySealCode + platform, d.seals[std::size_t(platform)], lines, index);
    CDefinitionList::WriteUInt(168, d.allowMultipleCopies, lines, index);
    CDefinitionList::WriteStrings(169, d.serviceHelp, lines, index);

    // A column has no start line. LoadFull sets values on one working column and stores it when it
    // meets kColumnEnd, so the last column needs its end line as much as the others.
    for (const CColumnDefn& column : d.columns) {
        CDefinitionList::WriteSeparator(lines, index);
        CDefinitionList::WriteString(201, column.GetTitle(), lines, index);
        CDefinitionList::WriteString(205, column.GetFieldCode(), lines, index);
        CDefinitionList::WriteString(208, column.GetTag(), lines, index);
        file::WriteInt(202, column.GetAlign(), lines, index);
        file::WriteInt(203, column.GetDefault(), lines, index);
        file::WriteInt(207, column.GetUnique(), lines, index);
        file::WriteInt(204, column.GetDisplayAs(), lines, index);
        file::WriteInt(206, column.GetSort(), lines, index);
        file::WriteInt(209, column.GetPreserve(), lines, index);
        CDefinitionList::WriteRawLine(QLatin1String(file::kColumnEnd), lines, index);
    }
    CDefinitionList::WriteSeparator(lines, index);
    // All popups share codes 301 and 302, so the popup number p has to travel with the text.
    // PopupIndex separates the two again on reading.
    for (int p = 0; p < kPopupCount; ++p) {
        CDefinitionList::WriteIntString(301, p, d.popupTitles[std::size_t(p)], lines, index);
        CDefinitionList::WriteIntStrings(302, p, d.popupAccess[std::size_t(p)], lines, index);
    }

    for (const CMenuDefn& menu : d.menus) {
        CDefinitionList::WriteSeparator(lines, index);
        CDefinitionList::WriteString(311, menu.GetTitle(), lines, index);
        CDefinitionList::WriteStrings(331, menu.GetAccess(), lines, index);
        CDefinitionList::WriteUInt(313, menu.GetEnableMode(), lines, index);
        CDefinitionList::WriteString(336, menu.GetEnableCondition(), lines, index);
        CDefinitionList::WriteUInt(325, menu.GetConfirm(), lines, index);
        CDefinitionList::WriteUInt(345, menu.GetDefault(), lines, index);
        CDefinitionList::WriteUInt(346, menu.GetDropEntry(), lines, index);
        CDefinitionList::WriteString(358, menu.GetIcon(), lines, index);
        CDefinitionList::WriteSeparator(lines, index);
        CDefinitionList::WriteUInt(321, menu.GetPopup(), lines, index);
        CDefinitionList::WriteUInt(322, menu.GetPosition(), lines, index);
        CDefinitionList::WriteSeparator(lines, index);
        CDefinitionList::WriteStrings(312, menu.GetDescription(), lines, index);
        for (const MenuCode& script : kMenuScriptCodes)
            CDefinitionList::WriteStrings(script.code, menu.GetLines(script.kind), lines, index);
        for (int platform = 0; platform < PlatformCount; ++platform)
            CDefinitionList::WriteString(kMenuSealCode + platform, menu.GetSeal(Platform(platform)), lines, index);
        for (int platform = 0; platform < PlatformCount; ++platform)
            CDefinitionList::WriteString(kInitSealCode + platform, menu.GetInitSeal(Platform(platform)), lines, index);
        CDefinitionList::WriteSeparator(lines, index);
        // Fields are nested in their option: LoadFull adds a finished field to the option it is
        // building. Their end lines must therefore come before kMenuEnd; after it, a field would
        // join the next option, or be lost behind the last one.
        for (int i = 0; i < menu.GetFieldCount(); ++i) {
            file::WriteField(menu.GetField(i), false, lines, index);
            CDefinitionList::WriteRawLine(QLatin1String(file::kOptionFieldEnd), lines, index);
            CDefinitionList::WriteSeparator(lines, index);
        }
        CDefinitionList::WriteRawLine(QLatin1String(file::kMenuEnd), lines, index);
    }

    for (const CCusDspLayout& layout : d.layouts) {
        CDefinitionList::WriteString(501, layout.GetName(), lines, index);
        CDefinitionList::WriteString(502, layout.GetCodes(), lines, index);
        CDefinitionList::WriteRawLine(QLatin1String(file::kLayoutEnd), lines, index);
        CDefinitionList::WriteSeparator(lines, index);
    }
    CDefinitionList::WriteUInt(420, d.option420, lines, index);
    CDefinitionList::WriteStrings(421, d.startupHelp, lines, index);
    // The startup script is written apart from the other display scripts, but code 122 is routed
    // to the same set of arrays, so its place in the block makes no difference to reading.
    CDefinitionList::WriteStrings(122, d.scripts[StartupScript], lines, index);
    // The flag is true here and false for option fields. The codes written must be the ones
    // kRoutes sends to StartupField, or the values would not reach the startup field being built.
    for (const CInputField& field : d.fields) {
        file::WriteField(field, true, lines, index);
        CDefinitionList::WriteRawLine(QLatin1String(file::kStartupFieldEnd), lines, index);
        CDefinitionList::WriteSeparator(lines, index);
    }
    CDefinitionList::WriteRawLine(QLatin1String(file::kDisplayEnd), lines, index);
    CDefinitionList::WriteSeparator(lines, index);
}

// Reads the header codes and stops at the first 121 line, so columns and options below it are not
// looked at. Lines that SplitLine rejects are skipped. When a single-value code such as 101
// repeats, the last one wins; when it is missing, the member keeps what it held. Access and the
// start tags are replaced on each call and become empty if no line supplies them.
void CCusDspDef::ScanHeader(const text::CBlockStringArray& lines)
{
    QStringList access;
    QStringList pre;
    int code = 0;
    QString value;
    for (std::size_t i = 0; i < lines.GetCount(); ++i) {
        if (!file::SplitLine(QString::fromUtf8(lines.GetChars(i)), code, value))
            continue;
        if (code == 101)
            m_d.title = value;
        else if (code == 106)
            m_d.folder = value;
        else if (code == 129)
            m_d.editable = std::int32_t(LeadingDecimal(value));
        else if (code == 167)
            m_d.serviceDisplay = LeadingDecimal(value);
        else if (code == 108)
            pre.append(value);
        else if (code == 112)
            access.append(value);
        else if (code == 121)
            break;
    }
    // The first of equal entries stays in place: A, B, A becomes A, B.
    access.removeDuplicates();
    m_d.access = access;
    DeriveStartTags(pre);
}

// Converts the strings to the text array that ScanHeader takes, so the same scan serves here. The
// array is local, and only the header members remain after the call.
void CCusDspDef::LoadFromLines(const QStringList& lines)
{
    text::CBlockStringArray buffer;
    buffer.SetArray(connections::ToWireTexts(lines));
    ScanHeader(buffer);
}

// Searches the pre-script lines for three keywords and keeps the rest of the line after a
// keyword's first occurrence. One line can match several keywords. The autostart titles keep all
// values in line order, while the two window tags take the first value found and are empty when
// there is none. All three members are overwritten, so old tags do not survive a call.
void CCusDspDef::DeriveStartTags(const QStringList& preScript)
{
    // The order fixes what found[0] to found[2] mean at the end of the method. The trailing space
    // is part of the match, so a keyword directly at the end of a line is not recognised.
    static constexpr const char* kKeywords[]
        = { "@{{AUTOSTART_DISPLAY_TITLE ", "@{{WINDOW_GROUP_TAG ", "@{{WINDOW_SINGLETON_TAG " };
    std::array<QStringList, 3> found;
    for (const QString& line : preScript) {
        for (std::size_t k = 0; k < found.size(); ++k) {
            const QLatin1String keyword(kKeywords[k]);
            const qsizetype at = line.indexOf(keyword);
            if (at < 0)
                continue;
            // In "@{{WINDOW_GROUP_TAG  ops " the keyword starts at 0 and is 20 characters long,
            // which leaves " ops " and, trimmed, "ops". A blank rest is dropped, so it cannot take
            // the first position that value(0) reads.
            const QString rest = line.mid(at + keyword.size()).trimmed();
            if (!rest.isEmpty())
                found[k].append(rest);
        }
    }
    m_d.autostartTitles = found[0];
    m_d.windowGroupTag = found[1].value(0);
    m_d.windowSingletonTag = found[2].value(0);
}

// Parses the block once. Working objects collect values by code until the matching end line stores
// them in m_d and resets them; an item without its end line is not stored. The loaded check is
// essential, because columns, options, layouts, fields, description and popup access are appended,
// and a second pass would double them.
void CCusDspDef::LoadFull()
{
    if (IsLoaded())
        return;
    ExpandText();
    Data& d = m_d;
    CColumnDefn column;
    CCusDspLayout layout;
    CMenuDefn menu;
    CInputField optionField;
    CInputField startupField;
    std::array<QStringList, DisplayScriptCount> scripts;
    scripts.fill(withCapacity());
    QStringList dropDisplays;
    QStringList serviceHelp;
    QStringList menuAccess;
    std::array<QStringList, MenuScriptCount> menuScripts;
    std::array<bool, MenuScriptCount> menuCollected {};
    // These locals overwrite the members after the loop whether or not a line set them, so a block
    // without a 141 line gets 10 cache days. Members assigned directly in the switch, such as
    // refreshInterval, keep their earlier value when their line is missing.
    std::uint32_t dataSource = 0, dropTarget = 0, cacheEnabled = 0, cacheDays = 10, allowMultiple = 0;
    QString cacheFields;

    int code = 0;
    QString value;
    for (const QString& line : GetLines()) {
        // End lines are compared as whole lines before any attempt to split off a code.
        if (line == QLatin1String(file::kColumnEnd)) {
            d.columns.push_back(column);
            // A fresh column keeps a value whose line is absent in the next column from being
            // inherited from this one.
            column = CColumnDefn();
        } else if (line == QLatin1String(file::kMenuEnd)) {
            menu.SetAccess(menuAccess);
            // Help is set even when it is empty. The other kinds are set only if a line arrived,
            // so an option without 314 lines keeps for MenuNT what it had after Reset.
            for (int kind = 0; kind < MenuScriptCount; ++kind)
                if (kind == MenuHelp || menuCollected[std::size_t(kind)])
                    menu.SetLines(MenuScript(kind), menuScripts[std::size_t(kind)]);
            // Has to follow SetLines, so that the option already holds its own MenuPre lines.
            if (menuCollected[MenuPre])
                menu.UpdatePreserveFlag();
            d.menus.push_back(menu);
            menu.Reset();
            // Access, lines and flags are gathered outside the option, so Reset does not cover
            // them. Left alone, they would carry over into the next option.
            menuAccess.clear();
            for (QStringList& lines : menuScripts)
                lines.clear();
            menuCollected.fill(false);
        } else if (line == QLatin1String(file::kOptionFieldEnd)) {
            menu.AddField(optionField);
            optionField.Reset();
        } else if (line == QLatin1String(file::kLayoutEnd)) {
            d.layouts.push_back(layout);
            layout = CCusDspLayout();
        } else if (line == QLatin1String(file::kStartupFieldEnd)) {
            d.fields.push_back(startupField);
            startupField.Reset();
        } else if (file::SplitLine(line, code, value)) {
            // The range check guards the array access: a code such as 1200 gets a default Route
            // and ends in the switch, which ignores it. Code 326 yields MenuLines with MenuPost,
            // so its value joins the option's post lines.
            const Route route = code >= 0 && code < kMaxCode ? kRoutes[std::size_t(code)] : Route {};
            // LeadingDecimal's result is held unsigned, and signed members cast it back:
            // 4294967295 becomes -1.
            const std::uint32_t number = LeadingDecimal(value);
            QString text;
            if (route.target == Target::DisplayLines) {
                scripts[std::size_t(route.index)].append(value);
            } else if (route.target == Target::MenuLines) {
                menuScripts[std::size_t(route.index)].append(value);
                menuCollected[std::size_t(route.index)] = true;
            } else if (route.target == Target::OptionField) {
                file::ApplyFieldLine(optionField, file::kFieldLines[std::size_t(route.index)].member, value);
            } else if (route.target == Target::StartupField) {
                file::ApplyFieldLine(startupField, file::kFieldLines[std::size_t(route.index)].member, value);
            } else if (code >= kDisplaySealCode && code < kDisplaySealCode + PlatformCount) {
                d.seals[std::size_t(code - kDisplaySealCode)] = value;
            } else if (code >= kMenuSealCode && code < kMenuSealCode + PlatformCount) {
                menu.SetSeal(Platform(code - kMenuSealCode), value);
            } else if (code >= kInitSealCode && code < kInitSealCode + PlatformCount) {
                menu.SetInitSeal(Platform(code - kInitSealCode), value);
            } else {
                switch (code) {
                case 102:
                    d.description.append(value);
                    break;
                case 113:
                    d.customCodeFile = value;
                    break;
                case 121:
                    d.refreshInterval = std::int32_t(number);
                    break;
                case 130:
                    dataSource = number;
                    break;
                case 131:
                    dropTarget = number;
                    break;
                case 132:
                    dropDisplays.append(value);
                    break;
                case 140:
                    cacheEnabled = number;
                    break;
                case 141:
                    cacheDays = number;
                    break;
                case 142:
                    cacheFields = value;
                    break;
                case 150:
                    d.customAppearance = number;
                    break;
                case 151:
                    d.font = file::ReadFont(value);
                    break;
                case 152:
                    d.backgroundColour = number;
                    break;
                case 153:
                    d.textColour = number;
                    break;
                case 154:
                    d.gridLineColour = number;
                    break;
                case 156:
                    d.gridLines = number;
                    break;
                case 157:
                    d.alternateBars = number;
                    break;
                case 158:
                    d.extraRowHeight = number;
                    break;
                case 159:
                    d.fillBackground = number;
                    break;
                case 168:
                    allowMultiple = number;
                    break;
                case 169:
                    serviceHelp.append(value);
                    break;
                case 201:
                    column.SetTitle(value);
                    break;
                case 202:
                    column.SetAlign(std::int32_t(number));
                    break;
                case 203:
                    column.SetDefault(std::int32_t(number));
                    break;
                case 204:
                    column.SetDisplayAs(std::int32_t(number));
                    break;
                case 205:
                    column.SetFieldCode(value);
                    break;
                case 206:
                    column.SetSort(std::int32_t(number));
                    break;
                case 207:
                    column.SetUnique(std::int32_t(number));
                    break;
                case 208:
                    column.SetTag(value);
                    break;
                case 209:
                    column.SetPreserve(std::int32_t(number));
                    break;
                case 260:
                    d.rowsPerBar = number;
                    break;
                case 301:
                    // The assignment takes text by reference and reads it after PopupIndex has
                    // filled it. An expression that made a new string from text on the right would
                    // be evaluated first and see it empty. The result is used directly as an
                    // index, so it must lie below kPopupCount.
                    d.popupTitles[std::size_t(file::PopupIndex(value, text))] = text;
                    break;
                // The braces are required: without them, later case labels would jump past the
                // initialization of p.
                case 302: {
                    const int p = file::PopupIndex(value, text);
                    d.popupAccess[std::size_t(p)].append(text);
                    break;
                }
                case 311:
                    menu.SetTitle(value);
                    break;
                case 313:
                    menu.SetEnableMode(number);
                    break;
                case 321:
                    menu.SetPopup(number);
                    break;
                case 322:
                    menu.SetPosition(number);
                    break;
                case 325:
                    menu.SetConfirm(number);
                    break;
                case 331:
                    menuAccess.append(value);
                    break;
                case 336:
                    menu.SetEnableCondition(value);
                    break;
                case 345:
                    menu.SetDefault(number);
                    break;
                case 346:
                    menu.SetDropEntry(number);
                    break;
                case 358:
                    menu.SetIcon(value);
                    break;
                case 420:
                    // Stored as 0 or 1, so a 7 in the line is written back as 1.
                    d.option420 = number != 0 ? 1 : 0;
                    break;
                case 421:
                    d.startupHelp.append(value);
                    break;
                case 501:
                    layout.SetName(value);
                    break;
                case 502:
                    layout.SetCodes(value);
                    break;
                default:
                    break; // 101, 106, 112, 129, 167: the header scan's; others unknown
                }
            }
        }
    }
    // Replaces the whole set, so a script without lines in this block becomes empty.
    d.scripts = scripts;
    d.dropDisplays = dropDisplays;
    d.serviceHelp = serviceHelp;
    d.dataSource = dataSource;
    d.dropTarget = dropTarget;
    d.cacheEnabled = cacheEnabled;
    d.cacheDays = cacheDays;
    d.cacheFields = cacheFields;
    d.allowMultipleCopies = allowMultiple;
    // ScanHeader saw only the 108 lines above 121. This pass uses all of them and replaces the
    // tags found then.
    DeriveStartTags(d.scripts[PreScript]);
    SetLoaded(true);
    // Comes after the loop because the parse reads its lines from GetLines(); the loaded flag,
    // already set, keeps a later call from parsing again.
    FreeText();
}

} // namespace tw::customdisplay
