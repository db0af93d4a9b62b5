/*
 * Checks a two-column model filled from a flat list that alternates names and values. Each case
 * builds a model, lets Qt's model tester examine it and then compares both columns as text. The
 * second test covers the headers and the raw value role.
 */
#include "console/ui/core/PropertiesModel.h"

#include "console/ui/core/ItemRoles.h"

#include <QAbstractItemModelTester>

#include <gtest/gtest.h>

namespace properties_model_test {

using namespace tw::ui;

// Reads through the model's index and the default display role, the way a view would, so the row
// count is exercised along with the data.
QStringList column(const PropertiesModel& model, int column)
{
    QStringList texts;
    for (int row = 0; row < model.rowCount(); ++row)
        texts.append(model.index(row, column).data().toString());
    return texts;
}

TEST(PropertiesModel, NamesAndValuesFromPairs)
{
    struct Case {
        QStringList pairs;
        QStringList names;
        QStringList values;
    };
    const Case cases[] = {
        { { QStringLiteral("Size"), QStringLiteral("10 KB"), QStringLiteral("Owner"), QStringLiteral("root") },
            { QStringLiteral("Size"), QStringLiteral("Owner") }, { QStringLiteral("10 KB"), QStringLiteral("root") } },
        // An odd count: the last name gets an empty value.
        { { QStringLiteral("Size"), QStringLiteral("10 KB"), QStringLiteral("Owner") },
            { QStringLiteral("Size"), QStringLiteral("Owner") }, { QStringLiteral("10 KB"), QString() } },
        { {}, {}, {} },
    };
    for (const Case& c : cases) {
        PropertiesModel model(c.pairs);
        // In fatal mode a broken model contract aborts the run instead of only logging a warning.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
        EXPECT_EQ(model.columnCount(), PropertiesModel::ColumnCount);
        // Pairs are split by position: entry 0 is a name, entry 1 its value, entry 2 the next
        // name. Four strings therefore give two rows, and so do three.
        EXPECT_EQ(column(model, PropertiesModel::PropertyColumn), c.names);
        EXPECT_EQ(column(model, PropertiesModel::ValueColumn), c.values);
    }
}

TEST(PropertiesModel, HeadersAndRawValues)
{
    PropertiesModel model({ QStringLiteral("Size"), QStringLiteral("10") });
    EXPECT_EQ(model.headerData(PropertiesModel::PropertyColumn, Qt::Horizontal, Qt::DisplayRole).toString(),
        QStringLiteral("Property"));
    EXPECT_EQ(model.headerData(PropertiesModel::ValueColumn, Qt::Horizontal, Qt::DisplayRole).toString(),
        QStringLiteral("Value"));
    EXPECT_EQ(model.index(0, PropertiesModel::ValueColumn).data(RawValueRole).toString(), QStringLiteral("10"));
}

} // namespace properties_model_test
