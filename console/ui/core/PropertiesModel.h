#pragma once
// Property names and their values, two columns, in the order given, fixed
// when the model is made. The display and raw values are the texts.

#include <QAbstractTableModel>
#include <QStringList>

namespace tw::ui {

class PropertiesModel final : public QAbstractTableModel {
public:
    enum Column { PropertyColumn, ValueColumn, ColumnCount };

    // The rows from a list of name, value, name, value ...; a last name
    // without a value gets an empty one.
    explicit PropertiesModel(const QStringList& pairs, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QStringList m_names;
    QStringList m_values;
};

} // namespace tw::ui
