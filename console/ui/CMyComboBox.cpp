/*
 * Fills a combo box with texts that each carry a number, and reads or sets the selection by that
 * number or by text.
 */
#include "console/ui/CMyComboBox.h"

namespace tw::ui {

CMyComboBox::CMyComboBox(QWidget* parent)
    : QComboBox(parent)
{
}

void CMyComboBox::AddStringWithData(const QString& text, quint32 data)
{
    addItem(text, data);
}

void CMyComboBox::AddNumberWithSuffix(const QString& suffix, quint32 number)
{
    addItem(QString::number(number) + suffix, number);
}

quint32 CMyComboBox::GetSelectedData() const
{
    // An entry whose own number is 0 gives the same answer as no selection, so callers that must
    // tell them apart check currentIndex().
    return currentIndex() < 0 ? 0 : currentData().toUInt();
}

QString CMyComboBox::GetSelectedText() const
{
    return currentIndex() < 0 ? QString() : currentText();
}

bool CMyComboBox::SelectByData(quint32 data)
{
    const int found = findData(data);
    if (found < 0)
        return false;
    if (found != currentIndex())
        setCurrentIndex(found);
    return true;
}

void CMyComboBox::SelectByText(const QString& text)
{
    const int found = findText(text, Qt::MatchStartsWith);
    if (found >= 0)
        setCurrentIndex(found);
}

} // namespace tw::ui
