#pragma once
// The switches of a script's "#!" line. The run passes them on perl's command line. perl
// also reads the line in the copy, which numbers it line 1; a -I there would put its folders
// ahead of the module's hook for the open tabs, so the copy's line loses its -I switches and
// the command line carries them, ahead of the hook as the module loads.
#include <string>
#include <string_view>
#include <vector>

// The switches of TEXT's first line when it is a "#!" line naming perl: each cluster such
// as "-w" or "-Tl" that perl would honour there, then each -I as "-I" and its folder, last
// first (perl puts a later one of the line before an earlier one, the command line the
// other way round). Switches that would change what runs or how (-e, -E, -x, -i, -d, -M,
// -m, -S, -c, -v, -V, -h, -C, -F) are left out.
std::vector<std::string> ShebangSwitches(std::string_view text);

// TEXT with the -I switches taken out of its "#!" line (the rest of the line as it was).
std::string WithoutShebangIncludes(std::string_view text);
