// Unit1: the show's one window. Its layout, components and texts come from Unit1.dfm; its
// handlers start the music, run the 165-tick show cycle and release the audio on close.
#pragma once

#include "platform/controls/TCustomForm.h"
#include "platform/controls/TTimer.h"
#include "window/TLMDPanelFill.h"
#include "window/TLMDScrollText.h"

#include <cstdint>

class TForm1 : public TForm {
public:  // the components and handlers the form description binds
    TLMDPanelFill* LMDPanelFill2 = nullptr;
    TLMDScrollText* LMDScrollText2 = nullptr;
    TLMDScrollText* LMDScrollText3 = nullptr;
    TLMDScrollText* LMDScrollText4 = nullptr;
    TTimer* Timer1 = nullptr;
    void FormCreate(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void Timer1Timer(TObject* Sender);

public:
    explicit TForm1(TComponent* Owner);
    const char* ClassName() const override { return "TForm1"; }
};

extern TForm1* Form1;

// The music stream, as the audio library handed it out; written once by FormCreate.
extern uint32_t MusicStream;

// The show cycle's tick counter: 1 to 165 within a tick, 0 to 164 between ticks.
extern int32_t ShowTicks;

void ReportAudioError(const char* Text);

// Registers every component class the form description names.
void RegisterWindowClasses();
