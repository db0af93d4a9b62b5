#pragma once
// Field values bound as statement parameters. The set owns the buffers the
// driver reads, so it must outlive the execution of the statement.

#include "base/Result.h"
#include "libs/odbc/src/CODBCDynamicField.h"

#include <deque>
#include <string>

namespace tw::odbc {

class Statement;

class ParameterSet {
public:
    // Binds the value of `field` as the next parameter of `statement`.
    Status add(Statement& statement, const CODBCDynamicField& field);
    // Forgets the values; the statement's bindings must be reset too.
    void clear() { m_slots.clear(); }

private:
    struct Slot {
        SQLLEN indicator = 0;
        SQLINTEGER integer = 0;
        SQLBIGINT bigInteger = 0;
        short shortInteger = 0;
        unsigned char byte = 0;
        float single = 0;
        double real = 0;
        SQL_TIMESTAMP_STRUCT timestamp {};
        std::u16string text;
        std::string bytes;
    };

    std::deque<Slot> m_slots;
};

} // namespace tw::odbc
