#pragma once
// The tabbed workspace's background from the background logo painter: its
// tile, and its logo with all of its lines over the workspace.
//
// The branding must outlive the object. UI thread only.

#include "console/ui/MdiBackgroundPainter.h"

namespace tw::settings {
class CResellerConfig;
}

namespace tw::ui {

class LogoMdiBackground final : public MdiBackgroundPainter {
public:
    explicit LogoMdiBackground(const settings::CResellerConfig& branding);

    QPixmap BackgroundTile() const override;
    void DrawLogo(QPainter& painter, const QSize& size) const override;

private:
    const settings::CResellerConfig& m_branding;
};

} // namespace tw::ui
