// The text form of a component stream: parsing it into an ObjectRecord tree and printing a
// tree back as canonical text.
//
// Beyond the standard notation, values may be written as directives:
//   @bitmap 'file.bmp'   binary value of a bitmap's Data: 4-byte length, then the file
//   @binary 'file'       binary value holding the file's bytes
//   @lines 'file.lines'  list of strings, one per line of a line-list file (below)
//   @int8 / @int16 / @int32 / @int64 / @string / @lstring / @wstring / @utf8 / @ident /
//   @null                a value with exactly that tag where the plain notation would
//                        choose another; the printer emits them only for such values
//   @single / @double / @date   a number read straight into that type, or the value's 4 or
//                        8 bytes in hex ({0000C07F}): how an infinity or a NaN is written
//   @extended {...}      the 10 bytes of an 80-bit value that no decimal reproduces
//
// String literals: a #code above 127 makes the literal a WString (tag 18), as other
// converters read it; bytes above 127 inside quotes stay 8-bit text. An 8-bit string holding
// such bytes prints as @string 'caf'#233 (@lstring, @utf8, @ident likewise).
// Files are named relative to the folder of the text file.
//
// A line-list file holds one string per line, each a string literal of the text form
// ('quoted runs', quotes doubled, #nnn codes joined without spaces; '' for an empty line), so
// that no editor can strip a meaningful space.
#pragma once

#include "platform/classes/ComponentStream.h"
#include "platform/classes/Exception.h"
#include "platform/classes/StreamValue.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// An error in a text file: "FILE:LINE: message".
class TextFormError : public EReadError {
public:
    TextFormError(const std::string& File, int Line, const std::string& Message)
        : EReadError(File + ":" + std::to_string(Line) + ": " + Message), FLine(Line) { }
    int Line() const { return FLine; }

private:
    int FLine;
};

// FileName is used in messages; BaseDir resolves the files that directives name.
ObjectRecord ParseFormText(std::string_view Text, const std::string& FileName, const std::filesystem::path& BaseDir);
ObjectRecord ReadFormTextFile(const std::filesystem::path& Path);

std::string PrintFormText(const ObjectRecord& Root);

std::vector<std::string> ParseLineList(std::string_view Text, const std::string& FileName);
std::vector<std::string> ReadLineListFile(const std::filesystem::path& Path);
std::string PrintStringLiteral(std::string_view Bytes);
