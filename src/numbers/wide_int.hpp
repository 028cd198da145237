// The widest whole number of the program: wound tallies and their sums can outgrow 64 bits on
// absurd damage. Below the rules and the console, so that both speak of the same type.
#pragma once

namespace skada {

__extension__ typedef __int128 WideInt;
// The magnitudes of WideInt: every one of them, the most negative value's included.
__extension__ typedef unsigned __int128 WideUnsigned;

}  // namespace skada
