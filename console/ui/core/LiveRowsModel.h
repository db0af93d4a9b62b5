#pragma once
// LiveRowsModel: the live data of a document window, shown under a view.
// Each row is known by its key; a batch (ApplyBatch) sets the values of the
// rows whose key it knows and appends the others, in the batch's order. Per
// batch the model inserts all its new rows at once and signals one
// dataChanged per run of adjacent rows whose values changed; a row that got
// the values it had is not signalled, and within a batch the last row of a
// key wins. Rows never move or go and the model is never reset, so a view
// keeps its selection and scroll position. Values beyond the columns are
// dropped, missing ones are empty; the display and the raw value of a cell
// are its value.
//
// Workers post their batches to the model as a LiveRowsBatch with
// kBatchMessage (its MessageMap takes them); the model lives and is used on
// the UI thread.
//
//     const quint32 id = receivers.add(&m_rows);           // the window's LiveRowsModel
//     receivers.post(id, MessageRegistry::type(LiveRowsModel::kBatchMessage), 0, 0,
//         std::make_unique<LiveRowsBatch>(std::move(rows))); // from the worker

#include "console/messages/MessageMap.h"
#include "console/messages/MessageRegistry.h"
#include "console/ui/core/LiveRowsBatch.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QStringList>

#include <memory>

namespace tw::ui {

class LiveRowsModel final : public QAbstractTableModel {
public:
    static constexpr shell::RegisteredMessage kBatchMessage = shell::RegisteredMessage::DisplayData;

    // One column per header.
    explicit LiveRowsModel(QStringList headers, QObject* parent = nullptr);

    void ApplyBatch(const QList<LiveRow>& rows);
    // The record handler of kBatchMessage.
    void OnBatch(std::unique_ptr<LiveRowsBatch> batch);
    // The row of the key; -1 when no row has it.
    int RowOf(const QString& key) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

protected:
    bool event(QEvent* event) override;

private:
    shell::MessageMap m_messages { this };
    QStringList m_headers;
    QList<QVariantList> m_values;
    QHash<QString, int> m_rows;
};

} // namespace tw::ui
