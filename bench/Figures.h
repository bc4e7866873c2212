// Figures printed by scripts/bench: each is computed from the measured benchmark times once
// every benchmark has run. Register with a static RegisterFigure object in the bench's file.
#pragma once

#include <functional>
#include <map>
#include <string>

namespace bench {

// Mean real time per iteration, in nanoseconds, keyed by benchmark name (without arguments).
using Results = std::map<std::string, double>;

struct RegisterFigure {
    RegisterFigure(std::string name, std::string unit, std::function<double(const Results&)> compute);
};

} // namespace bench
