// Switching the main frame's "&Options" and "&Layout" popups between two
// displays, each with a custom menu of 10 popups of 10 nested popups of 10
// commands (with a prompt each) and 50 column layouts, against building
// the same menus the plain way: new QMenus with addMenu and addAction,
// the old ones deleted.

#include "console/shell/ui/OptionsMenus.h"

#include "testing/GuiBenchRatios.h"

#include <QMenu>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <vector>

namespace {

using tw::shell::CustomMenu;
using tw::shell::CustomMenuItem;
using tw::shell::OptionsMenuDisplay;

// One iteration is 1000 switches, so a result in milliseconds reads as microseconds per switch.
// The number must stay even, or the last display of one iteration would be the first of the next
// and that Build would switch nothing.
constexpr int kSwitches = 1000;
constexpr int kWidth = 10;
constexpr int kPresetLayouts = 30;
constexpr int kCustomLayouts = 20;
constexpr int kFirstCommand = 33000;

struct Display {
    CustomMenu menu;
    OptionsMenuDisplay display;
    QList<int> commands;
    QStringList prompts;
};

// Commands are numbered in menu order, so top 1, nested 2, item 3 gets 33123. `commands` and
// `prompts` run in parallel: the same index belongs to the same command. Both displays use the
// numbers 33000 to 33999 and differ in their texts.
Display MakeDisplay(const QString& name)
{
    Display made;
    int command = kFirstCommand;
    for (int top = 0; top < kWidth; ++top) {
        // Popups carry command 0 and the flag true, the commands inside them their number and
        // false.
        CustomMenuItem popup { 0, QStringLiteral("%1 &%2").arg(name).arg(top), true, {} };
        for (int nested = 0; nested < kWidth; ++nested) {
            CustomMenuItem inner { 0, QStringLiteral("%1 %2.%3").arg(name).arg(top).arg(nested), true, {} };
            for (int item = 0; item < kWidth; ++item) {
                inner.items.append(
                    { command, QStringLiteral("%1 %2.%3.%4").arg(name).arg(top).arg(nested).arg(item), false, {} });
                made.commands << command;
                made.prompts << QStringLiteral("Runs %1 on the selected entries").arg(command);
                ++command;
            }
            popup.items.append(inner);
        }
        made.menu.append(popup);
    }
    made.display.title = name;
    for (int i = 0; i < kPresetLayouts; ++i)
        made.display.presetLayouts << QStringLiteral("%1 preset %2").arg(name).arg(i);
    for (int i = 0; i < kCustomLayouts; ++i)
        made.display.customLayouts << QStringLiteral("%1 custom %2").arg(name).arg(i);
    return made;
}

// Built on the first call and kept to the end of the program. Both benchmarks call it before their
// loop, so the building is not timed, and the pointers into it that Build receives stay valid.
const std::array<Display, 2>& Displays()
{
    static const std::array<Display, 2> displays { MakeDisplay(QStringLiteral("Services")),
        MakeDisplay(QStringLiteral("Processes")) };
    return displays;
}

void BM_BuildOptionsMenus(benchmark::State& state)
{
    QWidget owner;
    QMenu options;
    QMenu layout;
    int ran = 0;
    // One object serves all switches, so whatever it keeps from one Build to the next counts in
    // its favour. Nothing triggers a command here, so `ran` stays 0.
    tw::shell::OptionsMenus menus(
        &owner, [&](int) { ++ran; }, [](const QList<QAction*>&) {});
    const std::array<Display, 2>& displays = Displays();
    for (auto _ : state) {
        for (int i = 0; i < kSwitches; ++i) {
            // Even steps show "Services" and odd ones "Processes", so each Build meets the menus
            // of the other display.
            const Display& shown = displays[std::size_t(i % 2)];
            menus.Build(options, layout, &shown.menu, &shown.display, true, shown.commands, shown.prompts);
        }
    }
    benchmark::DoNotOptimize(ran);
}
BENCHMARK(BM_BuildOptionsMenus)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same items, texts, commands and status tips in new menus.
void BM_PlainMenus(benchmark::State& state)
{
    QMenu options;
    QMenu layout;
    // Owns the popups, since addMenu with an existing QMenu does not take ownership.
    std::vector<std::unique_ptr<QMenu>> popups;
    const std::array<Display, 2>& displays = Displays();
    for (auto _ : state) {
        for (int i = 0; i < kSwitches; ++i) {
            const Display& shown = displays[std::size_t(i % 2)];
            // The two menus drop their entries before the popups behind them are deleted.
            options.clear();
            layout.clear();
            popups.clear();
            for (const CustomMenuItem& top : shown.menu) {
                // The plain pointer stays good while the vector grows, because the menu itself
                // does not move.
                QMenu* popup = popups.emplace_back(std::make_unique<QMenu>(top.text)).get();
                for (const CustomMenuItem& nested : top.items) {
                    QMenu* inner = popups.emplace_back(std::make_unique<QMenu>(nested.text)).get();
                    for (const CustomMenuItem& item : nested.items) {
                        QAction* action = inner->addAction(item.text);
                        action->setData(item.command);
                        action->setStatusTip(shown.display.title);
                    }
                    popup->addMenu(inner);
                }
                options.addMenu(popup);
            }
            // Numbers follow the order of the entries, and separators take none. Counted from
            // kFirstLayout, "Last Saved" is 0, the default 1, the 30 presets 2 to 31 and the 20
            // custom layouts 32 to 51.
            int command = tw::shell::OptionsMenus::kFirstLayout;
            layout.addAction(QStringLiteral("Last Saved"))->setData(command++);
            layout.addSeparator();
            layout.addAction(QStringLiteral("Preset: Default"))->setData(command++);
            for (const QString& name : shown.display.presetLayouts)
                layout.addAction(QStringLiteral("Preset: ") + name)->setData(command++);
            layout.addSeparator();
            for (const QString& name : shown.display.customLayouts)
                layout.addAction(QStringLiteral("Custom: ") + name)->setData(command++);
            layout.addSeparator();
            // Has a fixed command of its own, so its number does not shift with the count of
            // layouts.
            layout.addAction(QStringLiteral("&Define"))->setData(tw::shell::OptionsMenus::kDefineLayout);
        }
    }
}
BENCHMARK(BM_PlainMenus)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    // Both names end in "/real_time" because both benchmarks are registered with UseRealTime; a
    // name without it would match neither.
    static constexpr tw::testsupport::BenchRatio kRatios[] = {
        { "BM_BuildOptionsMenus/real_time", "BM_PlainMenus/real_time", 1.5 },
    };
    return tw::testsupport::RunGuiBenchmarksWithRatios(argc, argv, kRatios);
}
