#pragma once
// The lines of a progress log: each a text that succeeded or failed, in the
// order they were added. One column, "Status"; the display and raw value
// are the text, SucceededRole tells the outcome, and the decoration is the
// image the owner gave for that outcome (SetDecorations). UI thread only.

#include "console/ui/core/ItemRoles.h"

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <QVariant>

namespace tw::ui {

class ProgressLogModel final : public QAbstractTableModel {
public:
    enum Column { StatusColumn, ColumnCount };
    enum Role { SucceededRole = FirstModelRole };

    explicit ProgressLogModel(QObject* parent = nullptr);

    // The decorations of succeeded and failed lines (an icon the view shows).
    void SetDecorations(const QVariant& succeeded, const QVariant& failed);
    // Appends a line at the end.
    void AddLine(bool succeeded, const QString& text);
    // Removes every line.
    void Clear();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    struct Line {
        bool succeeded;
        QString text;
    };

    QList<Line> m_lines;
    QVariant m_succeeded;
    QVariant m_failed;
};

} // namespace tw::ui
