/*
 * Builds the 256 entries afresh on each call from four constant pieces, then cuts them down to the
 * number of colours asked for. The pieces are appended in index order, 10 + 213 + 23 + 10 = 256.
 * An entry added to or dropped from one piece shifts the indexes of the pieces after it.
 */
#include "console/ui/core/StandardPalette.h"

#include <algorithm>
#include <iterator>

namespace tw::ui {
namespace {

using tw::syscolors::Rgb;

struct Triple {
    int b0, b1, b2;
    friend bool operator==(const Triple&, const Triple&) = default;
};

// The table holds (b0, b1, b2) with b0 the blue byte.
Rgb toRgb(const Triple& t)
{
    // The bytes swap ends here: { 128, 0, 0 } has its 128 in the blue byte and comes out as { 0,
    // 0, 128 }.
    return { static_cast<std::uint8_t>(t.b2), static_cast<std::uint8_t>(t.b1), static_cast<std::uint8_t>(t.b0) };
}

QList<Rgb> standardTable()
{
    static constexpr Triple kFirst[] = { { 0, 0, 0 }, { 128, 0, 0 }, { 0, 128, 0 }, { 128, 128, 0 }, { 0, 0, 128 },
        { 128, 0, 128 }, { 0, 128, 128 }, { 192, 192, 192 }, { 192, 220, 192 }, { 166, 202, 240 } };
    static constexpr int kLevels[] = { 0, 44, 86, 135, 192, 255 };
    // Cube colours that kFirst or kLast supplies; without them the cube gives 216 - 3 = 213
    // entries. Other repeats stay, such as (255, 0, 0), which is both in the cube and in kLast.
    static constexpr Triple kLeftOut[] = { { 0, 0, 0 }, { 192, 192, 192 }, { 0, 255, 255 } };
    static constexpr int kGreys[]
        = { 17, 24, 30, 37, 44, 52, 60, 68, 77, 86, 95, 105, 114, 125, 146, 157, 168, 180, 204, 216, 229, 242, 255 };
    static constexpr Triple kLast[] = { { 255, 251, 240 }, { 160, 160, 164 }, { 128, 128, 128 }, { 255, 0, 0 },
        { 0, 255, 0 }, { 255, 255, 0 }, { 0, 0, 255 }, { 255, 0, 255 }, { 0, 255, 255 }, { 255, 255, 255 } };

    QList<Rgb> table;
    table.reserve(256);
    for (const Triple& t : kFirst)
        table.append(toRgb(t));
    for (int b2 : kLevels)
        for (int b1 : kLevels)
            for (int b0 : kLevels) {
                const Triple t { b0, b1, b2 };
                if (std::find(std::begin(kLeftOut), std::end(kLeftOut), t) == std::end(kLeftOut))
                    table.append(toRgb(t));
            }
    for (int v : kGreys)
        table.append(toRgb({ v, v, v }));
    for (const Triple& t : kLast)
        table.append(toRgb(t));
    return table;
}

} // namespace

QList<Rgb> CreateStandardPalette(int colours)
{
    const QList<Rgb> table = standardTable();
    if (colours == 1 || colours == 2)
        return { table.first(), table.last() };
    // last(8) begins at (128, 128, 128), entry 248. Zero, a negative count or one above 16 gets
    // the whole table.
    if (colours >= 3 && colours <= 16)
        return table.first(8) + table.last(8);
    return table;
}

} // namespace tw::ui
