// The two options every Linux program answers, --help and --version. The show itself reads
// no command line: any other argument is ignored.
#pragma once

#include <optional>
#include <span>
#include <string_view>

// The help or the version text when Arguments (without the program name) ask for either, to
// be printed before the program ends with exit code 0; nothing when the show is to run.
std::optional<std::string_view> InfoOptionText(std::span<const char* const> Arguments);
