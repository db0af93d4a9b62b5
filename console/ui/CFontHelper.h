#pragma once
// The console's fixed set of fonts, made at a size in points. Stateless;
// each call returns a new font value. UI thread only.
//
// Qt never fails to make a font: a face that is not installed is replaced
// by the closest one of the same kind (fixed pitch, sans-serif).

#include <QFont>
#include <QString>

namespace tw::ui {

class CFontHelper {
public:
    // True when a font family of that name is installed (any case).
    static bool IsFontInstalled(const QString& face);

    static QFont CreateNamedFont(const QString& face, int points, bool bold, bool italic);
    // "Courier New", fixed pitch.
    static QFont CreateCourierNewFont(int points, bool bold);
    // "Courier New" at 10 points, not bold: the font of lists of fixed-width text.
    static QFont CreateCourierFont10() { return CreateCourierNewFont(10, false); }
    // "Microsoft Sans Serif", else "MS Sans Serif", else a sans-serif face.
    static QFont CreateSansSerifFont(int points, bool bold);
    // "Small Fonts", else a sans-serif face.
    static QFont CreateSmallFont(int points);
};

// The font of every script editor of the console: "Courier New" at 10 points.
inline QFont CreateScriptEditFont()
{
    return CFontHelper::CreateCourierFont10();
}

} // namespace tw::ui
