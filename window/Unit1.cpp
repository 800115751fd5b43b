/*
 * Runs a window whose look changes on a timer cycle while a music file loops. Registration fills
 * the class registry first, because reading the form description needs the component classes and
 * the table that ties its names to members of TForm1. Timer ticks then advance one shared counter
 * that picks when the picture, a sound and one scrolling band change.
 */
#include "window/Unit1.h"

#include "platform/classes/ClassRegistry.h"
#include "platform/system/MessageBoxes.h"
#include "platform/system/SoundService.h"
#include "sound/AudioLibrary.h"

#include <cstdio>

TForm1* Form1 = nullptr;
uint32_t MusicStream = 0;
int32_t ShowTicks = 0;

void RegisterWindowClasses()
{
    static const bool registered = [] {
        ClassRegistry& registry = ClassRegistry::Global();
        RegisterComponentClass<TTimer>("TTimer", TTimer::Properties(), registry);
        RegisterComponentClass<TLMDPanelFill>("TLMDPanelFill", TLMDPanelFill::Properties(), registry);
        RegisterComponentClass<TLMDScrollText>("TLMDScrollText", TLMDScrollText::Properties(), registry);

        // Static because the registry is handed its address, which must outlive this lambda.
        static PublishedMembers members;
        members.Field("LMDPanelFill2", &TForm1::LMDPanelFill2);
        members.Field("LMDScrollText2", &TForm1::LMDScrollText2);
        members.Field("LMDScrollText3", &TForm1::LMDScrollText3);
        members.Field("LMDScrollText4", &TForm1::LMDScrollText4);
        members.Field("Timer1", &TForm1::Timer1);
        members.Handler("FormCreate", &TForm1::FormCreate);
        members.Handler("FormClose", &TForm1::FormClose);
        members.Handler("Timer1Timer", &TForm1::Timer1Timer);
        registry.Register({"TForm1", nullptr, &TCustomForm::Properties(), &members});
        return true;
    }();
    (void)registered;
}

TForm1::TForm1(TComponent* Owner) : TForm(Owner)
{
    RegisterWindowClasses();
    ReadFormDescription();
    // Goes through the global, so Form1 must already point at this object when the body runs.
    Form1->SetDoubleBuffered(true);
    LMDScrollText4->Execute();
    LMDScrollText3->Execute();
}

void TForm1::FormCreate(TObject*)
{
    const AudioLibrary& audio = Audio();
    if (audio.Version() != AudioLibraryVersion) {
        MessageBoxA(nullptr, "BASS version 1.8 was not loaded", "Incorrect BASS.DLL", MB_OK);
        // Leaves MusicStream at 0 and the output unopened; the window itself carries on without
        // music.
        return;
    }
    if (audio.InitOutput(1, 44100, 0, Form1->Handle()) == 0)
        ReportAudioError("Can't initialize digital sound system");
    else
        audio.StartOutput();
    MusicStream = audio.CreateFileStream(0, "_.mp3", 0, 0, AudioLoopFlag);
    audio.PlayStream(MusicStream, 1, AudioLoopFlag);
}

void ReportAudioError(const char* Text)
{
    const int32_t code = Audio().ErrorCode();
    // A code of 0 means no error is recorded, so no message appears.
    if (code == 0)
        return;
    char message[200];
    std::snprintf(message, sizeof message, "%s\n(error code: %d)", Text, int(code));
    ShowMessageDialog(message);
}

void TForm1::FormClose(TObject*, TCloseAction&)
{
    Audio().StopOutput();
    Audio().Release();
}

void TForm1::Timer1Timer(TObject*)
{
    ++ShowTicks;
    if (ShowTicks == 119) {
        // SND_ASYNC returns at once, so the tick isn't held up while the sound plays.
        PlaySoundA(".\\2pip.wav", nullptr, SND_FILENAME | SND_ASYNC);
        LMDScrollText3->Stop();
        LMDPanelFill2->FillObject().Bitmap().LoadFromFile(".\\vestra_pallete_orlim9.bmp");
    }
    // Eleven ticks after the stop at 119, the band starts again from step 0.
    if (ShowTicks == 130) {
        LMDPanelFill2->FillObject().Bitmap().LoadFromFile(".\\vestra_Flyer_Blue_Green_worldLOGO.bmp");
        LMDScrollText3->SetVisible(true);
        LMDScrollText3->Execute();
    }
    // Tick 165 wraps to 0, so the next tick counts as 1 and 119 comes round again 165 ticks after
    // the last.
    if (ShowTicks == 165)
        ShowTicks = 0;
}
