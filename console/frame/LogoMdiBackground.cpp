#include "console/frame/LogoMdiBackground.h"

#include "console/frame/CBackgroundLogo.h"

#include <QPainter>

namespace tw::ui {

LogoMdiBackground::LogoMdiBackground(const settings::CResellerConfig& branding)
    : m_branding(branding)
{
}

QPixmap LogoMdiBackground::BackgroundTile() const
{
    return QPixmap::fromImage(CBackgroundLogo(m_branding).LoadTileBitmap());
}

void LogoMdiBackground::DrawLogo(QPainter& painter, const QSize& size) const
{
    // The painter's lines are built afresh for each paint: the version and
    // branding texts are read when it is made.
    CBackgroundLogo logo(m_branding);
    logo.PaintLogo(*painter.device(), painter, size.width(), size.height(), true, true);
}

} // namespace tw::ui
