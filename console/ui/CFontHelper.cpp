/*
 * Builds each font from a list of families in order of preference, plus a style hint that steers
 * Qt's substitute when none of them is installed. The public methods differ in the families, hint
 * and extra attributes they pass on.
 */
#include "console/ui/CFontHelper.h"

#include <QFontDatabase>
#include <QStringList>

namespace tw::ui {
namespace {

QFont makeFont(const QStringList& families, int points, bool bold, QFont::StyleHint hint)
{
    // Starts from the application's default font, so attributes not set here come from it. The
    // point size must be above zero; Qt ignores other values.
    QFont font;
    font.setFamilies(families);
    font.setStyleHint(hint);
    font.setPointSize(points);
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    return font;
}

} // namespace

bool CFontHelper::IsFontInstalled(const QString& face)
{
    return QFontDatabase::families().contains(face, Qt::CaseInsensitive);
}

QFont CFontHelper::CreateNamedFont(const QString& face, int points, bool bold, bool italic)
{
    // No kind of face is known for a free name, so the hint states no preference.
    QFont font = makeFont({ face }, points, bold, QFont::AnyStyle);
    font.setItalic(italic);
    return font;
}

QFont CFontHelper::CreateCourierNewFont(int points, bool bold)
{
    QFont font = makeFont({ QStringLiteral("Courier New") }, points, bold, QFont::TypeWriter);
    font.setFixedPitch(true);
    return font;
}

QFont CFontHelper::CreateSansSerifFont(int points, bool bold)
{
    return makeFont(
        { QStringLiteral("Microsoft Sans Serif"), QStringLiteral("MS Sans Serif") }, points, bold, QFont::SansSerif);
}

QFont CFontHelper::CreateSmallFont(int points)
{
    return makeFont({ QStringLiteral("Small Fonts") }, points, false, QFont::SansSerif);
}

} // namespace tw::ui
