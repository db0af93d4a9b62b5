#pragma once
// COwnColorDialog: the console's colour dialog. Its sixteen custom colours
// are Qt's one process-wide set (QColorDialog::customColor), white at first
// start; they survive from one run of the console to the next as the
// settings value "Custom Colours", up to sixteen COLORREF integers
// (0x00BBGGRR) in entry order.
//
// The constructor loads the stored colours over the current ones (entries
// beyond the stored count keep their colour, stored entries beyond sixteen
// are ignored); the destructor stores all sixteen, whether the dialog was
// accepted, cancelled or never shown, so the last dialog destroyed decides
// what is stored. UI thread only.

#include <QColorDialog>

namespace tw {
class SettingsStore;
}

namespace tw::ui {

class COwnColorDialog : public QColorDialog {
    Q_OBJECT

public:
    static constexpr const char* kCustomColoursName = "Custom Colours";
    static constexpr int kCustomColourCount = 16;

    // `store` keeps the custom colours and must outlive the dialog.
    COwnColorDialog(
        const QColor& initial, QColorDialog::ColorDialogOptions options, QWidget* parent, SettingsStore& store);
    ~COwnColorDialog() override;

    int DoModal() { return exec(); }
    QColor GetColor() const { return selectedColor(); }

private:
    SettingsStore& m_store;
};

} // namespace tw::ui
