// The music's start and end against a recording audio library: the calls, their arguments
// and their order in each state the start can end in, the boxes that explain a failure, and
// the show going on behind a box that is still open.
#include "RealForm.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QTimer>

namespace {

constexpr uint32_t kStream = 0xC0DE;

struct MusicCase {
    const char* Name;
    uint32_t Version;
    uint32_t InitResult;
    int32_t ErrorCode;
    std::vector<std::string> Timeline; // calls and boxes during start-up
    uint32_t Stream;                   // MusicStream afterwards
};

void PrintTo(const MusicCase& Case, std::ostream* Out) { *Out << Case.Name; }

std::string Play()
{
    return "PlayStream(" + std::to_string(kStream) + ", 1, 4)";
}

std::vector<std::string> Refused()
{
    return {"Version()", "MessageBox [Incorrect BASS.DLL] BASS version 1.8 was not loaded"};
}

std::vector<std::string> NotInitialised(const std::vector<std::string>& Between)
{
    std::vector<std::string> timeline {"Version()", "InitOutput(1, 44100, 0, {window})", "ErrorCode()"};
    timeline.insert(timeline.end(), Between.begin(), Between.end());
    timeline.push_back("CreateFileStream(0, \"_.mp3\", 0, 0, 4)");
    timeline.push_back(Play());
    return timeline;
}

// Fills in what is known only once the form exists: {window}, Form1's system window
// handle, and {title}, the application title.
std::string Filled(std::string Entry, const std::string& Title)
{
    const auto fill = [&](std::string_view Field, const std::string& Value) {
        if (const size_t at = Entry.find(Field); at != std::string::npos)
            Entry.replace(at, Field.size(), Value);
    };
    fill("{window}", std::to_string(Form1->Handle()));
    fill("{title}", Title);
    return Entry;
}

class MusicStart : public testing::TestWithParam<MusicCase> { };

TEST_P(MusicStart, CallsAndBoxes)
{
    const MusicCase& c = GetParam();
    RealForm form([&](RealForm& F) {
        F.Audio.VersionWord = c.Version;
        F.Audio.InitResult = c.InitResult;
        F.Audio.ErrorCodeResult = c.ErrorCode;
        F.Audio.StreamHandle = kStream;
    });

    std::vector<std::string> expected;
    for (const std::string& entry : c.Timeline)
        expected.push_back(Filled(entry, form.App().Title()));
    EXPECT_EQ(form.Timeline, expected);
    EXPECT_EQ(MusicStream, c.Stream);
    for (const SeenBox& box : form.Boxes)
        EXPECT_EQ(box.Icon, BoxIcon::None) << box.Text;

    // Closing makes exactly two calls, whatever the start came to.
    form.Timeline.clear();
    TCloseAction action = caHide;
    form.Form().OnClose(&form.Form(), action);
    EXPECT_EQ(form.Timeline, (std::vector<std::string> {"StopOutput()", "Release()"}));
}

INSTANTIATE_TEST_SUITE_P(States, MusicStart, testing::Values(
    MusicCase {"RefusedOlder", 0x00070001, 1, 0, Refused(), 0},
    MusicCase {"RefusedNewer", 0x00090001, 1, 0, Refused(), 0},
    MusicCase {"RefusedMajorTwo", 0x00080002, 1, 0, Refused(), 0},
    MusicCase {"RefusedHalvesSwapped", 0x00010008, 1, 0, Refused(), 0},
    MusicCase {"NotInitialisedWithoutCode", AudioLibraryVersion, 0, 0, NotInitialised({}), kStream},
    MusicCase {"NotInitialisedWithCode", AudioLibraryVersion, 0, 3,
        NotInitialised({"MessageDialog [{title}] Can't initialize digital sound system\n(error code: 3)"}), kStream},
    MusicCase {"NotInitialisedWithNegativeCode", AudioLibraryVersion, 0, -2147483647 - 1,
        NotInitialised({"MessageDialog [{title}] Can't initialize digital sound system\n(error code: -2147483648)"}), kStream},
    MusicCase {"Playing", AudioLibraryVersion, 1, 0,
        {"Version()", "InitOutput(1, 44100, 0, {window})", "StartOutput()", "CreateFileStream(0, \"_.mp3\", 0, 0, 4)",
         Play()},
        kStream}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// A box of FormCreate's stays open for a while; meanwhile the show already runs.
struct OpenBoxCase {
    const char* Name;
    uint32_t Version;
    int32_t ErrorCode;
    BoxKind Kind;
};

void PrintTo(const OpenBoxCase& Case, std::ostream* Out) { *Out << Case.Name; }

class WhileABoxIsOpen : public testing::TestWithParam<OpenBoxCase> { };

TEST_P(WhileABoxIsOpen, TheWindowIsHiddenAndTheShowCounts)
{
    const OpenBoxCase& c = GetParam();
    bool seen = false;
    bool shownMeanwhile = true;
    int32_t ticksAtClose = -1;
    int bandStepAtClose = -1;
    // Left open, and closed 2.5 s later by a timer of the test, as a user would.
    const auto leaveOpen = [&](const BoxInfo& Info, BoxAnswer& Answer) {
        seen = true;
        EXPECT_EQ(Info.Kind, c.Kind);
        Answer = BoxAnswer::LeaveOpen;
        QPointer<QWidget> box = Info.Dialog;
        QTimer::singleShot(2500, [&, box] {
            shownMeanwhile = Form1->Window()->isVisible();
            ticksAtClose = ShowTicks;
            bandStepAtClose = Form1->LMDScrollText4->Step();
            if (box)
                box->close();
        });
    };
    const RealForm form([&](RealForm& F) {
        F.Audio.VersionWord = c.Version;
        F.Audio.InitResult = 0;
        F.Audio.ErrorCodeResult = c.ErrorCode;
        F.OnBox = leaveOpen;
    });

    EXPECT_TRUE(seen);
    EXPECT_FALSE(shownMeanwhile);
    // Timer1 started while the description was read; the nested loop delivered its ticks.
    EXPECT_GE(ticksAtClose, 1);
    EXPECT_GT(bandStepAtClose, 0);
}

INSTANTIATE_TEST_SUITE_P(Boxes, WhileABoxIsOpen, testing::Values(
    OpenBoxCase {"VersionBox", 0x00070001, 0, BoxKind::MessageBox},
    OpenBoxCase {"ErrorDialog", AudioLibraryVersion, 5, BoxKind::MessageDialog}),
    [](const auto& Info) { return std::string(Info.param.Name); });

} // namespace
