#pragma once
// The control lines that steer a display window from its scripts' output:
// one table of every keyword with how it is recognised and in which texts
// it acts, and the pure readers of each. Keywords match case-sensitively:
//   contains     anywhere in the line (after a Perl comment's "#" too); the
//                argument is the rest of the line after the first occurrence,
//                trimmed;
//   begins with  at the start of the line; the argument is the rest,
//                untrimmed.
// The texts: R an agent's reply, P the post-processing output, S the
// pre-processing output. What the display does with each reading is the
// window's (DspScriptSteps); the message boxes are read by
// ReadScriptMessageBoxes. Pure.

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace tw::display {

enum class KeywordMatch { Contains, BeginsWith };

// The texts a keyword acts in, as bits.
enum DspScriptText : unsigned { kReplyText = 1, kPostProcessingText = 2, kPreProcessingText = 4 };

enum class DspKeywordId {
    StatusBarText,
    AddWindowTitle,
    RefreshNext,
    RefreshStatus,
    BoxCaption,
    BoxText,
    ShowInformation,
    ShowQuestion,
    ShowWarning,
    ShowError,
    AdjustColumns,
    ResizeColumns,
    ColumnLayout,
    MenuOption,
};

struct DspKeyword {
    DspKeywordId id;
    const char* text;
    KeywordMatch match;
    unsigned texts; // DspScriptText bits
};

inline constexpr unsigned kAllScriptTexts = kReplyText | kPostProcessingText | kPreProcessingText;

inline constexpr std::array<DspKeyword, 14> kDspKeywords { {
    { DspKeywordId::StatusBarText, "@{{STATUS_BAR_TEXT ", KeywordMatch::Contains, kAllScriptTexts },
    { DspKeywordId::AddWindowTitle, "@{{ADD_WINDOW_TITLE", KeywordMatch::Contains, kAllScriptTexts },
    { DspKeywordId::RefreshNext, "@{{REFRESH_NEXT", KeywordMatch::Contains, kPostProcessingText },
    { DspKeywordId::RefreshStatus, "@{{REFRESH_STATUS", KeywordMatch::Contains, kPostProcessingText },
    { DspKeywordId::BoxCaption, "@{{B", KeywordMatch::BeginsWith, kAllScriptTexts },
    { DspKeywordId::BoxText, "@{{T", KeywordMatch::BeginsWith, kAllScriptTexts },
    { DspKeywordId::ShowInformation, "@{{DI", KeywordMatch::BeginsWith, kAllScriptTexts },
    { DspKeywordId::ShowQuestion, "@{{DQ", KeywordMatch::BeginsWith, kAllScriptTexts },
    { DspKeywordId::ShowWarning, "@{{DW", KeywordMatch::BeginsWith, kAllScriptTexts },
    { DspKeywordId::ShowError, "@{{DE", KeywordMatch::BeginsWith, kAllScriptTexts },
    { DspKeywordId::AdjustColumns, "@{{ADJUST_COLUMNS", KeywordMatch::Contains, kPreProcessingText },
    { DspKeywordId::ResizeColumns, "@{{RESIZE_COLUMNS", KeywordMatch::Contains, kPreProcessingText },
    { DspKeywordId::ColumnLayout, "@{{COLUMN_LAYOUT", KeywordMatch::Contains, kPreProcessingText },
    { DspKeywordId::MenuOption, "@{{MENU_OPT_", KeywordMatch::BeginsWith, kPostProcessingText },
} };

const DspKeyword& Keyword(DspKeywordId id);
// Whether the keyword acts in that text.
bool ActsIn(DspKeywordId id, DspScriptText text);
// The argument when the line holds the keyword in its style; none otherwise.
std::optional<QString> KeywordArgument(DspKeywordId id, const QString& line);

// The last status text of the lines ("@{{STATUS_BAR_TEXT "); with `remove`
// every such line is taken out. None when no line holds the keyword.
std::optional<QString> TakeStatusBarText(QStringList& lines, bool remove);
// The same for "@{{ADD_WINDOW_TITLE".
std::optional<QString> TakeAddWindowTitle(QStringList& lines, bool remove);

// "@{{REFRESH_NEXT" (the first line counts: its number when above 0, else
// 1) and the "@{{REFRESH_STATUS" words, upper-cased, in order. No line is
// taken out.
struct DspRefreshKeywords {
    std::optional<std::uint32_t> refreshNext;
    QStringList states; // "START", "PAUSE", "STOP"; other words left out
};
DspRefreshKeywords ReadRefreshKeywords(const QStringList& lines);

// What one line's column keyword asks; the first keyword of
// "@{{ADJUST_COLUMNS", "@{{RESIZE_COLUMNS", "@{{COLUMN_LAYOUT" that the line
// holds decides.
struct DspColumnAction {
    enum Kind { FitWindow, FitContents, Layout } kind;
    QStringList codes; // Layout: split at every comma, untrimmed, later duplicates dropped
};
std::vector<DspColumnAction> ReadColumnKeywords(const QStringList& lines);

// The lines that begin "@{{MENU_OPT_", in order.
QStringList CollectMenuOptLines(const QStringList& lines);

// Whether a line holds `keyword` (anywhere); with `remove` the first such
// line is taken out.
bool HasReplyKeyword(QStringList& lines, const QString& keyword, bool remove);

} // namespace tw::display
