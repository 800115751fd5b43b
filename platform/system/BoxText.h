// The text a box puts on the clipboard on Ctrl+C, laid out as the original platform's boxes
// lay it out, so that a user can paste an error message into a report.
#pragma once

#include <span>
#include <string>
#include <string_view>

// Caption, text and the button captions, each block between rules of 27 dashes, every line
// ended by a line feed; each button caption is followed by three spaces.
std::string BoxClipboardText(std::string_view Caption, std::string_view Text, std::span<const std::string> Buttons);
