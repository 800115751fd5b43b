// The bands' line lists: their shape decides how the show looks and how long a pass takes,
// so every count, empty line, length and mark position is checked against the design.
#include "tools/formc/FormText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The accents are single bytes above 0x7F, so they are negative where char is signed. Compare them
// as char with char; an int such as 0xB4 would not match there.
constexpr char kAcute = '\xB4';
constexpr char kDiaeresis = '\xA8';
// The literal is wrapped in std::string first because adding a char to a bare literal would move
// the pointer instead of appending.
const std::string kMarks = std::string(".,*+x`") + kAcute + kDiaeresis;

// Name is the file's stem: the folder and the .lines ending are added here.
std::vector<std::string> Band(const std::string& Name)
{
    return ReadLineListFile(std::filesystem::path(VP_SOURCE_DIR) / "assets" / (Name + ".lines"));
}

bool IsMark(char C)
{
    return kMarks.find(C) != std::string::npos;
}

// Both conditions are needed: all_of also holds for an empty line and for one of blanks only, and
// any_of then rejects them. So "  x ." is a star field, while "   " is neither star field nor
// text.
bool IsStarField(const std::string& Line)
{
    const bool onlyMarks = std::all_of(Line.begin(), Line.end(), [](char c) { return c == ' ' || IsMark(c); });
    return onlyMarks && std::any_of(Line.begin(), Line.end(), IsMark);
}

// Letters outside a star field ("x" is a mark there).
bool IsText(const std::string& Line)
{
    // The cast keeps std::isalpha defined for the accent bytes, which may be negative as plain
    // char.
    return !IsStarField(Line) && std::any_of(Line.begin(), Line.end(), [](char c) { return std::isalpha(static_cast<unsigned char>(c)); });
}

// Line numbers (1-based) of the lines that satisfy Test.
template <typename Test>
std::set<int> LinesWhere(const std::vector<std::string>& Lines, Test Predicate)
{
    std::set<int> numbers;
    for (size_t i = 0; i < Lines.size(); ++i)
        if (Predicate(Lines[i]))
            numbers.insert(int(i) + 1);
    return numbers;
}

// Both ends are included. Range(50, 58, {54}) gives eight numbers: 50 to 53 and 55 to 58. A First
// above Last gives an empty set.
std::set<int> Range(int First, int Last, std::set<int> Except = {})
{
    std::set<int> numbers;
    for (int n = First; n <= Last; ++n)
        if (!Except.count(n))
            numbers.insert(n);
    return numbers;
}

// Numbers that occur in several parts are kept once, so the size of the result may be less than
// the sum of the sizes.
std::set<int> Union(std::initializer_list<std::set<int>> Parts)
{
    std::set<int> all;
    for (const auto& part : Parts)
        all.insert(part.begin(), part.end());
    return all;
}

// Counts whatever is not a space, not just marks, so a stray letter shows up as an extra key and
// breaks the comparison with the expected map. The numbers are 1-based and must lie within Lines,
// since the index is unchecked.
std::map<char, int> MarkCounts(const std::vector<std::string>& Lines, const std::set<int>& Numbers)
{
    std::map<char, int> counts;
    for (int n : Numbers)
        for (char c : Lines[size_t(n - 1)])
            if (c != ' ')
                ++counts[c];
    return counts;
}

// A star-field line of Length columns with Marks at the given 1-based columns.
std::string Field(size_t Length, std::map<size_t, char> Marks)
{
    // Columns must run from 1 to Length. Field(4, {{4, '.'}}) is three spaces and a dot; a Length
    // beyond the last mark would leave trailing spaces, which count in comparisons.
    std::string line(Length, ' ');
    for (auto [column, mark] : Marks)
        line[column - 1] = mark;
    return line;
}

// The lower band's recurring nine-line motif.
const std::vector<std::string> kMotif = {
    Field(1, {{1, '.'}}),  Field(4, {{4, '.'}}),   Field(32, {{32, '.'}}),
    Field(48, {{1, '.'}, {48, '.'}}), Field(61, {{12, '.'}, {61, '.'}}), Field(32, {{32, '.'}}),
    Field(71, {{71, '.'}}), Field(52, {{52, '.'}}), Field(18, {{18, '.'}}),
};

