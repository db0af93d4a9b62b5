#include "console/ui/CColorListCtrl.h"

#include "console/ui/core/ItemRoles.h"

#include <QHeaderView>
#include <QStandardItemModel>
#include <QTest>

#include <gtest/gtest.h>

namespace tw::ui {
namespace ccolor_list_ctrl_test {

// Three rows of (name, count) whose counts sort as numbers.
class CColorListCtrlTest : public ::testing::Test {
protected:
    CColorListCtrlTest()
    {
        const struct {
            const char* name;
            int count;
        } rows[] = { { "beta", 10 }, { "alpha", 9 }, { "gamma", 100 } };
        m_model.setHorizontalHeaderLabels({ QStringLiteral("Name"), QStringLiteral("Count") });
        for (const auto& row : rows) {
            auto* name = new QStandardItem(QLatin1String(row.name));
            name->setData(QLatin1String(row.name), RawValueRole);
            auto* count = new QStandardItem(QString::number(row.count));
            count->setData(row.count, RawValueRole);
            m_model.appendRow({ name, count });
        }
        m_list.SetSourceModel(&m_model);
    }

    QStringList Column(int column) const
    {
        QStringList texts;
        for (int row = 0; row < m_model.rowCount(); ++row)
            texts.append(m_list.model()->index(row, column).data().toString());
        return texts;
    }

    QStandardItemModel m_model;
    CColorListCtrl m_list;
};

TEST_F(CColorListCtrlTest, SortsByTheRawValuesOfAColumn)
{
    EXPECT_EQ(Column(0), (QStringList { QStringLiteral("alpha"), QStringLiteral("beta"), QStringLiteral("gamma") }));
    m_list.SortByColumn(1, true);
    EXPECT_EQ(Column(1), (QStringList { QStringLiteral("9"), QStringLiteral("10"), QStringLiteral("100") }));
    m_list.SortByColumn(1, false);
    EXPECT_EQ(Column(1), (QStringList { QStringLiteral("100"), QStringLiteral("10"), QStringLiteral("9") }));
    EXPECT_EQ(m_list.SourceRow(0), 2);
    // The model keeps its own order.
    EXPECT_EQ(m_model.item(0)->text(), QStringLiteral("beta"));

    // A click on a heading sorts by that column.
    m_list.resize(400, 200);
    m_list.show();
    QHeaderView* header = m_list.header();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
        QPoint(header->sectionViewportPosition(0) + header->sectionSize(0) / 2, header->height() / 2));
    EXPECT_EQ(header->sortIndicatorSection(), 0);
    EXPECT_EQ(Column(0).size(), 3);
}

TEST_F(CColorListCtrlTest, SelectionByRowAndByText)
{
    EXPECT_EQ(m_list.GetFirstSelected(), -1);
    m_list.SelectItem(2, true);
    m_list.SelectItem(1, true);
    EXPECT_EQ(m_list.GetFirstSelected(), 1);
    EXPECT_EQ(m_list.GetSelectedTexts(0), (QStringList { QStringLiteral("beta"), QStringLiteral("gamma") }));
    m_list.SelectItem(1, false);
    EXPECT_EQ(m_list.GetSelectedTexts(1), QStringList { QStringLiteral("100") });

    m_list.SelectByColumnText({ QStringLiteral("alpha"), QStringLiteral("delta") }, 0);
    EXPECT_EQ(m_list.GetSelectedTexts(0), QStringList { QStringLiteral("alpha") });
    m_list.SelectItem(7, true);
    EXPECT_EQ(m_list.GetSelectedTexts(0), QStringList { QStringLiteral("alpha") });
}

TEST_F(CColorListCtrlTest, AutoSizeFitsTheWidestText)
{
    m_model.item(1, 0)->setText(QString(60, QLatin1Char('w')));
    m_list.AutoSizeColumns();
    EXPECT_GE(m_list.columnWidth(0), m_list.fontMetrics().horizontalAdvance(QString(60, QLatin1Char('w'))));
}

} // namespace ccolor_list_ctrl_test
} // namespace tw::ui
