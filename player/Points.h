#pragma once
// Arithmetic on balances of QX points. Every posting that adds points goes through here, so a
// balance is refused rather than wrapped round past what the store's 32-bit balance holds.

#include <cstdint>

// balance + points; throws std::overflow_error naming both rather than wrap a balance round.
std::int32_t addPoints(std::int32_t balance, std::int32_t points);