// Lengths maps a 1-based line number to its size in bytes, with the space at the break included.
// The checks don't stop the loop, so one run reports all the lines that differ.
void ExpectTextLengths(const std::vector<std::string>& Lines, const std::map<int, size_t>& Lengths, const char* BandName)
{
    for (auto [number, length] : Lengths) {
        const std::string& line = Lines[size_t(number - 1)];
        EXPECT_TRUE(IsText(line)) << BandName << " line " << number << " is not prose: '" << line << "'";
        EXPECT_EQ(line.size(), length) << BandName << " line " << number << ": '" << line << "'";
    }
}

// Prose is broken between words: the space stays at the end of the earlier line, once.
void ExpectOneTrailingSpace(const std::vector<std::string>& Lines, const std::set<int>& Numbers, const char* BandName)
{
    for (int n : Numbers) {
        const std::string& line = Lines[size_t(n - 1)];
        // Guards size() - 2 below, which would wrap around for a shorter line. A failure leaves
        // this helper only; the calling test goes on.
        ASSERT_GE(line.size(), 2u);
        EXPECT_TRUE(line.back() == ' ' && line[line.size() - 2] != ' ')
            << BandName << " line " << n << " must end in exactly one space: '" << line << "'";
    }
}

// The framework builds a new fixture for each test, so the three files are read again each time
// and no test can affect another. Line n of a band is element n - 1, which is why indexes below
// look one lower than the line numbers in the messages.
class LineListsTest : public ::testing::Test {
protected:
    const std::vector<std::string> top = Band("LMDScrollText3");
    const std::vector<std::string> lower = Band("LMDScrollText4");
    const std::vector<std::string> idle = Band("LMDScrollText2");
};

TEST_F(LineListsTest, EachBandHasItsLineCountAndItsEmptyLines)
{
    // Fatal checks, because the single elements read at the end of this test need these sizes.
    ASSERT_EQ(top.size(), 54u);
    ASSERT_EQ(lower.size(), 108u);
    ASSERT_EQ(idle.size(), 86u);

    auto empty = [](const std::string& l) { return l.empty(); };
    EXPECT_EQ(LinesWhere(top, empty), Union({Range(1, 19), {21}}));
    EXPECT_EQ(LinesWhere(lower, empty),
              std::set<int>({1, 2, 3, 4, 5, 10, 13, 18, 31, 40, 43, 46, 48, 49, 54, 65, 70, 73, 74, 76, 86, 96, 107}));
    EXPECT_EQ(LinesWhere(idle, empty),
              std::set<int>({5, 8, 13, 17, 21, 23, 27, 30, 34, 38, 41, 46, 52, 54, 55, 56, 59, 61, 62, 63, 66, 68, 72, 76, 80, 83}));
    EXPECT_EQ(top[19], "   ");
    EXPECT_EQ(lower[74], " ");
}

TEST_F(LineListsTest, CharacterSetIsPrintableAsciiWithTwoAccentsOnlyInStarFields)
{
    // Pointers to the fixture's vectors, so the loop below copies no list.
    const std::pair<const char*, const std::vector<std::string>*> bands[] = {
        {"LMDScrollText3", &top}, {"LMDScrollText4", &lower}, {"LMDScrollText2", &idle}};
    for (auto [name, lines] : bands) {
        for (size_t i = 0; i < lines->size(); ++i) {
            const std::string& line = (*lines)[i];
            for (char c : line) {
                const bool accent = c == kAcute || c == kDiaeresis;
                // An accent fails the range test whether char is signed or not, so it needs its
                // own way in. The ampersand is printable but still refused.
                EXPECT_TRUE((c >= 0x20 && c <= 0x7E && c != '&') || accent)
                    << name << " line " << i + 1 << " holds byte " << int(static_cast<unsigned char>(c));
                if (accent) {
                    EXPECT_TRUE(IsStarField(line)) << name << " line " << i + 1 << " has an accent outside a star field";
                }
            }
        }
    }
}

TEST_F(LineListsTest, FilesAreInTheCanonicalLiteralForm)
{
    // Each file is parsed and printed again, one literal and one newline per line, and must come
    // out byte for byte the same. Extra blanks around a literal or a missing final newline would
    // show here though the parsed lines were equal. Binary mode keeps line endings as they are.
    for (const char* name : {"LMDScrollText2", "LMDScrollText3", "LMDScrollText4"}) {
        const auto path = std::filesystem::path(VP_SOURCE_DIR) / "assets" / (std::string(name) + ".lines");
        std::ifstream file(path, std::ios::binary);
        std::ostringstream expected;
        for (const std::string& line : ReadLineListFile(path))
            expected << PrintStringLiteral(line) << '\n';
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), expected.str()) << name;
    }
}

