#include "console/ui/WholeCharacterEdit.h"

#include <QLineEdit>

#include <algorithm>

namespace tw::ui {

void SetWholeCharacterMaxLength(QLineEdit& edit, int maxUnits)
{
    edit.setMaxLength(maxUnits);
    QObject::connect(&edit, &QLineEdit::textChanged, &edit, [&edit](const QString& text) {
        // At the limit, a last unit that opens a pair has lost its second half.
        if (text.size() == edit.maxLength() && text.back().isHighSurrogate())
            edit.setText(text.chopped(1));
    });
}

void ShowStoredTextWhole(QLineEdit& edit, int maxUnits, const QString& text)
{
    edit.setMaxLength(std::max(maxUnits, int(text.size())));
    edit.setText(text);
}

} // namespace tw::ui
