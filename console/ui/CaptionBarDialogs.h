#pragma once
// The two dialogs the caption buttons of the docking bar open: the
// preferences sheet and the favourites manager. The bar's owner supplies
// them; each runs modally and returns when the dialog is closed.

class QWidget;

namespace tw::ui {

class CaptionBarDialogs {
public:
    virtual ~CaptionBarDialogs() = default;
    // The preferences sheet "Settings" at its page 10, over `mainWindow`.
    virtual void RunPreferences(QWidget* mainWindow) = 0;
    // The "Favourites Manager" dialog over `parent`.
    virtual void RunFavouritesManager(QWidget* parent) = 0;
};

} // namespace tw::ui
