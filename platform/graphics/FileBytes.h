// Reading a whole file while no one writes to it, for the picture loader.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Opens FileName (a Windows-style name: "\" separates folders), reads it whole and closes
// it. A file that is missing, not a regular file, not readable or open for writing by
// another process raises "Cannot open file <FileName>", with the name exactly as given; a
// failing read raises EReadError("Stream read error"); a file longer than MaxBytes raises
// EOutOfResources("Out of system resources") before it is read.
std::vector<uint8_t> ReadFileDenyingWriters(const std::string& FileName, uint64_t MaxBytes);
