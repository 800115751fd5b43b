// The two options every Linux program answers, --help and --version. The show itself reads
// no command line: any other argument is ignored.
#pragma once

#include <optional>
#include <ostream>
#include <span>
#include <string_view>

// Prints the help or the version to Out when Arguments (without the program name) ask for
// either, and returns the exit code; nothing when the show is to run.
std::optional<int> AnswerInfoOption(std::span<const char* const> Arguments, std::ostream& Out);
