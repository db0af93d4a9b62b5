/*
 * Turns a script's output lines into message boxes and shows them one after another until an error
 * or a refused question ends the run. Reading is finished before the first box appears. Lines
 * without a box give true.
 */
#include "console/customdisplay/ScriptMessageBoxes.h"

#include "console/core/MessageBoxPresenter.h"

namespace tw::customdisplay {

QList<ScriptMessageBox> ReadScriptMessageBoxes(const QStringList& lines)
{
    static constexpr QLatin1String kCaption("@{{B");
    static constexpr QLatin1String kText("@{{T");
    static constexpr QLatin1String kShow("@{{D");
    QList<ScriptMessageBox> boxes;
    // Collects caption and text until a "@{{D" line completes the box.
    ScriptMessageBox pending;
    for (const QString& line : lines) {
        if (line.startsWith(kCaption)) {
            pending.caption = line.mid(kCaption.size());
        } else if (line.startsWith(kText)) {
            const QString text = line.mid(kText.size());
            // An empty text line was stored as a blank, so it still earns the newline: "@{{T" then
            // "@{{TDone" gives a blank line above "Done".
            if (!pending.text.isEmpty())
                pending.text += QLatin1Char('\n');
            pending.text += text.isEmpty() ? QStringLiteral(" ") : text;
        } else if (line.startsWith(kShow) && line.size() > kShow.size()) {
            using Kind = ScriptMessageBox::Kind;
            switch (line.at(kShow.size()).unicode()) {
            case 'I':
                pending.kind = Kind::Information;
                break;
            case 'W':
                pending.kind = Kind::Warning;
                break;
            case 'Q':
                pending.kind = Kind::Question;
                break;
            case 'E':
                pending.kind = Kind::Error;
                break;
            default:
                // Continues the loop over the lines, so an unknown letter adds no box and the
                // pending caption and text remain for the next "@{{D" line.
                continue;
            }
            boxes.append(pending);
            pending = {};
        }
    }
    return boxes;
}

bool ShowScriptMessageBoxes(MessageBoxPresenter& boxes, const QStringList& lines)
{
    using Kind = ScriptMessageBox::Kind;
    for (const ScriptMessageBox& box : ReadScriptMessageBoxes(lines)) {
        switch (box.kind) {
        case Kind::Information:
            boxes.showInformation(box.caption, box.text);
            break;
        case Kind::Warning:
            boxes.showWarning(box.caption, box.text);
            break;
        case Kind::Error:
            boxes.showError(box.caption, box.text);
            return false;
        case Kind::Question:
            // Any answer other than Yes counts as a refusal.
            if (boxes.ask(box.caption, box.text, BoxButtons {}) != BoxAnswer::Yes)
                return false;
            break;
        }
    }
    return true;
}

} // namespace tw::customdisplay