TEST_F(LineListsTest, TopBandStarField)
{
    const std::set<int> field = Range(22, 54);
    EXPECT_EQ(LinesWhere(top, IsStarField), field);

    // The start values lie outside the expected results, so the first line replaces them. The
    // bools added to the two counters count as 0 or 1.
    size_t shortest = SIZE_MAX, longest = 0;
    int beginWithMark = 0, endWithMark = 0, fewest = 99, most = 0;
    for (int n : field) {
        const std::string& line = top[size_t(n - 1)];
        shortest = std::min(shortest, line.size());
        longest = std::max(longest, line.size());
        beginWithMark += IsMark(line.front());
        endWithMark += IsMark(line.back());
        const int marks = int(std::count_if(line.begin(), line.end(), IsMark));
        fewest = std::min(fewest, marks);
        most = std::max(most, marks);
    }
    EXPECT_EQ(shortest, 6u);
    EXPECT_EQ(longest, 152u);
    EXPECT_EQ(fewest, 1);
    EXPECT_EQ(most, 10);
    EXPECT_EQ(beginWithMark, 10);
    EXPECT_EQ(endWithMark, 20);

    // Comparing whole maps also proves absence: no '+', 'x' or diaeresis may occur in this band.
    const std::map<char, int> expected = {{'.', 87}, {',', 33}, {'*', 6}, {'`', 2}, {kAcute, 2}};
    EXPECT_EQ(MarkCounts(top, field), expected);
    EXPECT_EQ(std::count(top[36].begin(), top[36].end(), '`'), 2) << "both grave accents are on line 37";
    // Two acute accents in total and two lines that hold one mean exactly one on each of them.
    EXPECT_EQ(LinesWhere(top, [](const std::string& l) { return l.find(kAcute) != std::string::npos; }),
              std::set<int>({31, 40}));
}

TEST_F(LineListsTest, LowerBandTextLines)
{
    const std::map<int, size_t> lengths = {
        {6, 71}, {7, 35}, {8, 74}, {9, 23}, {11, 78}, {12, 42}, {14, 35}, {15, 40}, {16, 54}, {17, 60},
        {19, 30}, {20, 79}, {39, 49}, {41, 51}, {42, 46}, {44, 69}, {45, 78}, {47, 38},
        {59, 67}, {60, 65}, {61, 44}, {62, 74}, {63, 11}, {64, 75}, {66, 67}, {67, 69}, {68, 45}, {69, 39},
        {71, 65}, {72, 29},
    };
    ExpectTextLengths(lower, lengths, "LMDScrollText4");
    // The set comes from the table's keys, so the checks below cover the same lines as the length
    // check.
    std::set<int> text;
    for (auto [n, length] : lengths)
        text.insert(n);
    // The phrase lines contain letters but end in a mark, so they are expected here and kept out
    // of the trailing-space check.
    EXPECT_EQ(LinesWhere(lower, IsText), Union({text, {28, 82}})) << "prose, and the two phrase lines";
    ExpectOneTrailingSpace(lower, text, "LMDScrollText4");
    for (int n : text)
        EXPECT_EQ(lower[size_t(n - 1)].front() == ' ', n == 39) << "line " << n;
}

TEST_F(LineListsTest, LowerBandStarFieldAndItsMotif)
{
    // The gaps are empty lines, except 28 and 82, which carry the phrases.
    const std::set<int> field = Union({Range(21, 38, {28, 31}), Range(50, 58, {54}), Range(77, 108, {82, 86, 96, 107})});
    EXPECT_EQ(LinesWhere(lower, IsStarField), field);
    EXPECT_EQ(field.size(), 52u);

    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(lower[size_t(21 + i)], kMotif[size_t(i)]) << "line " << 22 + i;
    for (int i = 0; i < 9; ++i) {
        if (77 + i != 82) {
            EXPECT_EQ(lower[size_t(76 + i)], kMotif[size_t(i)]) << "line " << 77 + i;
        }
        EXPECT_EQ(lower[size_t(97 + i)], kMotif[size_t(i)]) << "line " << 98 + i;
    }
    for (int i = 1; i < 9; ++i)
        EXPECT_EQ(lower[size_t(86 + i)], kMotif[size_t(i)]) << "line " << 87 + i;

    const std::string plusAcute = Field(18, {{1, '+'}, {18, kAcute}});
    for (int n : {21, 30, 33})
        EXPECT_EQ(lower[size_t(n - 1)].substr(0, 18), plusAcute) << "line " << n;
    EXPECT_EQ(lower[33].substr(102, 18), Field(18, {{1, '+'}, {18, kAcute}}));
    for (int n : {37, 38})
        EXPECT_EQ(lower[size_t(n - 1)].back(), 'x') << "line " << n;
    const std::string& longest = lower[49];
    EXPECT_EQ(longest.size(), 184u);
    EXPECT_EQ(longest[0], kDiaeresis);
    EXPECT_EQ(longest[112], kDiaeresis);

    size_t shortest = SIZE_MAX, widest = 0;
    for (int n : field) {
        shortest = std::min(shortest, lower[size_t(n - 1)].size());
        widest = std::max(widest, lower[size_t(n - 1)].size());
    }
    EXPECT_EQ(shortest, 1u);
    EXPECT_EQ(widest, 184u);
    const std::map<char, int> expected = {{'.', 68}, {'+', 4}, {kAcute, 4}, {'x', 2}, {kDiaeresis, 2}};
    EXPECT_EQ(MarkCounts(lower, field), expected);
}

