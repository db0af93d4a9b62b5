/*
 * Composes the logo and the text lines and paints them as one centred block. PrepareBackground
 * paints onto a tiled image of its own, PaintLogo onto the caller's painter; both rebuild the font
 * and the lines when text is wanted and then share paintCentred. That order is needed because
 * paintCentred measures m_lines with m_font. The measured sizes stay in members until the next
 * painting, where TextBlockSize reads them.
 */
#include "console/frame/CBackgroundLogo.h"

#include "console/settings/CResellerConfig.h"
#include "console/ui/DrawingHelpers.h"
#include "console/ui/NumberedResources.h"
#include "console/ui/core/BackgroundLines.h"

#include <QFontMetrics>
#include <QPainter>

namespace tw::ui {

CBackgroundLogo::CBackgroundLogo(const settings::CResellerConfig& branding)
    : m_branding(branding)
{
}

QImage CBackgroundLogo::LoadTileBitmap() const
{
    const int tile = m_branding.IsBlankDesktop() ? IDB_BACKGROUND_TILE_BRANDED : IDB_BACKGROUND_TILE;
    return QImage::fromData(LoadBitmapResource(tile), "BMP");
}

void CBackgroundLogo::CreateTextFont(const QPaintDevice& device)
{
    // Adding 36, half of 72, rounds to the nearest pixel: at 96 dpi 1092 / 72 gives 15, at 120 dpi
    // 1356 / 72 gives 18.
    m_fontHeight = (11 * device.logicalDpiY() + 36) / 72;
    m_font = QFont(QStringLiteral("MS Sans Serif"));
    // A size in pixels keeps the text the same height even when the image painted on reports
    // another resolution than `device`.
    m_font.setPixelSize(m_fontHeight);
    m_font.setWeight(QFont::Thin);
}

void CBackgroundLogo::BuildLines(bool allLines)
{
    BackgroundTexts texts;
    texts.version = m_version.GetVersionText();
    texts.specialBuild = m_version.GetSpecialBuild();
    texts.url = m_branding.GetUrl();
    texts.email = m_branding.GetEmail();
    texts.brandingOnly = m_branding.IsBlankDesktop();
    texts.extraLines = m_branding.GetTextLines();
    m_lines = BuildBackgroundLines(texts, allLines);
}

QImage CBackgroundLogo::PrepareBackground(const QPaintDevice& device, bool withText, bool allLines)
{
    const QImage tile = LoadTileBitmap();
    const QImage logo = m_branding.LoadLogo(false);
    QImage background(3 * tile.width(), 3 * tile.height(), QImage::Format_RGB32);
    // At ratio 1 a painter unit is one pixel, so the nine tiles cover the image exactly.
    background.setDevicePixelRatio(1.0);
    QPainter painter(&background);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 3; ++x)
            painter.drawImage(x * tile.width(), y * tile.height(), tile);
    }
    if (withText) {
        CreateTextFont(device);
        BuildLines(allLines);
    }
    paintCentred(painter, logo, background.width(), background.height(), withText);
    return background;
}

void CBackgroundLogo::PaintLogo(
    const QPaintDevice& device, QPainter& painter, int width, int height, bool withText, bool allLines)
{
    if (withText) {
        CreateTextFont(device);
        BuildLines(allLines);
    }
    paintCentred(painter, m_branding.LoadLogo(false), width, height, withText);
}

void CBackgroundLogo::paintCentred(QPainter& painter, const QImage& logo, int width, int height, bool withText)
{
    QList<QSize> extents;
    // Reset even without text, so that TextBlockSize then reports 0 by 0.
    m_totalTextHeight = 0;
    m_widestLine = 0;
    if (withText) {
        const QFontMetrics metrics(m_font);
        for (const QString& line : std::as_const(m_lines)) {
            const QSize extent = metrics.size(Qt::TextSingleLine, line);
            extents.append(extent);
            m_totalTextHeight += extent.height();
            m_widestLine = std::max(m_widestLine, extent.width());
        }
    }
    // Without a logo the lines are centred as if it had no size.
    const QSize logoSize = logo.isNull() ? QSize(0, 0) : logo.size();
    const int logoLeft = (width - logoSize.width()) / 2;
    // Logo and text count as one block: a height of 600, a logo of 100 and 39 of text put the logo
    // at 461 / 2 = 230 and the first line at 330.
    const int logoTop = (height - logoSize.height() - m_totalTextHeight) / 2;
    if (!logo.isNull())
        DrawTransparentBitmap(painter, logo, logoLeft, logoTop, Qt::white);
    if (!withText)
        return;
    painter.save();
    painter.setFont(m_font);
    painter.setPen(Qt::black);
    painter.setBackgroundMode(Qt::TransparentMode);
    int y = logoTop + logoSize.height();
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        // extents was filled from the same list above, so the indexes match.
        const QSize& extent = extents[i];
        const QRect line(width / 2 - extent.width() / 2, y, extent.width(), extent.height());
        painter.drawText(line, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, m_lines[i]);
        y += extent.height();
    }
    painter.restore();
}

} // namespace tw::ui
