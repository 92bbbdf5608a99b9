#pragma once
// Time arithmetic shared by the actions that drive other actions.
#include <cmath>

namespace eng::action_time {

// A composite's own progress t turned back into seconds; t = 1 is the end
// exactly, so the last child always completes.
inline double timeAt(float t, double total) { return t >= 1.f ? total : double(t) * total; }

// Boundaries between children are compared with this slack: progress arrives
// as a float, and thirty 1/60 s steps must end a 0.5 s child, not thirty-one.
inline double tolerance(double total) { return 1e-6 * (1.0 + std::fabs(total)); }

}  // namespace eng::action_time
