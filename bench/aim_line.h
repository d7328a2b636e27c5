#pragma once
// One aim of a benchmark, printed with the two figures its ratio divides, so that a reader
// sees how fast the machine is (the floors, the reference) beside the ratio, which is the aim.
#include <cstdio>

// Prints WHAT, OURS and BASE in UNIT, their ratio and AIM; answers whether the ratio is at
// most AIM.
inline bool AimLine(const char* what, double ours, double base, double aim, const char* unit = "ms") {
  const double ratio = ours / base;
  const bool met = ratio <= aim;
  std::printf("  %-48s %8.2f %-2s against %8.2f %-2s %6.2f (aim <= %.2f) %s\n", what, ours, unit, base, unit, ratio,
              aim, met ? "met" : "MISSED");
  return met;
}
