#include "console/ui/WholeCharacterEdit.h"

#include <QLineEdit>

#include <algorithm>

namespace tw::ui {

void SetWholeCharacterMaxLength(QLineEdit& edit, int maxUnits)
{
    edit.setMaxLength(maxUnits);
    QObject::connect(&edit, &QLineEdit::textChanged, &edit, [&edit](const QString& text) {
        // At the limit, a unit that opens a pair without its second half
        // after it was cut from a text put in: at the end, or where the
        // caret stood when a paste or a drop went in before other text.
        if (text.size() != edit.maxLength())
            return;
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (text[i].isHighSurrogate() && (i + 1 == text.size() || !text[i + 1].isLowSurrogate())) {
                QString whole = text;
                whole.remove(i, 1);
                edit.setText(whole);
                edit.setCursorPosition(int(i));
                return;
            }
        }
    });
}

void ShowStoredTextWhole(QLineEdit& edit, int maxUnits, const QString& text)
{
    edit.setMaxLength(std::max(maxUnits, int(text.size())));
    edit.setText(text);
}

} // namespace tw::ui
