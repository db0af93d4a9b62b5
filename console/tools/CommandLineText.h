#pragma once
// The two texts of a local command: fields whose %NAME% references are
// expanded from an environment, and a command text split into arguments.
// Pure functions.

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace tw::tools {

// The longest expansion a field may have (a buffer of 2,048 characters with
// its terminator).
inline constexpr qsizetype kMaxExpandedField = 2047;

// The field with every %NAME% that `environment` holds replaced by its
// value (common/text/EnvironmentReferences.h; unknown names stay as
// written); nothing when the result would be longer than kMaxExpandedField
// characters, so that the caller keeps the field as it is.
std::optional<QString> ExpandEnvironmentField(const QString& field, const QProcessEnvironment& environment);

// The arguments of a command text as a program started from a Windows
// command line receives them (text::SplitCommandLine's rules).
QStringList SplitCommandLine(QStringView text);

} // namespace tw::tools
