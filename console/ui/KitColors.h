#pragma once
// The colours the console's kit controls draw with, by classic system
// colour index (COLOR_BTNSHADOW is 16, ...). The appearance's colour table
// of the chosen theme answers them; ClassicKitColors answers the classic
// colours. UI thread only.

#include <QColor>

namespace tw::ui {

class KitColors {
public:
    virtual ~KitColors() = default;
    virtual QColor GetColor(int index) const = 0;
};

// The classic colour table, shared and immutable.
const KitColors& ClassicKitColors();

} // namespace tw::ui
