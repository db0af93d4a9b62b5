/*
 * Copies the custom colours from the settings store into Qt's shared set on construction and back
 * on destruction, converting between QColor and COLORREF integers each way.
 */
#include "console/ui/OwnColorDialog.h"

#include "console/base/SettingsStore.h"
#include "console/ui/ColorRef.h"

#include <algorithm>

namespace tw::ui {

COwnColorDialog::COwnColorDialog(
    const QColor& initial, QColorDialog::ColorDialogOptions options, QWidget* parent, SettingsStore& store)
    : QColorDialog(initial, parent)
    , m_store(store)
{
    setOptions(options);
    const QList<qint32> stored = m_store.GetIntArray(QString::fromLatin1(kCustomColoursName));
    // A stored list of 5 replaces entries 0 to 4 only; one of 20 is cut to 16, the range the
    // dialog uses.
    const int count = std::min<int>(static_cast<int>(stored.size()), kCustomColourCount);
    for (int index = 0; index < count; ++index)
        QColorDialog::setCustomColor(index, FromColorRef(static_cast<std::uint32_t>(stored[index])));
}

COwnColorDialog::~COwnColorDialog()
{
    QList<qint32> colours;
    for (int index = 0; index < kCustomColourCount; ++index)
        colours.append(static_cast<qint32>(ToColorRef(QColorDialog::customColor(index))));
    m_store.SetIntArray(QString::fromLatin1(kCustomColoursName), colours);
}

} // namespace tw::ui
