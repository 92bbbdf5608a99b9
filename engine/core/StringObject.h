/*
 * Puts a string behind a Ref so it can be passed as a counted payload, fixed at construction and
 * parsed on each read.
 */
#pragma once
// A reference-counted text, used as a notification payload ("true", "0.5", ids).
#include <string>

#include "engine/core/Ref.h"

namespace eng {

class StringObject : public Ref {
 public:
  static StringObject* create(std::string s) {
    auto* o = new StringObject(std::move(s));
    o->autorelease();
    return o;
  }
  const std::string& getString() const { return value_; }
  const char* getCString() const { return value_.c_str(); }
  float floatValue() const;
  int intValue() const;
  // The match is exact: "TRUE" and "2" both read as false.
  bool boolValue() const { return value_ == "true" || value_ == "1"; }
  std::string describe() const override { return value_; }

 protected:
  explicit StringObject(std::string s) : value_(std::move(s)) {}

 private:
  std::string value_;
};

}  // namespace eng
