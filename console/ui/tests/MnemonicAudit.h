#pragma once
// The keyboard mnemonics of a window as the user meets them: the "&" letters
// of its visible, enabled buttons, check boxes, radio buttons, group boxes,
// tab titles and labels (a hidden or disabled control takes no key), and
// where a label's letter leads. A dialog test walks each page of its window
// in the state that enables its fields and asserts that the audit finds
// nothing.

#include <QAbstractButton>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QMap>
#include <QStringList>
#include <QTabBar>
#include <QWidget>

#include <string>

namespace tw::ui::test {

// The faults of the window's visible controls, "; " between them (empty when
// there is none): a letter that two controls share ("Alt+T: &Title:, &Text"),
// and a label whose letter reaches no field ("&Code: has no buddy", or a
// hidden or disabled one). Texts in `kept` share a letter as the dialog's
// own texts have them (Alt+the letter then moves between them) and are left
// out of the duplicate check.
inline std::string MnemonicFaults(const QWidget& window, const QStringList& kept = {})
{
    QMap<QString, QStringList> byKey;
    QStringList faults;
    const auto note = [&](const QString& text) {
        const QKeySequence key = QKeySequence::mnemonic(text);
        if (!key.isEmpty() && !kept.contains(text))
            byKey[key.toString()] << text;
    };
    const auto shown = [&](const QWidget* control) { return control->isVisibleTo(&window); };
    const auto live = [&](const QWidget* control) { return shown(control) && control->isEnabled(); };
    for (const QAbstractButton* button : window.findChildren<QAbstractButton*>())
        if (live(button))
            note(button->text());
    for (const QGroupBox* box : window.findChildren<QGroupBox*>())
        if (live(box))
            note(box->title());
    for (const QTabBar* tabs : window.findChildren<QTabBar*>())
        if (live(tabs))
            for (int i = 0; i < tabs->count(); ++i)
                note(tabs->tabText(i));
    for (const QLabel* label : window.findChildren<QLabel*>()) {
        if (!shown(label) || label->textFormat() == Qt::PlainText || QKeySequence::mnemonic(label->text()).isEmpty())
            continue;
        const QWidget* buddy = label->buddy();
        if (buddy == nullptr)
            faults << label->text() + QStringLiteral(" has no buddy");
        else if (!live(buddy))
            faults << label->text() + QStringLiteral(" leads to a hidden or disabled field");
        else
            note(label->text());
    }
    for (auto it = byKey.cbegin(); it != byKey.cend(); ++it)
        if (it->size() > 1)
            faults << it.key() + QStringLiteral(": ") + it->join(QStringLiteral(", "));
    return faults.join(QStringLiteral("; ")).toStdString();
}

} // namespace tw::ui::test
