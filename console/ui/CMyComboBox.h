#pragma once
// CMyComboBox: a combo box of texts with a 32-bit number each (Qt::UserRole),
// for lists of numbers or named values. UI thread only.

#include <QComboBox>

namespace tw::ui {

class CMyComboBox : public QComboBox {
    Q_OBJECT

public:
    explicit CMyComboBox(QWidget* parent = nullptr);

    void AddStringWithData(const QString& text, quint32 data);
    // "<number><suffix>" with the number as its data.
    void AddNumberWithSuffix(const QString& suffix, quint32 number);
    // The selected entry's data; 0 when nothing is selected.
    quint32 GetSelectedData() const;
    QString GetSelectedText() const;
    // Selects the first entry with the data; false, selection kept, when none has it.
    bool SelectByData(quint32 data);
    // Selects the first entry that begins with the text, any case; nothing when none does.
    void SelectByText(const QString& text);
};

} // namespace tw::ui
