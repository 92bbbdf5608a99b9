/*
 * Parses leading numbers with atof and atoi; text without one gives 0.
 */
#include "engine/core/StringObject.h"

#include <cstdlib>

namespace eng {
float StringObject::floatValue() const { return float(std::atof(value_.c_str())); }
int StringObject::intValue() const { return std::atoi(value_.c_str()); }
}  // namespace eng
