#pragma once
// A dynamically typed value: null, bool, int, float, string, a map or a vector
// of values. Tile-map properties and objects arrive as these. Conversions
// never throw: a missing or unconvertible value reads as 0, false or "".
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

namespace eng {

class Value;
using ValueMap = std::unordered_map<std::string, Value>;
using ValueVector = std::vector<Value>;

class Value {
 public:
  enum class Type { NONE, BOOLEAN, INTEGER, FLOAT, STRING, MAP, VECTOR };

  Value() = default;
  Value(bool v) : data_(v) {}
  Value(int v) : data_(v) {}
  Value(float v) : data_(double(v)) {}
  Value(double v) : data_(v) {}
  Value(const char* v) : data_(std::string(v)) {}
  Value(std::string v) : data_(std::move(v)) {}
  Value(ValueMap v) : data_(std::make_shared<ValueMap>(std::move(v))) {}
  Value(ValueVector v) : data_(std::make_shared<ValueVector>(std::move(v))) {}

  Type getType() const { return Type(data_.index()); }
  bool isNull() const { return data_.index() == 0; }

  bool asBool() const;
  int asInt() const;
  float asFloat() const;
  double asDouble() const;
  std::string asString() const;
  // Empty map / vector when the value holds something else.
  const ValueMap& asValueMap() const;
  const ValueVector& asValueVector() const;
  ValueMap& asValueMap();
  ValueVector& asValueVector();

  bool operator==(const Value& o) const;

 private:
  std::variant<std::monostate, bool, int, double, std::string, std::shared_ptr<ValueMap>,
               std::shared_ptr<ValueVector>>
      data_;
};

// Reads key from a map; a missing key gives a null Value.
const Value& valueAt(const ValueMap& m, const std::string& key);

}  // namespace eng
