/*
 * Makes fonts whose size in points is turned into pixels for a given resolution. The title and
 * text fonts are fixed choices passed on to CreatePointFont.
 */
#include "console/ui/PointFonts.h"

#include "console/ui/CFontHelper.h"
#include "console/ui/core/PointSizeFont.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

#include <cmath>

namespace tw::ui {

int ScreenDotsPerInch()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? static_cast<int>(std::lround(screen->logicalDotsPerInchY())) : 96;
}

QFont CreatePointFont(
    const QString& face, int points, bool bold, bool italic, bool strikeOut, bool underline, int dotsPerInch)
{
    QFont font;
    font.setFamilies({ face });
    font.setStyleHint(QFont::SansSerif);
    // PointSizeHeight's result is negated to get a pixel size; the lower bound of 1 is there
    // because Qt does not accept a pixel size of zero or less.
    font.setPixelSize(std::max(1, -PointSizeHeight(points, dotsPerInch)));
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    font.setItalic(italic);
    font.setStrikeOut(strikeOut);
    font.setUnderline(underline);
    return font;
}

QFont CreateTitleFont(int dotsPerInch)
{
    // The size changes along with the face: 18 points for the serif one, 12 for its replacement.
    if (CFontHelper::IsFontInstalled(QStringLiteral("MS Serif")))
        return CreatePointFont(QStringLiteral("MS Serif"), 18, false, false, false, false, dotsPerInch);
    return CreatePointFont(QStringLiteral("MS Sans Serif"), 12, false, false, false, false, dotsPerInch);
}

QFont CreateTextFont(int dotsPerInch)
{
    return CreatePointFont(QStringLiteral("MS Sans Serif"), 12, false, false, false, false, dotsPerInch);
}

} // namespace tw::ui
