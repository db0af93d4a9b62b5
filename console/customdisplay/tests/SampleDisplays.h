/*
 * Assembles a display from the menus and fields that the smaller helpers make. Values depend only
 * on the arguments, so two calls with the same title set the same values and their results can be
 * compared. The running number passed down varies pages, types and sizes, so that sibling entries
 * differ and a mix-up between them shows. The functions are inline so that several test sources
 * can include them.
 */
#pragma once
// Displays built in code with every kind of member set: columns, layouts,
// all ten popups with access lines, options with fields, start-up fields,
// seals and texts outside ASCII.

#include "console/customdisplay/CusDspDef.h"

namespace tw::customdisplay::test {

inline QString u(const char16_t* text)
{
    return QString::fromUtf16(text);
}

// Expects n to be zero or more, since the casts would turn negative results into huge unsigned
// numbers. For n = 5 the page is "Page 1", the maximum length 45, the type 5 and the row span 7.
inline scripts::CInputField SampleField(const QString& code, int n)
{
    scripts::CInputField field;
    field.SetCode(code);
    field.SetComment(u(u"Kommentar \u00fc"));
    field.SetDefaultValue(QStringLiteral("  default "));
    field.SetDependsOnCheckbox(QStringLiteral("CK"));
    field.SetDependsOnValue(QStringLiteral("110CKyes"));
    field.SetListValues(QStringLiteral("\\\\a\\\\b"));
    field.SetMask(QStringLiteral("99-99"));
    field.SetPage(QStringLiteral("Page %1").arg(n % 2));
    field.SetTag(QStringLiteral("TAG_") + code);
    field.SetTitle(u(u"Titel \u00e4\u4e2d ") + code);
    // The empty line and the leading spaces are there on purpose: code that drops blank lines or
    // trims scripts would change them.
    field.SetScript({ QStringLiteral("print 1;"), QString(), QStringLiteral("    indented") });
    field.SetFlags(0x11).SetMaxLength(std::uint32_t(40 + n)).SetType(std::uint32_t(n % 29)).SetColumn(2);
    field.SetColour(0x00102030).SetColumnSpan(3).SetRowSpan(std::uint32_t(2 + n));
    return field;
}

inline CMenuDefn SampleMenu(int n)
{
    CMenuDefn menu;
    // The popup number runs from 1 to 10 and wraps, so n = 0 gives popup 1 and n = 10 gives popup
    // 1 again. Popup titles in SampleDisplay are indexed from 0 instead.
    menu.SetPopup(std::uint32_t(1 + n % 10));
    menu.SetPosition(std::uint32_t(n + 1));
    menu.SetEnableCondition(QStringLiteral("AA=1"));
    menu.SetIcon(QStringLiteral("icon%1").arg(n));
    menu.SetTitle(u(u"Option \u00f8 %1").arg(n));
    menu.SetEnableMode(2);
    menu.SetConfirm(1);
    // Only entry 0 is the default, so a display with several sample entries has one default at
    // most.
    menu.SetDefault(n == 0 ? 1 : 0);
    menu.SetDropEntry(1);
    menu.SetAccess({ QStringLiteral("Everyone:Execute"), QStringLiteral("Admins:Full") });
    menu.SetDescription({ QStringLiteral("<body>"), u(u"<p>Hilfe \u00e9</p>"), QStringLiteral("</body>") });
    menu.SetScriptNT({ QStringLiteral("use Quenra;"), QString(), QStringLiteral("    print \"nt\";") });
    menu.SetScriptPre({ QStringLiteral("# {{PRESERVE_MENU"), QStringLiteral("pre();") });
    menu.SetInitScriptPre({ QStringLiteral("initpre();") });
    // Comes after the pre script with its {{PRESERVE_MENU line is set; keep this order.
    menu.UpdatePreserveFlag();
    menu.SetSealNT(QStringLiteral("SEAL-NT-%1").arg(n));
    menu.SetSealTandem(QStringLiteral("SEAL-T"));
    menu.SetInitSealVMS(QStringLiteral("INIT-VMS"));
    menu.AddField(SampleField(QStringLiteral("M1"), n));
    // The second field gets n + 1, so it lands on the other page and differs from M1 in type,
    // length and row span.
    menu.AddField(SampleField(QStringLiteral("M2"), n + 1));
    return menu;
}

inline CCusDspDef SampleDisplay(const QString& title)
{
    CCusDspDef display;
    display.SetTitle(title);
    display.SetFolder(QStringLiteral("{A}Tools"));
    display.SetCustomCodeFile(QStringLiteral("Custom Code Display = ") + title);
    display.SetEditableFlag(0);
    display.SetAccess({ QStringLiteral("Everyone:Read"), u(u"J\u00fcrgen:Full") });
    display.SetDescription(
        { QStringLiteral("<body>"), u(u"<p>\u00dcbersicht \u65e5\u672c</p>"), QStringLiteral("</body>") });
    display.SetPostScript({ QStringLiteral("post();"), QString() });
    // The doubled and trailing spaces around the title are part of the sample, as is the indented
    // last line.
    display.SetPreScript({ QStringLiteral("# @{{AUTOSTART_DISPLAY_TITLE  Other Display "),
        QStringLiteral("# @{{WINDOW_GROUP_TAG group"), QStringLiteral("    indented pre") });
    display.SetServiceDisplay(1);
    display.SetRefreshInterval(-30);
    LOGFONT font;
    font.lfHeight = -13;
    font.lfWeight = 700;
    font.lfItalic = 1;
    font.lfCharSet = 238;
    font.lfPitchAndFamily = 34;
    font.lfFaceName = QStringLiteral("Courier New Baltic");
    display.SetFont(font);
    display.SetBackgroundColour(0x00E0F0FF);
    display.SetGridLineColour(0x00808080);
    display.SetTextColour(0x00000080);
    display.SetFillBackground(0);
    display.SetAlternateBars(1);
    display.SetCustomAppearance(1);
    display.SetGridLines(0);
    display.SetExtraRowHeight(3);
    display.SetRowsPerBar(4);
    display.SetCommonCodeNT({ QStringLiteral("sub common { 1 }") });
    // Some scripts are set to empty lists beside filled ones, so both cases occur in one display.
    display.SetCommonCodeMVS({});
    display.SetMainScriptUNIX({ QStringLiteral("#!/bin/sh"), u(u"echo \"\u00e4\"") });
    display.SetMainScriptTandem({});
    display.SetCacheEnabled(1);
    display.SetCacheDays(3);
    // Names the two start-up fields added at the end of this function; change the codes together.
    display.SetCacheFields(QStringLiteral("S1,S2"));
    display.SetDataSource(1);
    display.SetDropTarget(1);
    display.SetDropDisplays({ QStringLiteral("Processes"), u(u"Dienste \u00df") });
    display.SetSealNT(QStringLiteral("SEALNT"));
    display.SetSealMVS(QStringLiteral("SEALMVS"));
    display.SetAllowMultipleCopies(1);
    display.SetServiceHelp({ QStringLiteral("Service help") });
    for (int n = 1; n <= 3; ++n) {
        CColumnDefn column;
        // Comes first so that the values set after it stand. The three columns get align 0, 1, 2,
        // sort 1, 2, 3, display 2, 4, 6 and preserve 1, 0, 1.
        column.InitNumbered(n);
        column.SetAlign(n - 1);
        column.SetSort(n);
        column.SetDisplayAs(n * 2);
        column.SetPreserve(n % 2);
        column.SetTitle(u(u"Spalte \u00e4 %1").arg(n));
        display.AddColumn(column);
    }
    for (int p = 0; p < CCusDspDef::kPopupCount; ++p) {
        display.SetMenuPopupTitle(p, u(u"Popup \u00e5 %1").arg(p));
        display.AddMenuPopupAccessLine(p, QStringLiteral("Everyone:Execute"));
        // Popups 0, 3, 6 and 9 get a second access line, so lists of different lengths stand side
        // by side.
        if (p % 3 == 0)
            display.AddMenuPopupAccessLine(p, QStringLiteral("Admins:Full %1").arg(p));
    }
    display.AddMenu(SampleMenu(0));
    display.AddMenu(SampleMenu(1));
    CCusDspLayout layout;
    layout.SetName(u(u"Kompakt \u00e4"));
    layout.SetCodes(QStringLiteral("SV,AB,AA"));
    display.AddLayout(layout);
    display.SetOption420(1);
    display.SetStartupHelp({ u(u"Start \u00e4"), QString() });
    display.SetStartupScript({ QStringLiteral("start();") });
    display.AddField(SampleField(QStringLiteral("S1"), 5));
    display.AddField(SampleField(QStringLiteral("S2"), 6));
    return display;
}

} // namespace tw::customdisplay::test
