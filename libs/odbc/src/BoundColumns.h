#pragma once
// Buffers bound (SQLBindCol) to the leading columns of a result, so that each
// fetch fills them without a call per column.
//
// The columns bound are the longest run from column 1 of fields whose kind
// has a fixed size or is text, as long as the text buffers of the run hold at
// most kMaxBoundTextUnits UTF-16 units together; the rest are read with
// SQLGetData, which drivers allow only for columns after the last bound one.
// Texts are bound as UTF-8 where the driver gives narrow text in UTF-8 (see
// TextForm), and as UTF-16 otherwise. A bound text is cut where
// CODBCDynamicField::fetch cuts it, so a field holds the same value either way.
// The buffers must outlive the statement's bindings: destroy the statement
// (or its cursor's bindings) first.

#include "base/Result.h"

#include <sqltypes.h>

#include <memory>
#include <vector>

namespace tw::odbc {

class CODBCDynamicField;
class Statement;

class BoundColumns {
public:
    // The most UTF-16 units the text buffers of one result hold together.
    static constexpr size_t kMaxBoundTextUnits = 262144;

    BoundColumns();
    ~BoundColumns();
    BoundColumns(const BoundColumns&) = delete;
    BoundColumns& operator=(const BoundColumns&) = delete;

    // Bytes of a UTF-8 text buffer: some drivers fill a narrow buffer to its end.
    static constexpr size_t kNarrowTextBytes = 256;

    enum class TextForm {
        // Every text in UTF-16.
        Utf16,
        // UTF-8 where a text always fits in kNarrowTextBytes, UTF-16 for the others.
        Utf8WhereItFits,
        // UTF-8 in kNarrowTextBytes; a longer text is read again with SQLGetData,
        // which the driver allows on bound columns (SQL_GD_BOUND).
        Utf8,
    };

    // Binds the leading columns of `fields` (column n + 1 is fields[n]), texts in `textForm`.
    Status bind(Statement& statement, const std::vector<const CODBCDynamicField*>& fields, TextForm textForm);
    // Columns bound, from column 1.
    size_t count() const { return m_columns.size(); }
    // After a fetch: the value of bound column `index` + 1 of `statement` in
    // `field`, unchanged.
    Status take(size_t index, CODBCDynamicField& field, Statement& statement) const;

private:
    struct Column;
    std::vector<std::unique_ptr<Column>> m_columns;
};

} // namespace tw::odbc
