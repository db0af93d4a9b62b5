#pragma once
// The message boxes a script's output asks for, read from its lines in
// order:
//   "@{{B<caption>"  the caption of the next box (the rest of the line);
//   "@{{T<text>"     a line of its text (the rest of the line, a single blank
//                    when empty), after a newline when the text has one;
//   "@{{DI", "@{{DW", "@{{DQ", "@{{DE"
//                    shows the box so far with the information, warning,
//                    question (Yes and No) or error icon; caption and text
//                    start empty again after it.
// Text that no "@{{D" line follows is never shown. The start parameters'
// startup scripts and the displays' reply keywords read their boxes so;
// what the caller does with each answer is its own. Reading them is pure.

#include <QList>
#include <QString>
#include <QStringList>

namespace tw {
class MessageBoxPresenter;
}

namespace tw::customdisplay {

struct ScriptMessageBox {
    enum class Kind { Information, Warning, Question, Error };

    QString caption;
    QString text;
    Kind kind = Kind::Information;

    bool operator==(const ScriptMessageBox&) const = default;
};

QList<ScriptMessageBox> ReadScriptMessageBoxes(const QStringList& lines);

// Shows the boxes of the lines in order; false, and no box after it, once an
// error box showed or a question was not answered Yes.
bool ShowScriptMessageBoxes(MessageBoxPresenter& boxes, const QStringList& lines);

} // namespace tw::customdisplay
