/*
 * Rounds a double to an int, with halves going to the even neighbour.
 */
#include "printing/rounding.h"

#include <cmath>
#include <limits>

namespace printing {

int nearestEven(double value) {
    // NaN fails every comparison, so it is caught first.
    if (std::isnan(value))
        return 0;
    constexpr double lowest = std::numeric_limits<int>::min();
    constexpr double highest = std::numeric_limits<int>::max();
    if (value <= lowest)
        return std::numeric_limits<int>::min();
    if (value >= highest)
        return std::numeric_limits<int>::max();
    const double below = std::floor(value);
    const double rest = value - below;
    double result = below;
    // A half goes up only from an odd floor: -2.5 has floor -3 and rest 0.5, so it gives -2.
    if (rest > 0.5 || (rest == 0.5 && std::fmod(below, 2.0) != 0))
        result = below + 1;
    return static_cast<int>(result);
}

} // namespace printing
