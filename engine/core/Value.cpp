/*
 * Converts a Value by switching on the type its variant holds, with a neutral result where no
 * conversion exists. Const map and vector reads fall back to shared empty constants, while the
 * non-const ones replace unsuitable content with a new container. Copies of a Value share one map
 * or vector through the shared_ptr, so a change made through one copy shows in the others.
 */
#include "engine/core/Value.h"

#include <cstdlib>
#include <cstdio>

namespace eng {

namespace {
// These are handed out by reference, so they live at file level and not in the functions that
// return them.
const Value kNull;
const ValueMap kEmptyMap;
const ValueVector kEmptyVector;
}

bool Value::asBool() const {
  switch (getType()) {
    case Type::BOOLEAN: return std::get<bool>(data_);
    case Type::INTEGER: return std::get<int>(data_) != 0;
    case Type::FLOAT: return std::get<double>(data_) != 0.0;
    case Type::STRING: {
      const auto& s = std::get<std::string>(data_);
      // Other text counts as true, "0.0" and "no" included.
      return !(s.empty() || s == "0" || s == "false");
    }
    default: return false;
  }
}

int Value::asInt() const {
  switch (getType()) {
    case Type::BOOLEAN: return std::get<bool>(data_) ? 1 : 0;
    case Type::INTEGER: return std::get<int>(data_);
    case Type::FLOAT: {
      // Out-of-range doubles (and NaN) would be undefined behaviour as int.
      const double d = std::get<double>(data_);
      if (!(d == d)) return 0;
      if (d >= 2147483647.0) return 2147483647;
      if (d <= -2147483648.0) return -2147483647 - 1;
      // Truncates toward zero: 2.9 gives 2 and -2.9 gives -2.
      return int(d);
    }
    case Type::STRING: return std::atoi(std::get<std::string>(data_).c_str());
    default: return 0;
  }
}

double Value::asDouble() const {
  switch (getType()) {
    case Type::BOOLEAN: return std::get<bool>(data_) ? 1.0 : 0.0;
    case Type::INTEGER: return std::get<int>(data_);
    case Type::FLOAT: return std::get<double>(data_);
    case Type::STRING: return std::atof(std::get<std::string>(data_).c_str());
    default: return 0.0;
  }
}

float Value::asFloat() const { return float(asDouble()); }

std::string Value::asString() const {
  switch (getType()) {
    case Type::BOOLEAN: return std::get<bool>(data_) ? "true" : "false";
    case Type::INTEGER: return std::to_string(std::get<int>(data_));
    case Type::FLOAT: {
      char buf[64];
      // %g keeps six significant digits, so 1234567.0 becomes "1.23457e+06".
      std::snprintf(buf, sizeof buf, "%g", std::get<double>(data_));
      return buf;
    }
    case Type::STRING: return std::get<std::string>(data_);
    default: return "";
  }
}

const ValueMap& Value::asValueMap() const {
  if (getType() == Type::MAP) return *std::get<std::shared_ptr<ValueMap>>(data_);
  return kEmptyMap;
}
const ValueVector& Value::asValueVector() const {
  if (getType() == Type::VECTOR) return *std::get<std::shared_ptr<ValueVector>>(data_);
  return kEmptyVector;
}
ValueMap& Value::asValueMap() {
  // Whatever else the value held is discarded, so the caller can write to the result at once.
  if (getType() != Type::MAP) data_ = std::make_shared<ValueMap>();
  return *std::get<std::shared_ptr<ValueMap>>(data_);
}
ValueVector& Value::asValueVector() {
  if (getType() != Type::VECTOR) data_ = std::make_shared<ValueVector>();
  return *std::get<std::shared_ptr<ValueVector>>(data_);
}

bool Value::operator==(const Value& o) const {
  // Types are not converted first: an INTEGER 1 and a FLOAT 1.0 differ.
  if (getType() != o.getType()) return false;
  switch (getType()) {
    case Type::NONE: return true;
    // Compares contents; data_ itself would compare the shared pointers, and equal maps stored
    // separately would differ.
    case Type::MAP: return asValueMap() == o.asValueMap();
    case Type::VECTOR: return asValueVector() == o.asValueVector();
    default: return data_ == o.data_;
  }
}

const Value& valueAt(const ValueMap& m, const std::string& key) {
  auto it = m.find(key);
  return it == m.end() ? kNull : it->second;
}

}  // namespace eng
