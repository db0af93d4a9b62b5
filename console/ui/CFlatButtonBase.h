#pragma once
// CFlatButtonBase: the base of push buttons that the console draws itself.
// The dialog's default-button handling stays Qt's (default and autoDefault
// of QPushButton): the default moves to a push button as the user tabs to
// it and back when the focus leaves the buttons. The base reports that
// state and the kind of button it was made as. UI thread only.

#include <QPushButton>

namespace tw::ui {

class CFlatButtonBase : public QPushButton {
    Q_OBJECT

public:
    // The recorded kinds, by the classic button-style numbers.
    static constexpr int kPushButtonStyle = 0;

    explicit CFlatButtonBase(QWidget* parent = nullptr);
    CFlatButtonBase(const QString& text, QWidget* parent = nullptr);

    // Whether the button is the dialog's default button now.
    bool IsDefault() const { return isDefault(); }
    // The kind of button: a push button, default or not.
    int GetRecordedStyle() const { return kPushButtonStyle; }
};

// The name the scripts' input fields know it by.
using COwnerDrawPushButton = CFlatButtonBase;

} // namespace tw::ui
