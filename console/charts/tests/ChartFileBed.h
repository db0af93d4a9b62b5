#pragma once
// What the chart view and window tests share: the view's services (a
// settings store on a private registry root, recorded boxes, a product
// name, a fixed clock) and chart files written into a private folder.

#include "console/charts/ChartTags.h"
#include "console/charts/ui/CChartView.h"
#include "console/core/Branding.h"

#include "console/core/tests/RecordedBoxes.h"
#include "console/definitions/tests/FixedClock.h"
#include "console/settings/tests/LocalSettings.h"

#include "platform/chart/ChartDataFile.h"

#include "testing/TempFolder.h"

namespace tw::charts::test {

class ProductName final : public BrandingNames {
public:
    QString GetProduct() const override { return QStringLiteral("Tarnwell Console"); }
    QString GetReseller() const override { return QStringLiteral("QUENRA"); }
};

struct ChartFileBed {
    static constexpr qint64 kNow = 1'700'000'000;

    settings::test::LocalSettings settings;
    tw::test::RecordedBoxes boxes;
    ProductName branding;
    definitions::test::FixedClock clock { QDateTime::fromSecsSinceEpoch(kNow) };
    ChartViewServices services { settings.store, boxes, branding, clock };
    testsupport::TempFolder folder { "tw-charts" };

    // Two sets: set 0 at y 1, 2, hole, 4; set 1 at y 10, 20; a minute apart.
    static chart::ChartData SampleData()
    {
        chart::ChartData data(2, 4);
        const double ys[2][4] { { 1.0, 2.0, chart::ChartData::kHole, 4.0 }, { 10.0, 20.0, 0.0, 0.0 } };
        for (int set = 0; set < 2; ++set) {
            const int count = set == 0 ? 4 : 2;
            for (int point = 0; point < count; ++point) {
                data.SetX(set, point, 60.0 * point);
                data.SetY(set, point, ys[set][point]);
            }
            data.SetLastPoint(set, count - 1);
        }
        return data;
    }

    // A chart file of the data block and the tag lines, as UTF-8 or as the
    // bytes given.
    QString Write(const std::string& name, const QStringList& tags, bool withData = true) const
    {
        std::string text;
        if (withData)
            for (const std::string& line : chart::ChartDataFile::Format(SampleData()))
                text += line + "\n";
        for (const QString& line : tags)
            text += line.toStdString() + "\n";
        folder.write(name, text);
        return QString::fromStdString(folder.file(name));
    }

    static QStringList Tags(const QString& title, const QStringList& labels)
    {
        ChartHeaderContent header;
        header.baseTime = kNow - 3600;
        header.title = title;
        header.labels = labels;
        header.defnLines = { QStringLiteral("StgDisplayTitle=") + title, QStringLiteral("StgDataColumn=Free"),
            QStringLiteral("IntLegendPosition=16") };
        QStringList lines;
        WriteChartHeaderLines(header, lines);
        return lines;
    }
};

} // namespace tw::charts::test
