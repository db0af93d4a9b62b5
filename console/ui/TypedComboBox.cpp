#include "console/ui/TypedComboBox.h"

#include <QComboBox>

namespace tw::ui {

QComboBox* MakeTypedComboBox(QComboBox* box)
{
    // setEditable makes the line edit and its default completer; the
    // completer can only go after that.
    box->setEditable(true);
    box->setCompleter(nullptr);
    return box;
}

} // namespace tw::ui
