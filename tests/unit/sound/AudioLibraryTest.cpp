/*
 * Checks the table of function pointers through which the program reaches its audio library, and
 * the recording fake that can stand in for it. Audio() gives the table bound at the moment, so the
 * tests compare its pointers with the linked functions before and after another table is offered
 * or bound. The binding is shared by the whole process, so a test that changes it has to leave the
 * linked library bound.
 */
#include "sound/AudioLibrary.h"

#include "RecordingAudioLibrary.h"
#include "platform/audio/VestraAudio.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

using testing::ElementsAre;

TEST(AudioLibrary, TheProgramCallsTheLinkedLibraryUnlessAnotherIsBound)
{
    const AudioLibrary linked = LinkedAudioLibrary();
    EXPECT_EQ(linked.Version, &va_version);
    EXPECT_EQ(linked.InitOutput, &va_output_init);
    EXPECT_EQ(linked.StartOutput, &va_output_start);
    EXPECT_EQ(linked.ErrorCode, &va_error_code);
    EXPECT_EQ(linked.CreateFileStream, &va_stream_create_file);
    EXPECT_EQ(linked.PlayStream, &va_stream_play);
    EXPECT_EQ(linked.StopOutput, &va_output_stop);
    EXPECT_EQ(linked.Release, &va_release);
    EXPECT_EQ(Audio().Version, &va_version);
    EXPECT_EQ(Audio().Version(), AudioLibraryVersion);
}

TEST(AudioLibrary, ATableWithAMissingOperationIsRefused)
{
    AudioLibrary partial = RecordingAudioLibrary::Table();
    // One null pointer is enough for a refusal, and the refused table must leave the earlier
    // binding in place.
    partial.Release = nullptr;
    EXPECT_THROW(BindAudioLibrary(partial), std::invalid_argument);
    EXPECT_EQ(Audio().Release, &va_release);
}

TEST(RecordingAudioLibrary, RecordsEachCallInOrderAndAnswersAsScripted)
{
    {
        // The inner scope ends the fake's life before the last check, which looks at the binding
        // afterwards.
        RecordingAudioLibrary audio;
        audio.VersionWord = 0x00070001;
        audio.InitResult = 0;
        audio.ErrorCodeResult = -3;
        audio.StreamHandle = 77;
        std::vector<std::string> seen;
        audio.OnCall = [&](const AudioCall& Call) { seen.push_back(Call.Operation); };

        EXPECT_EQ(Audio().Version(), 0x00070001u);
        EXPECT_EQ(Audio().InitOutput(1, 44100, 0, 0x2A00001), 0u);
        EXPECT_EQ(Audio().ErrorCode(), -3);
        EXPECT_EQ(Audio().CreateFileStream(0, "_.mp3", 0, 0, AudioLoopFlag), 77u);
        EXPECT_EQ(Audio().PlayStream(77, 1, AudioLoopFlag), 1u);
        EXPECT_EQ(Audio().StartOutput(), 1u);
        EXPECT_EQ(Audio().StopOutput(), 1u);
        Audio().Release();

        // The log prints numbers in decimal, so 0x2A00001 appears as 44040193.
        EXPECT_THAT(audio.Log(), ElementsAre("Version()", "InitOutput(1, 44100, 0, 44040193)", "ErrorCode()",
                                             "CreateFileStream(0, \"_.mp3\", 0, 0, 4)", "PlayStream(77, 1, 4)",
                                             "StartOutput()", "StopOutput()", "Release()"));
        EXPECT_EQ(seen, audio.Operations());
        EXPECT_EQ(audio.Calls()[1], (AudioCall{"InitOutput", {1, 44100, 0, 0x2A00001}, ""}));
        // A second fake is refused while the first is alive.
        EXPECT_THROW(RecordingAudioLibrary second, std::logic_error);
    }
    EXPECT_EQ(Audio().Version, &va_version) << "the fake's end binds the library back";
}
