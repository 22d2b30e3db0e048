#pragma once
// The family of a grid object; None marks an empty cell in a board save.
#include <cstdint>
#include <string>

enum class MergeFamily : int32_t {
    None = 0,
    CubeTest = 1,
    Shield = 2,
    Helmet = 3,
    Resource = 4,
    Attack = 5,
    Defense = 6,
    Speed = 7,
};

// The enumerator's name ("Speed"); a value without a name is written as its number.
std::string ToString(MergeFamily family);
