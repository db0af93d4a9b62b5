#pragma once
// A report control for tests: a fixed font, a fixed size, the recording
// owner, three columns "Name", "Size", "Kind" of 100 pixels shown in
// column order, and items filled from texts.

#include "console/reports/reportctrl/tests/RecordingOwner.h"
#include "console/reports/reportctrl/ui/CReportCtrl.h"
#include "console/ui/CFlatHeaderCtrl.h"

#include <QApplication>
#include <QImage>
#include <QScrollBar>
#include <QStringList>
#include <QTest>

#include <gtest/gtest.h>

namespace tw::reports::test {

inline QFont FixedFont(int pixels = 13)
{
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setPixelSize(pixels);
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

struct ReportCtrlFixture {
    explicit ReportCtrlFixture(quint32 style = 0, QSize size = QSize(400, 300))
    {
        control.setFont(FixedFont());
        control.resize(size);
        control.ModifyStyle(0, style);
        control.SetOwner(&owner);
        const QStringList titles { QStringLiteral("Name"), QStringLiteral("Size"), QStringLiteral("Kind") };
        for (int column = 0; column < titles.size(); ++column) {
            CReportColumn entry;
            entry.width = 100;
            entry.title = titles.at(column);
            control.InsertColumn(column, entry);
            control.ShowColumn(column, column);
        }
    }

    // One item per row of texts, column by column.
    void AddRows(const QList<QStringList>& rows)
    {
        for (const QStringList& texts : rows) {
            const int item = control.AddItem(texts.value(0));
            for (int column = 1; column < texts.size(); ++column)
                control.SetItemText(item, column, texts.at(column));
        }
    }

    void AddNumbered(int count)
    {
        for (int item = 0; item < count; ++item)
            AddRows({ { QStringLiteral("item %1").arg(item), QString::number(item) } });
    }

    // Shows the control, active and focused.
    void Show()
    {
        control.show();
        control.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&control));
        control.setFocus();
        QApplication::processEvents();
    }

    QImage Render()
    {
        QImage image(control.viewport()->size(), QImage::Format_RGB32);
        image.fill(Qt::magenta);
        control.viewport()->render(&image);
        return image;
    }

    QList<int> Selected() const
    {
        QList<int> items;
        for (int item = control.GetFirstSelectedItem(); item != kNoItem; item = control.GetNextSelectedItem(item))
            items.append(item);
        return items;
    }

    // The centre of a cell of a row in view, client coordinates.
    QPoint CellCentre(int row, int position) const
    {
        QRect rect;
        control.GetRowRect(row, position, rect, true);
        return rect.center();
    }

    testing::RecordingOwner owner;
    CReportCtrl control;
};

} // namespace tw::reports::test
