#pragma once
// A message's string array as the text list a record carries.

#include <QStringList>

#include <string>
#include <vector>

namespace tw::connections {

QStringList ToTextList(const std::vector<std::string>& entries);

} // namespace tw::connections
