/*
 * Uses the compiler's checked 32-bit addition: 2147483640 + 7 gives 2147483647, while 2147483640 +
 * 8 throws.
 */
#include "player/Points.h"

#include <stdexcept>
#include <string>

std::int32_t addPoints(std::int32_t balance, std::int32_t points) {
    std::int32_t sum = 0;
    if (__builtin_add_overflow(balance, points, &sum)) {
        throw std::overflow_error("The balance of " + std::to_string(balance) +
                                  " QX points cannot take " + std::to_string(points) + " more");
    }
    return sum;
}
