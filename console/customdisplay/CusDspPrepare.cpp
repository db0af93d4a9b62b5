// The preparation of a custom display before it runs: common code, custom
// code, the marker tests, and the references it needs from outside.
#include "console/customdisplay/CusDspDef.h"
#include "console/customdisplay/CustomCodeMacros.h"

#include "console/base/Clock.h"
#include "console/core/LogFunctions.h"
#include "console/definitions/IncludeFiles.h"
#include "console/scripts/IncludeResolver.h"
#include "console/scripts/InputFieldTypes.h"
#include "console/scripts/ReferenceCollector.h"

#include <algorithm>

namespace tw::customdisplay {
namespace CusDspPrepare {

// A marker counts wherever it stands in a line, with case, so also in a comment such as "#
// {{ONE_SHOT=YES}}". The callers leave out the closing braces, so text after the marker does not
// matter.
bool anyContains(const QStringList& lines, const char* marker)
{
    const QString key = QLatin1String(marker);
    return std::any_of(lines.begin(), lines.end(), [&](const QString& line) { return line.contains(key); });
}

// emptyCounts decides about empty lines: for a script of one empty line the answer is true with it
// and false without.
bool hasNonCommentLine(const QStringList& lines, bool emptyCounts)
{
    return std::any_of(lines.begin(), lines.end(),
        [&](const QString& line) { return line.isEmpty() ? emptyCounts : !line.startsWith(QLatin1Char('#')); });
}

// This table and the three after it are indexed by Platform, so their entries must follow the
// order of that enumeration.
constexpr DisplayScript kCommon[PlatformCount]
    = { CommonNT, CommonUNIX, CommonVMS, CommonAS400, CommonMVS, CommonTandem };
constexpr DisplayScript kMain[PlatformCount] = { MainNT, MainUNIX, MainVMS, MainAS400, MainMVS, MainTandem };
constexpr MenuScript kMenuMain[PlatformCount] = { MenuNT, MenuUNIX, MenuVMS, MenuAS400, MenuMVS, MenuTandem };
constexpr MenuScript kMenuInit[PlatformCount]
    = { MenuInitNT, MenuInitUNIX, MenuInitVMS, MenuInitAS400, MenuInitMVS, MenuInitTandem };

} // namespace CusDspPrepare

using namespace CusDspPrepare;

bool CCusDspDef::HasNoAgentScripts() const
{
    return anyContains(m_d.scripts[PreScript], "{{NO_AGENT_SCRIPTS");
}

bool CCusDspDef::IsOneShot() const
{
    return anyContains(m_d.scripts[PreScript], "{{ONE_SHOT=YES");
}

bool CCusDspDef::UsesConnectedAgentList() const
{
    return anyContains(m_d.scripts[PreScript], "{{CONNECTED_AGENT_LIST=YES");
}

bool CCusDspDef::HasExplorerLayout() const
{
    return anyContains(m_d.scripts[PreScript], "{{LAYOUT=EXPLORER");
}

bool CCusDspDef::HasNoExplorerMenu() const
{
    return anyContains(m_d.scripts[PreScript], "{{EXPLORER_MENU=NO");
}

bool CCusDspDef::HasStartupScriptCode() const
{
    // An empty line counts here, unlike in the pre and post tests, so a start-up script of one
    // empty line still receives the NT common code.
    return hasNonCommentLine(m_d.scripts[StartupScript], true);
}

bool CCusDspDef::HasPreScriptCode() const
{
    return hasNonCommentLine(m_d.scripts[PreScript], false);
}

bool CCusDspDef::HasPostScriptCode() const
{
    return hasNonCommentLine(m_d.scripts[PostScript], false);
}

// Removes just the first line with the marker. Without one, out is not touched and the caller has
// to go on with in.
bool CCusDspDef::TakeReplaceValuesLine(const QStringList& in, QStringList& out)
{
    const QString key = QStringLiteral("{{REPLACE_VALUES=YES");
    for (qsizetype i = 0; i < in.size(); ++i)
        if (in[i].contains(key)) {
            out = in;
            out.removeAt(i);
            return true;
        }
    return false;
}

bool CCusDspDef::CommonCodeHasCode(Platform platform) const
{
    QString prefix = QStringLiteral("#");
    if (platform == PlatformVMS)
        prefix = QStringLiteral("$!");
    else if (platform == PlatformAS400 || platform == PlatformMVS)
        prefix = QStringLiteral("/*,**,*/");
    const QStringList& lines = m_d.scripts[kCommon[platform]];
    return std::any_of(lines.begin(), lines.end(), [&](const QString& line) {
        // An "#include " line counts as code although "#" is the comment prefix for NT, UNIX and
        // Tandem; otherwise common code made up of includes would be taken for empty and not
        // prepended.
        return !line.isEmpty() && (!line.startsWith(prefix) || line.startsWith(QStringLiteral("#include ")));
    });
}

void CCusDspDef::PrependLines(const QStringList& common, QStringList& target)
{
    if (anyContains(target, "{{COMMON_CODE=NO"))
        return;
    // A "#!" line has to stay first to take effect: "#!/bin/sh", "ls" with the common line "x=1"
    // becomes "#!/bin/sh", "x=1", "ls".
    const qsizetype at = !target.isEmpty() && target.first().startsWith(QStringLiteral("#!")) ? 1 : 0;
    target = target.mid(0, at) + common + target.mid(at);
}

// Changes the scripts of the display and its menu options in place. Nothing records that it has
// run, so a second call would insert the common code again.
void CCusDspDef::PrependCommonCode()
{
    bool hasCode[PlatformCount];
    bool any = false;
    for (int p = 0; p < PlatformCount; ++p) {
        hasCode[p] = CommonCodeHasCode(Platform(p));
        any = any || hasCode[p];
    }
    if (!any)
        return;
    const QStringList& nt = m_d.scripts[CommonNT];
    if (hasCode[PlatformNT]) {
        // The main scripts get the common code unless they opt out; these three must also hold
        // code of their own, since otherwise an unused script would turn into one with code.
        const bool startup = HasStartupScriptCode();
        const bool pre = HasPreScriptCode();
        const bool post = HasPostScriptCode();
        PrependLines(nt, m_d.scripts[MainNT]);
        if (startup)
            PrependLines(nt, m_d.scripts[StartupScript]);
        if (pre)
            PrependLines(nt, m_d.scripts[PreScript]);
        if (post)
            PrependLines(nt, m_d.scripts[PostScript]);
    }
    for (int p = PlatformUNIX; p < PlatformCount; ++p)
        if (hasCode[p])
            PrependLines(m_d.scripts[kCommon[p]], m_d.scripts[kMain[p]]);

    for (int i = 0; i < GetMenuCount(); ++i) {
        // The menu is a copy; its changes reach the display through SetMenu at the end of the loop
        // body.
        CMenuDefn menu = GetMenu(i);
        menu.AnalyseScripts();
        auto prepend = [&](MenuScript kind, const QStringList& common) {
            QStringList lines = menu.GetLines(kind);
            PrependLines(common, lines);
            menu.SetLines(kind, lines);
        };
        for (int p = 0; p < PlatformCount; ++p) {
            if (!hasCode[p])
                continue;
            const QStringList& common = m_d.scripts[kCommon[p]];
            prepend(kMenuMain[p], common);
            if (menu.HasCode(kMenuInit[p]))
                prepend(kMenuInit[p], common);
        }
        // These scripts take the NT common code and no other, so common code for UNIX alone leaves
        // them unchanged.
        if (hasCode[PlatformNT]) {
            for (MenuScript kind : { MenuFields, MenuPost, MenuPre, MenuInitPost, MenuInitPre })
                if (menu.HasCode(kind))
                    prepend(kind, nt);
            for (int f = 0; f < menu.GetFieldCount(); ++f) {
                // Refers to the field inside the menu copy, so PrependLines changes its script
                // directly and no setter is needed.
                scripts::CInputField& field = menu.GetField(f);
                if (field.GetType() == scripts::CInputFieldTypes::kScriptButton)
                    PrependLines(nt, field.GetScript());
            }
        }
        SetMenu(menu, i);
    }
}

bool CCusDspDef::ExpandCustomCode(const scripts::CIncludeResolver& resolver)
{
    if (m_d.customCodeFile.isEmpty())
        return true;
    QStringList lines;
    // A missing file is logged and the steps go on with the lines as Lookup left them; the result
    // is still true.
    if (!resolver.Lookup(m_d.customCodeFile, lines))
        LogError(QStringLiteral("Unable to find Custom Code file"),
            QStringList { QStringLiteral("Display ...: %1").arg(m_d.title),
                QStringLiteral("File ......: %1").arg(m_d.customCodeFile) });
    // Includes go first so that macros in the included lines are expanded as well.
    resolver.ExpandPrefix(QStringLiteral("#custom_include "), QString::fromLatin1(kCategory), m_d.title, lines);
    // The macros start from this display and their result then replaces the whole object, so
    // references into the old contents must not be kept across this method.
    CCustomCodeMacros macros(*this, systemClock());
    QStringList log;
    macros.ExpandMacros(lines, log);
    *this = macros.GetDisplay();
    return true;
}

void CCusDspDef::CollectReferences(
    scripts::CReferenceCollector& collector, const definitions::CIncludeFiles* includeFiles) const
{
    collector.Collect(m_d.startupHelp);
    collector.Collect(m_d.description);
    for (DisplayScript kind : kDisplayScriptOrder)
        collector.Collect(m_d.scripts[kind]);
    for (const CMenuDefn& menu : m_d.menus)
        menu.CollectReferences(collector);
    if (m_d.customCodeFile.isEmpty())
        return;
    // The file name is recorded even when includeFiles is null or has no such file; its lines are
    // searched just when it is found.
    collector.AddInclude(m_d.customCodeFile);
    if (const definitions::CIncludeFile* file = includeFiles ? includeFiles->Find(m_d.customCodeFile) : nullptr)
        collector.Collect(file->GetLines());
}

} // namespace tw::customdisplay
