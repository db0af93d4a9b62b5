#pragma once
// CValidatingEdit: a line edit whose text always has the shape of a mask
// (see console/ui/core/ValidatingMask.h): literals stay in place, each
// editable position takes only what the mask allows, typing overwrites and
// the caret skips literals. After every change the user makes, the valid
// text is put back, so the field never shows an invalid text. The value is
// read back as text(). UI thread only.

#include "console/ui/core/ValidatingMask.h"

#include <QLineEdit>

namespace tw::ui {

class CValidatingEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit CValidatingEdit(QWidget* parent = nullptr);

    // The mask characters (the edit's unless told); set before SetFormat.
    void SetCharacters(ValidatingMask::Characters characters) { m_mask.SetCharacters(characters); }
    // Mask and prompt (the text shown at editable positions without a value).
    void SetFormat(const QString& mask, const QString& prompt);
    // A text including its literals, shown as given (not checked against
    // the mask), completed with the prompt.
    void SetText(const QString& text);
    bool IsLiteralPosition(int position) const { return m_mask.IsLiteralPosition(position); }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void OnEdited(const QString& text);

    ValidatingMask m_mask;
    ValidatingMask::LastKey m_lastKey = ValidatingMask::OtherKey;
};

} // namespace tw::ui
