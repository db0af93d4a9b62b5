#pragma once
// What a grid uses of the console, handed to it at construction: the live
// receivers its notifications go through, the serial numbers of the
// console's grids, the message boxes, and for the dialogs of its cells and
// of the row dialog the settings store, the program settings and the
// desktop. Optional members may be null: a cell or button that needs a
// missing one stays disabled. Everything must outlive the grid.

namespace tw {
class MessageBoxPresenter;
}
namespace tw::desktop {
class DesktopOpener;
}
namespace tw::settings {
class CPrefs;
class CSettingsStore;
}
namespace tw::shell {
class ReceiverRegistry;
}

namespace tw::grid {

class DisplayCellSource;
class InputFieldRows;
struct GridSerials;

struct GridServices {
    shell::ReceiverRegistry& receivers;
    GridSerials& serials;
    MessageBoxPresenter& boxes;
    settings::CSettingsStore* settings = nullptr;
    const settings::CPrefs* prefs = nullptr;
    desktop::DesktopOpener* opener = nullptr;
    InputFieldRows* inputFieldRows = nullptr;
    DisplayCellSource* displayCells = nullptr;
};

} // namespace tw::grid
