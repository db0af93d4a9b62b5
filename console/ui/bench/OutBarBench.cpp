// The outlook bar's repaint with 50 folders of 200 items against a plain
// widget that paints the same buttons, images and labels at places worked
// out beforehand.

#include "console/ui/CGfxOutBarCtrl.h"
#include "console/ui/DrawingHelpers.h"
#include "console/ui/SysColor.h"

#include "testing/GuiBenchRatios.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QPainter>
#include <QWindow>

#include <benchmark/benchmark.h>

namespace {

constexpr int kFolders = 50;
constexpr int kItems = 200;
// Counted from 0, so this is the 26th folder.
constexpr int kOpenFolder = 25;
const QRect kBarRect(0, 0, 240, 2000);

using namespace tw::syscolors;
using tw::ui::SysColor;

// Pumps events until the platform reports the window exposed, so that the repaints timed later
// have a window to reach. windowHandle() is null until the native window exists. It gives up after
// 100 rounds and returns either way.
void ShowExposed(QWidget& widget)
{
    widget.show();
    for (int round = 0; round < 100 && !(widget.windowHandle() != nullptr && widget.windowHandle()->isExposed());
         ++round)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Four images, matching the item % 4 by which Fill and PlainBar pick one.
tw::ui::OutBarImageList Images()
{
    tw::ui::OutBarImageList images;
    for (const QColor colour : { Qt::red, Qt::green, Qt::blue, Qt::yellow }) {
        QPixmap pixmap(16, 16);
        pixmap.fill(colour);
        images.append(pixmap);
    }
    return images;
}

// Used for the bar and for the plain widget's labels, so both draw the same strings: folder 25,
// item 3 gives "Display 25.3".
QString ItemText(int folder, int item)
{
    return QStringLiteral("Display %1.%2").arg(folder).arg(item);
}

void Fill(tw::ui::CGfxOutBarCtrl& bar)
{
    for (int folder = 0; folder < kFolders; ++folder) {
        bar.AddFolder(QStringLiteral("Folder %1").arg(folder), std::uint32_t(folder));
        for (int item = 0; item < kItems; ++item)
            bar.InsertItem(folder, -1, ItemText(folder, item), item % 4, std::uint32_t(item));
    }
    // Selected last, since folder 25 exists only once the loop has added it.
    bar.SetSelFolder(kOpenFolder);
}

void BM_OutBarRepaint(benchmark::State& state)
{
    // The shared state and the images are declared before the bar, so they are destroyed after it.
    tw::ui::OutBarSharedState shared;
    const tw::ui::OutBarImageList images = Images();
    tw::ui::CGfxOutBarCtrl bar(shared, nullptr);
    bar.SetImageList(&images, tw::ui::CGfxOutBarCtrl::fSmallIconList);
    bar.Create(kBarRect, nullptr, tw::ui::CGfxOutBarCtrl::fSmallIcon);
    Fill(bar);
    ShowExposed(bar);
    // repaint() paints before it returns, where update() would only queue a paint event; filling
    // and first showing stay outside the timing.
    for (auto _ : state)
        bar.repaint();
}
BENCHMARK(BM_OutBarRepaint)->UseRealTime();

// What the bar draws, laid out once.
struct PlainLayout {
    // buttons and names run in parallel, one entry per folder.
    QList<QRect> buttons;
    QList<QString> names;
    QRect inside;
    // images, labels and texts run in parallel, one entry per item taken from the open folder.
    QList<QPoint> images;
    QList<QPoint> labels;
    QList<QString> texts;
};

class PlainBar final : public QWidget {
public:
    PlainBar(PlainLayout layout, tw::ui::OutBarImageList images)
        : m_layout(std::move(layout))
        , m_images(std::move(images))
    {
    }

protected:
    // The background goes first, since the buttons are drawn over it. The clip is set only after
    // the buttons, which it would otherwise cut to the inside area.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(m_layout.inside, SysColor(AppWorkspace));
        for (qsizetype button = 0; button < m_layout.buttons.size(); ++button) {
            const QRect& rect = m_layout.buttons[button];
            painter.setPen(SysColor(BtnShadow));
            painter.drawLine(rect.topLeft(), rect.topRight());
            // The shadow line has the top row, so the face starts one pixel lower, and the fill
            // below leaves a one-pixel rim for the 3D edge. A button 20 pixels high gets a face of
            // 19 and a fill of 17.
            const QRect face = rect.adjusted(0, 1, 0, 0);
            tw::ui::Draw3dRect(painter, face, SysColor(BtnHighlight), SysColor(BtnShadow));
            painter.fillRect(face.adjusted(1, 1, -1, -1), SysColor(BtnFace));
            painter.setPen(Qt::black);
            painter.drawText(face, Qt::AlignCenter | Qt::TextSingleLine, m_layout.names[button]);
        }
        painter.setClipRect(m_layout.inside);
        painter.setPen(SysColor(Window));
        for (qsizetype item = 0; item < m_layout.images.size(); ++item) {
            painter.drawPixmap(m_layout.images[item], m_images[item % 4]);
            painter.drawText(m_layout.labels[item], m_layout.texts[item]);
        }
    }

private:
    PlainLayout m_layout;
    tw::ui::OutBarImageList m_images;
};

void BM_PlainBarRepaint(benchmark::State& state)
{
    // The places come from a bar of the same content, outside the timing.
    tw::ui::OutBarSharedState shared;
    const tw::ui::OutBarImageList images = Images();
    tw::ui::CGfxOutBarCtrl bar(shared, nullptr);
    bar.SetImageList(&images, tw::ui::CGfxOutBarCtrl::fSmallIconList);
    bar.Create(kBarRect, nullptr, tw::ui::CGfxOutBarCtrl::fSmallIcon);
    Fill(bar);
    PlainLayout layout;
    for (int folder = 0; folder < kFolders; ++folder) {
        tw::ui::OutBarRect rect;
        bar.GetFolderRect(folder, rect);
        layout.buttons.append(rect.ToQRect());
        layout.names.append(bar.GetFolderText(folder));
    }
    layout.inside = bar.GetInsideRect().ToQRect();
    const QFontMetrics metrics(bar.font());
    const auto [first, last] = bar.GetVisibleRange();
    // Takes one item past the visible range, for a row that shows only in part; PlainBar's clip
    // trims it. With 200 items and last at 199, the count check ends the loop at 199.
    for (int item = first; item <= last + 1 && item < bar.GetItemCount(); ++item) {
        const tw::ui::OutBarRect rect = bar.GetItemRect(item);
        layout.images.append(QPoint(rect.left + 2, rect.top));
        // drawText at a point takes the baseline, not the top, hence the ascent. The 16-pixel
        // image covers offsets 2 to 17, so a label at 22 leaves a gap of 4.
        layout.labels.append(QPoint(rect.left + 22, rect.top + metrics.ascent()));
        layout.texts.append(ItemText(kOpenFolder, item));
    }
    // The bar has served its purpose once its places are copied; hidden, it takes no painting
    // during the timed loop.
    bar.hide();
    PlainBar plain(std::move(layout), images);
    plain.setGeometry(kBarRect);
    ShowExposed(plain);
    for (auto _ : state)
        plain.repaint();
}
BENCHMARK(BM_PlainBarRepaint)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    // The names carry the suffix that UseRealTime adds, and must change along with the functions
    // registered above.
    static constexpr tw::testsupport::BenchRatio kRatios[] = {
        { "BM_OutBarRepaint/real_time", "BM_PlainBarRepaint/real_time", 2.0 },
    };
    return tw::testsupport::RunGuiBenchmarksWithRatios(argc, argv, kRatios);
}
