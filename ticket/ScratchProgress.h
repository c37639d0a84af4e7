#pragma once
// The settlement's threshold test on the main cells' scratched percentages.

#include <vector>

// True when there is at least one cell and every cell is strictly above `percentage`.
bool everyCellAbove(const std::vector<int>& percentages, int percentage);
