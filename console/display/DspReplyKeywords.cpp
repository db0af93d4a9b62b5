/*
 * Turns control lines in script output into status texts, title additions, refresh orders, column
 * actions and menu lines. Every reader except HasReplyKeyword, which searches for the caller's own
 * text, goes through KeywordArgument, and that takes the spelling and match style from
 * kDspKeywords. None of the readers consults ActsIn, so whether a keyword counts in a given text
 * is left to the caller. Only the Take functions and HasReplyKeyword can change the list they are
 * given.
 */
#include "console/display/DspReplyKeywords.h"

#include <algorithm>

namespace tw::display {

namespace dsp_reply_keywords {

// The last argument of the keyword; with `remove` its lines go.
std::optional<QString> takeLast(DspKeywordId id, QStringList& lines, bool remove)
{
    std::optional<QString> last;
    for (qsizetype i = 0; i < lines.size();) {
        // The scan runs on after a hit, because a later line overrides an earlier one and removal
        // must reach all of them. After a removal i stays, as the next line now has that index.
        if (std::optional<QString> argument = KeywordArgument(id, lines[i])) {
            last = std::move(argument);
            if (remove) {
                lines.removeAt(i);
                continue;
            }
        }
        ++i;
    }
    return last;
}

} // namespace dsp_reply_keywords

const DspKeyword& Keyword(DspKeywordId id)
{
    // The result is dereferenced without a test against end(), so an id added to DspKeywordId
    // needs its entry in kDspKeywords too.
    return *std::find_if(
        kDspKeywords.begin(), kDspKeywords.end(), [id](const DspKeyword& keyword) { return keyword.id == id; });
}

bool ActsIn(DspKeywordId id, DspScriptText text)
{
    // RefreshNext carries only bit 2, for example, so testing it against kReplyText (1) gives 0
    // and against kPostProcessingText (2) gives true.
    return (Keyword(id).texts & text) != 0;
}

std::optional<QString> KeywordArgument(DspKeywordId id, const QString& line)
{
    const DspKeyword& keyword = Keyword(id);
    const QLatin1StringView text(keyword.text);
    if (keyword.match == KeywordMatch::BeginsWith) {
        if (!line.startsWith(text))
            return std::nullopt;
        return line.mid(text.size());
    }
    const qsizetype at = line.indexOf(text);
    if (at < 0)
        return std::nullopt;
    // A keyword with nothing after it gives an empty string, not none; callers that only test for
    // presence, such as ReadColumnKeywords, rely on that.
    return line.mid(at + text.size()).trimmed();
}

std::optional<QString> TakeStatusBarText(QStringList& lines, bool remove)
{
    return dsp_reply_keywords::takeLast(DspKeywordId::StatusBarText, lines, remove);
}

std::optional<QString> TakeAddWindowTitle(QStringList& lines, bool remove)
{
    return dsp_reply_keywords::takeLast(DspKeywordId::AddWindowTitle, lines, remove);
}

DspRefreshKeywords ReadRefreshKeywords(const QStringList& lines)
{
    DspRefreshKeywords found;
    for (const QString& line : lines) {
        if (!found.refreshNext) {
            if (const std::optional<QString> argument = KeywordArgument(DspKeywordId::RefreshNext, line)) {
                bool number = false;
                const qlonglong seconds = argument->toLongLong(&number);
                // "30" gives 30, while "0", "-5", "abc" and 4294967296 all give 1. Any of them
                // sets the value, so later lines are no longer considered.
                found.refreshNext
                    = number && seconds > 0 && seconds <= qlonglong(UINT32_MAX) ? std::uint32_t(seconds) : 1U;
            }
        }
        if (const std::optional<QString> argument = KeywordArgument(DspKeywordId::RefreshStatus, line)) {
            const QString word = argument->toUpper();
            // The whole argument must be the word: "pause" is taken, "pause now" is not.
            if (word == QLatin1String("START") || word == QLatin1String("PAUSE") || word == QLatin1String("STOP"))
                found.states << word;
        }
    }
    return found;
}

std::vector<DspColumnAction> ReadColumnKeywords(const QStringList& lines)
{
    std::vector<DspColumnAction> actions;
    for (const QString& line : lines) {
        if (KeywordArgument(DspKeywordId::AdjustColumns, line)) {
            actions.push_back({ DspColumnAction::FitWindow, {} });
        } else if (KeywordArgument(DspKeywordId::ResizeColumns, line)) {
            actions.push_back({ DspColumnAction::FitContents, {} });
        } else if (const std::optional<QString> argument = KeywordArgument(DspKeywordId::ColumnLayout, line)) {
            QStringList codes;
            // Splitting an empty argument would give one empty code, hence the test. "A1,B2,A1"
            // gives A1 and B2, while "A1,,B2" keeps an empty code in the middle.
            for (const QString& code : argument->isEmpty() ? QStringList() : argument->split(u','))
                if (!codes.contains(code))
                    codes << code;
            actions.push_back({ DspColumnAction::Layout, codes });
        }
    }
    return actions;
}

QStringList CollectMenuOptLines(const QStringList& lines)
{
    QStringList options;
    for (const QString& line : lines)
        if (KeywordArgument(DspKeywordId::MenuOption, line))
            options << line;
    return options;
}

bool HasReplyKeyword(QStringList& lines, const QString& keyword, bool remove)
{
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines[i].contains(keyword)) {
            if (remove)
                lines.removeAt(i);
            return true;
        }
    }
    return false;
}

} // namespace tw::display
