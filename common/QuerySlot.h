#pragma once
// The one live implementation of a query interface that a higher layer
// provides to the layers below it. The implementer installs itself while it
// can answer and uninstalls itself before it goes; askers check for null.
template <class Interface>
class QuerySlot {
 public:
  static Interface* current() { return s_pCurrent; }
  static void install(Interface* i) { s_pCurrent = i; }
  // Only the installed one clears the slot.
  static void uninstall(Interface* i) {
    if (s_pCurrent == i) s_pCurrent = nullptr;
  }

 protected:
  ~QuerySlot() = default;

 private:
  static inline Interface* s_pCurrent = nullptr;
};
