// Words close to a mistyped one, for the shell's hints: letter case is ignored, Polish letters count as
// one character each.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The candidates near enough to the word to be meant by it (one it begins, or a few typing slips
// away), nearest first, at most `ile`; none when nothing is near, so that a hint never names a far word.
std::vector<std::string> najblizsze(const std::string& slowo, const std::vector<std::string>& kandydaci,
                                    std::size_t ile = 3);
// The `ile` candidates most like the word, near or not: those that hold it first, then by distance.
std::vector<std::string> najpodobniejsze(const std::string& slowo, const std::vector<std::string>& kandydaci,
                                         std::size_t ile);
// "a", "b", "c", each in double quotes.
std::string wCudzyslowach(const std::vector<std::string>& slowa);
