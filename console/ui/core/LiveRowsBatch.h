#pragma once
// One batch of a document window's live rows, as a worker posts it to a
// LiveRowsModel: each row its key and its values, one a column, in column
// order. The batch travels as the record of a registered message.

#include "console/messages/MessageRecord.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <utility>

namespace tw::ui {

struct LiveRow {
    QString key;
    QVariantList values;
};

class LiveRowsBatch final : public shell::MessageRecord {
public:
    explicit LiveRowsBatch(QList<LiveRow> batch)
        : rows(std::move(batch))
    {
    }

    QList<LiveRow> rows;
};

} // namespace tw::ui
