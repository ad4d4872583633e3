#pragma once
// A float for JSON output: the shortest decimal that reads back as the same float, so dumps
// show 0.1 rather than 0.10000000149011612.
namespace eng {

double jsonFloat(float v);

}  // namespace eng
