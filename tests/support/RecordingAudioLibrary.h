// RecordingAudioLibrary: a fake of the audio library's eight operations for tests. It records
// every call with its arguments, in order, and answers with scripted results. While it exists
// it is the table that Audio() returns; its end binds back the table it replaced.
#pragma once

#include "sound/AudioLibrary.h"

#include <cstdint>
#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

struct AudioCall {
    std::string Operation;          // the table's field name: "Version", "InitOutput", ...
    std::vector<int64_t> Arguments; // the integer arguments, in order
    std::string File;               // CreateFileStream's name, copied at the call

    // As a reader would write the call: CreateFileStream(0, "_.mp3", 0, 0, 4)
    std::string Text() const
    {
        std::string text = Operation + "(";
        for (size_t i = 0; i < Arguments.size(); ++i) {
            if (i > 0)
                text += ", ";
            text += std::to_string(Arguments[i]);
            if (Operation == "CreateFileStream" && i == 0)
                text += ", \"" + File + "\"";
        }
        return text + ")";
    }

    bool operator==(const AudioCall&) const = default;
    friend std::ostream& operator<<(std::ostream& Out, const AudioCall& Call) { return Out << Call.Text(); }
};

class RecordingAudioLibrary {
public:
    // Scripted results. Start, play and stop always succeed.
    uint32_t VersionWord = AudioLibraryVersion;
    uint32_t InitResult = 1;
    int32_t ErrorCodeResult = 0;
    uint32_t StreamHandle = 1;

    // Runs after each call is recorded, still inside it: a test can look at the program's
    // state at that moment (which box is open, what was shown).
    std::function<void(const AudioCall&)> OnCall;

    RecordingAudioLibrary()
    {
        if (Active)
            throw std::logic_error("only one RecordingAudioLibrary at a time");
        Active = this;
        FReplaced = BindAudioLibrary(Table());
    }

    ~RecordingAudioLibrary()
    {
        BindAudioLibrary(FReplaced);
        Active = nullptr;
    }

    RecordingAudioLibrary(const RecordingAudioLibrary&) = delete;
    RecordingAudioLibrary& operator=(const RecordingAudioLibrary&) = delete;

    const std::vector<AudioCall>& Calls() const { return FCalls; }

    // The calls as text, for compact expectations: {"Version()", "InitOutput(1, 44100, 0, 7)"}.
    std::vector<std::string> Log() const
    {
        std::vector<std::string> log;
        for (const AudioCall& call : FCalls)
            log.push_back(call.Text());
        return log;
    }

    // Just the operations' names, in call order.
    std::vector<std::string> Operations() const
    {
        std::vector<std::string> names;
        for (const AudioCall& call : FCalls)
            names.push_back(call.Operation);
        return names;
    }

    void Clear() { FCalls.clear(); }

    static AudioLibrary Table()
    {
        return {DoVersion, DoInitOutput, DoStartOutput, DoErrorCode,
                DoCreateFileStream, DoPlayStream, DoStopOutput, DoRelease};
    }

private:
    static RecordingAudioLibrary& Record(std::string Operation, std::vector<int64_t> Arguments,
                                         std::string File = {})
    {
        RecordingAudioLibrary& self = *Active;
        self.FCalls.push_back({std::move(Operation), std::move(Arguments), std::move(File)});
        if (self.OnCall)
            self.OnCall(self.FCalls.back());
        return self;
    }

    static uint32_t DoVersion() { return Record("Version", {}).VersionWord; }
    static uint32_t DoInitOutput(int32_t Device, uint32_t Rate, uint32_t Flags, uintptr_t Window)
    {
        return Record("InitOutput", {Device, Rate, Flags, int64_t(Window)}).InitResult;
    }
    static uint32_t DoStartOutput()
    {
        Record("StartOutput", {});
        return 1;
    }
    static int32_t DoErrorCode() { return Record("ErrorCode", {}).ErrorCodeResult; }
    // The name is copied only for a file; with Mem set it points to bytes, not to text.
    static uint32_t DoCreateFileStream(uint32_t Mem, const char* File, uint32_t Offset, uint32_t Length,
                                       uint32_t Flags)
    {
        const std::string name = Mem == 0 && File ? File : "";
        return Record("CreateFileStream", {Mem, Offset, Length, Flags}, name).StreamHandle;
    }
    static uint32_t DoPlayStream(uint32_t Handle, uint32_t Restart, uint32_t Flags)
    {
        Record("PlayStream", {Handle, Restart, Flags});
        return 1;
    }
    static uint32_t DoStopOutput()
    {
        Record("StopOutput", {});
        return 1;
    }
    static void DoRelease() { Record("Release", {}); }

    static inline RecordingAudioLibrary* Active = nullptr;
    AudioLibrary FReplaced;
    std::vector<AudioCall> FCalls;
};
