#pragma once
// The switches of a script's "#!" line. The run copy's prologue pushes that line down, and
// perl reads switches only from a first line, so the run passes them on its command line.
#include <string>
#include <string_view>
#include <vector>

// The switches of TEXT's first line when it is a "#!" line naming perl: each cluster such
// as "-w" or "-Tl" that perl would honour there. Switches that would change what runs or
// how (-e, -E, -x, -i, -d, -M, -m, -I, -S, -c, -v, -V, -h, -C, -F) are left out.
std::vector<std::string> ShebangSwitches(std::string_view text);
