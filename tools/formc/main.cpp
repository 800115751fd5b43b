// formc: converts a form description between its text form and the binary component stream.
//
//   formc --to-binary IN.dfm -o OUT.bin
//   formc --to-text IN.bin [-o OUT.dfm]
#include "platform/classes/ComponentStream.h"
#include "tools/formc/FormText.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Returns the failure exit code itself, so main can write "return Usage()" wherever the arguments
// make no sense.
int Usage()
{
    std::cerr << "usage: formc --to-binary IN.dfm -o OUT.bin\n"
                 "       formc --to-text IN.bin [-o OUT.dfm]\n";
    return 1;
}

// A path that cannot be opened leaves the stream in its failed state, write then does nothing, and
// the result is false. An existing file is emptied as soon as it is opened.
bool WriteFile(const std::string& Path, const void* Data, size_t Size)
{
    std::ofstream out(Path, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(Data), std::streamsize(Size));
    return bool(out);
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string mode, input, output;
    for (size_t i = 0; i < args.size(); ++i) {
        // The argument after a mode is taken as the input whatever it looks like. If it is absent,
        // input stays empty and the check after the loop prints the usage. When modes are
        // repeated, the last one counts.
        if (args[i] == "--to-binary" || args[i] == "--to-text") {
            mode = args[i];
            if (++i < args.size())
                input = args[i];
        } else if (args[i] == "-o" && i + 1 < args.size()) {
            output = args[++i];
        } else {
            return Usage();
        }
    }
    // Only --to-text may go without an output, because its text can go to standard output.
    if (mode.empty() || input.empty() || (mode == "--to-binary" && output.empty()))
        return Usage();

    if (mode == "--to-binary") {
        try {
            // The whole stream is built in memory before WriteFile truncates the output, so a form
            // that fails to convert leaves an earlier output file as it was.
            const std::vector<uint8_t> stream = WriteComponentStream(ReadFormTextFile(input));
            if (!WriteFile(output, stream.data(), stream.size())) {
                std::cerr << output << ": cannot write\n";
                return 1;
            }
        } catch (const TextFormError& error) {
            std::cerr << error.Message() << "\n";
            return 1;
        } catch (const Exception& error) {
            std::cerr << input << ":0: " << error.Message() << "\n";
            return 1;
        }
        return 0;
    }

    std::ifstream in(input, std::ios::binary);
    if (!in) {
        std::cerr << input << ": cannot open\n";
        return 1;
    }
    // The default-constructed second iterator marks the end of the stream. An empty file gives an
    // empty vector, which still goes to the parser.
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    std::string text;
    try {
        text = PrintFormText(ParseComponentStream(bytes));
    } catch (const StreamFormatError& error) {
        // The byte offset takes the place a line number has in other tools' messages; errors
        // without a position report 0.
        std::cerr << input << ":" << error.Offset() << ": " << error.Message() << "\n";
        return 1;
    } catch (const Exception& error) {
        std::cerr << input << ":0: " << error.Message() << "\n";
        return 1;
    }
    if (output.empty()) {
        std::cout << text;
        return std::cout ? 0 : 1;
    }
    if (!WriteFile(output, text.data(), text.size())) {
        std::cerr << output << ": cannot write\n";
        return 1;
    }
    return 0;
}
