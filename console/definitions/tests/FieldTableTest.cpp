/*
 * Checks the tables that turn objects into coded text lines and hand read values back to their
 * fields. A small shelf with parts stands in for a real definition: one table describes a part,
 * and the shelf's table nests it as a block. Rows are written in the order they were added to a
 * table.
 */
#include "console/definitions/FieldTable.h"

#include <gtest/gtest.h>

#include <vector>

namespace tw::definitions {
namespace field_table_test {

struct Part {
    QString name;
    QString note;
};

class Shelf {
public:
    const QString& GetTitle() const { return m_title; }
    void SetTitle(const QString& title) { m_title = title; }
    const std::vector<Part>& GetParts() const { return m_parts; }
    void AddPart(const Part& part) { m_parts.push_back(part); }

private:
    QString m_title;
    std::vector<Part> m_parts;
};

// The separator comes first, so each part's lines open with "#". The fields are bound directly
// here, while the shelf's title goes through a getter and a setter.
FieldTable<Part> partFields()
{
    FieldTable<Part> table;
    table.Separator().Text(201, &Part::name).Text(202, &Part::note);
    return table;
}

FieldTable<Shelf> shelfFields(const FieldTable<Part>& parts)
{
    FieldTable<Shelf> table;
    table.Text(101, &Shelf::GetTitle, &Shelf::SetTitle)
        .Blocks(&Shelf::GetParts, parts, QLatin1StringView("@P@"))
        .Separator();
    return table;
}

QStringList written(const FieldTable<Shelf>& table, const Shelf& shelf)
{
    QStringList lines;
    qsizetype index = 0;
    table.Write(shelf, lines, index);
    // Write moves the index past the last line it wrote; anything in the list beyond that is cut
    // off.
    lines.resize(index);
    return lines;
}

TEST(FieldTableTest, BlocksWriteEachElementsLinesAndItsMarkerAndSeparatorsWriteHashLines)
{
    const FieldTable<Part> parts = partFields();
    const FieldTable<Shelf> table = shelfFields(parts);
    Shelf shelf;
    shelf.SetTitle(QStringLiteral("Top"));
    shelf.AddPart({ QStringLiteral("Bolt"), QStringLiteral("M4") });
    shelf.AddPart({ QStringLiteral("Nut"), QString() });

    // The title, four lines for each of the two parts and the closing separator make ten lines.
    // The empty note still writes its code and a trailing space.
    EXPECT_EQ(written(table, shelf),
        QStringList({ QStringLiteral("101 Top"), QStringLiteral("#"), QStringLiteral("201 Bolt"),
            QStringLiteral("202 M4"), QStringLiteral("@P@"), QStringLiteral("#"), QStringLiteral("201 Nut"),
            QStringLiteral("202 "), QStringLiteral("@P@"), QStringLiteral("#") }));

    // A shelf without parts writes no marker, only its title and its own separator.
    Shelf empty;
    EXPECT_EQ(written(table, empty), QStringList({ QStringLiteral("101 "), QStringLiteral("#") }));
}

TEST(FieldTableTest, ReadingHandsACodeToItsRowOnlyAndSkipsRowsThatReadNothing)
{
    const FieldTable<Part> parts = partFields();
    const FieldTable<Shelf> table = shelfFields(parts);
    Shelf shelf;
    Part part;
    // Code 0 is the code of a line without digits; the separator and block
    // rows must not take it.
    for (const int code : { 0, 101, 201, 202, 999 }) {
        // The value carries its code, so a value that reached the wrong field would show.
        const QString value = QStringLiteral("v%1").arg(code);
        table.Read(shelf, code, value);
        parts.Read(part, code, value);
    }
    EXPECT_EQ(shelf.GetTitle(), QStringLiteral("v101"));
    // Codes 201 and 202 went through the shelf's table too, yet no part was added: a block row
    // only writes, and parts are read through their own table.
    EXPECT_TRUE(shelf.GetParts().empty());
    EXPECT_EQ(part.name, QStringLiteral("v201"));
    EXPECT_EQ(part.note, QStringLiteral("v202"));
}

} // namespace field_table_test
} // namespace tw::definitions
