#pragma once
// CBackgroundLogo paints the console's empty window area: a tiled
// background with the logo in the middle and a few centred lines of text
// under it (version, special build, web and e-mail addresses and the
// branding's own lines). The logo, the addresses and the extra lines come
// from the branding, the version texts from the program's version record.
//
// A short-lived painter: build one, prepare a background or paint into a
// painter, and let it go. The branding must outlive it. UI thread only.

#include "console/core/VersionInfo.h"

#include <QFont>
#include <QImage>
#include <QStringList>

class QPainter;
class QPaintDevice;

namespace tw::settings {
class CResellerConfig;
}

namespace tw::ui {

class CBackgroundLogo {
public:
    explicit CBackgroundLogo(const settings::CResellerConfig& branding);

    // The plain tile when the branding hides the built-in lines, the
    // patterned one otherwise.
    QImage LoadTileBitmap() const;

    // A background three tiles wide and three high with the logo centred
    // and, `withText`, the lines under it (`allLines` adds the blank line
    // and the addresses). Fonts are sized for `device`'s resolution.
    QImage PrepareBackground(const QPaintDevice& device, bool withText, bool allLines);

    // Paints logo and, `withText`, the lines centred in a `width` x `height`
    // area of the painter; the caller paints the background. The painter's
    // state is restored.
    void PaintLogo(const QPaintDevice& device, QPainter& painter, int width, int height, bool withText, bool allLines);

    // The text font: "MS Sans Serif" at 11 points of `device`'s resolution.
    void CreateTextFont(const QPaintDevice& device);
    void BuildLines(bool allLines);

    const QStringList& Lines() const { return m_lines; }
    // The widest line and the summed heights of the lines last painted.
    QSize TextBlockSize() const { return { m_widestLine, m_totalTextHeight }; }
    const QFont& TextFont() const { return m_font; }

private:
    // Logo and lines centred in the area.
    void paintCentred(QPainter& painter, const QImage& logo, int width, int height, bool withText);

    const settings::CResellerConfig& m_branding;
    int m_fontHeight = 0;
    int m_totalTextHeight = 0;
    int m_widestLine = 0;
    QStringList m_lines;
    QFont m_font;
    CVersionInfo m_version;
};

} // namespace tw::ui
