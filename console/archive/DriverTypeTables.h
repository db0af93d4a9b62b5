#pragma once
// The type-name corrections for drivers whose type information does not
// give names that CREATE TABLE accepts as they are. Driver files compare
// without regard to case, everything else exactly; the first matching row
// counts. Thread-safe.

#include <QString>

#include <optional>

namespace tw::archive {

// `typeName` cut at its first "(" and given the row's suffix ("()" or
// "(10,0)") when a row matches driver file, type, cut name and create
// parameters; otherwise `typeName` unchanged.
QString ApplyCreateParams(const QString& driverFile, int sqlType, const QString& createParams, const QString& typeName);

// The fixed name of `sqlType` for the driver file, if the table has one.
std::optional<QString> MapColumnType(const QString& driverFile, int sqlType);

} // namespace tw::archive