TEST_F(LineListsTest, LowerBandPhraseLines)
{
    struct Phrase {
        int Line;
        // First and Last are 1-based columns, both included. Words of 0 means the word count isn't
        // checked.
        size_t Length, First, Last, Words;
    };
    for (const Phrase& p : {Phrase {28, 83, 16, 27, 3}, Phrase {82, 67, 11, 45, 0}}) {
        const std::string& line = lower[size_t(p.Line - 1)];
        ASSERT_EQ(line.size(), p.Length) << "line " << p.Line;
        const std::string words = line.substr(p.First - 1, p.Last - p.First + 1);
        EXPECT_NE(words.front(), ' ') << "line " << p.Line;
        EXPECT_NE(words.back(), ' ') << "line " << p.Line;
        EXPECT_TRUE(IsText(words));
        if (p.Words) {
            // Spaces plus one equals the word count only with single spaces between words, so a
            // doubled space fails too.
            EXPECT_EQ(size_t(std::count(words.begin(), words.end(), ' ')) + 1, p.Words) << words;
        }
        // With the phrase blanked out, what remains must be spaces and one dot in the last column.
        // This catches stray marks on either side of the phrase.
        std::string rest = line;
        rest.replace(p.First - 1, words.size(), words.size(), ' ');
        EXPECT_EQ(rest, Field(p.Length, {{p.Length, '.'}})) << "line " << p.Line;
    }
}

TEST_F(LineListsTest, IdleBandRepeatsTheLowerBandAndItsOwnRequest)
{
    for (int i = 0; i < 15; ++i)
        EXPECT_EQ(idle[size_t(i)], lower[size_t(5 + i)]) << "idle line " << i + 1 << " = lower line " << 6 + i;
    EXPECT_EQ(idle[52], idle[19]) << "lines 53 and 20";

    const std::map<int, size_t> lengths = {
        {16, 40}, {18, 83}, {19, 20}, {20, 61}, {22, 74}, {24, 79}, {25, 37}, {26, 75}, {28, 78}, {29, 44},
        {31, 77}, {32, 38}, {33, 71}, {35, 25}, {36, 79}, {37, 20}, {39, 78}, {40, 56}, {42, 74}, {43, 73},
        {44, 72}, {45, 30}, {47, 76}, {48, 87}, {49, 81}, {50, 86}, {51, 15}, {53, 61}, {57, 84}, {58, 73},
        {60, 66}, {64, 63}, {65, 59}, {67, 61}, {69, 48}, {70, 69}, {71, 41}, {73, 50}, {74, 49}, {75, 52},
        {77, 50}, {78, 65}, {79, 40}, {81, 48}, {82, 71}, {84, 46}, {85, 81}, {86, 60},
    };
    ExpectTextLengths(idle, lengths, "LMDScrollText2");
    // Together with the 26 empty lines this makes up all 86, so the band has no line of blanks
    // only.
    EXPECT_EQ(LinesWhere(idle, IsText).size(), 60u);
    EXPECT_TRUE(LinesWhere(idle, IsStarField).empty());

    std::set<int> spaced = LinesWhere(idle, IsText);
    spaced.erase(65);
    ExpectOneTrailingSpace(idle, spaced, "LMDScrollText2");
    EXPECT_NE(idle[64].back(), ' ') << "the heading's second line ends without a space";
    // The limits also cover the first fifteen lines, which the table leaves out.
    for (int n : LinesWhere(idle, IsText)) {
        EXPECT_GE(idle[size_t(n - 1)].size(), 11u);
        EXPECT_LE(idle[size_t(n - 1)].size(), 87u);
    }
}

} // namespace
