// libFuzzer target of the control lines in a display's script output:
// arbitrary bytes are the lines of an agent's reply or a script's output
// (UTF-8, one line per "\n"), read by every keyword reader as the display
// window reads them. A taken line must have held its keyword, a refresh
// interval is at least one second, and a column layout names each code once.
#include "console/display/DspReplyKeywords.h"
#include "testing/FuzzCheck.h"

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>

using tw::testsupport::FuzzCheck;
namespace display = tw::display;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QStringList lines
        = QString::fromUtf8(QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)))
              .split(u'\n');
    const auto holding
        = [&lines](const char* keyword) { return lines.filter(QLatin1StringView(keyword), Qt::CaseSensitive).size(); };

    QStringList kept = lines;
    const std::optional<QString> status = display::TakeStatusBarText(kept, true);
    FuzzCheck(status.has_value() == (kept.size() < lines.size()));
    FuzzCheck(kept.size() == lines.size() - holding("@{{STATUS_BAR_TEXT "));
    QStringList unchanged = lines;
    FuzzCheck(display::TakeStatusBarText(unchanged, false) == status && unchanged == lines);
    (void)display::TakeAddWindowTitle(kept, true);

    const display::DspRefreshKeywords refresh = display::ReadRefreshKeywords(lines);
    FuzzCheck(!refresh.refreshNext || *refresh.refreshNext >= 1);
    FuzzCheck(refresh.states.size() <= holding("@{{REFRESH_STATUS"));

    for (const display::DspColumnAction& action : display::ReadColumnKeywords(lines)) {
        FuzzCheck(action.kind == display::DspColumnAction::Layout || action.codes.isEmpty());
        FuzzCheck(QSet<QString>(action.codes.begin(), action.codes.end()).size() == action.codes.size());
    }
    for (const QString& option : display::CollectMenuOptLines(lines))
        FuzzCheck(option.startsWith(QLatin1StringView("@{{MENU_OPT_")));

    QStringList menu = lines;
    if (display::HasReplyKeyword(menu, QStringLiteral("@{{MENU_OPT_"), true))
        FuzzCheck(menu.size() == lines.size() - 1);
    return 0;
}
