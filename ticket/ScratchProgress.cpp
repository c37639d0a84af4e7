/*
 * Tests scratch progress against a limit: an empty list fails, and {61, 60} fails against 60.
 */
#include "ticket/ScratchProgress.h"

#include <algorithm>

bool everyCellAbove(const std::vector<int>& percentages, int percentage) {
    return !percentages.empty() && std::all_of(percentages.begin(), percentages.end(),
                                               [percentage](int v) { return v > percentage; });
}
