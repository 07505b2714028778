#pragma once
// Rounding of computed lengths and read numbers to whole numbers.

namespace printing {

// Nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4). Values beyond the
// 32-bit range saturate; NaN gives 0.
int nearestEven(double value);

} // namespace printing
