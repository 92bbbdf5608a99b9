// The rules themselves: tools/mapcheck/ is one executable, so the test
// compiles the tool's rule file into itself instead of linking a library.
#include "tools/mapcheck/MapCheck.cpp"
