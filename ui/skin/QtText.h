// Text of the core (UTF-8 std::string) as Qt takes it, in one place.
#pragma once

#include <QString>

#include <string>

namespace vorla {

inline QString Q(const std::string& s) { return QString::fromStdString(s); }

} // namespace vorla
