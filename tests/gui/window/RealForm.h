// RealForm: the show's window made as the entry function makes it, from the embedded form
// description, with a recording audio library bound and every box answered and recorded.
// It resets the process-wide state (Form1, ShowTicks, MusicStream, Application) on both ends.
#pragma once

#include "shell/TApplication.h"
#include "window/Unit1.h"

#include "RecordingAudioLibrary.h"
#include "platform/system/MessageBoxes.h"

#include <QCoreApplication>
#include <QImage>
#include <QScreen>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>
#include <vector>

// A box as a test sees it, without the live dialog.
struct SeenBox {
    BoxKind Kind;
    std::string Caption;
    std::string Text;
    BoxIcon Icon;
};

inline void ResetShowGlobals()
{
    Form1 = nullptr;
    ShowTicks = 0;
    MusicStream = 0;
    Application = nullptr;
}

class RealForm {
public:
    // Setup runs before the form is made: it scripts the fake library's answers and the box
    // hook, which the form's OnCreate meets inside CreateForm.
    explicit RealForm(const std::function<void(RealForm&)>& Setup = {})
    {
        ResetShowGlobals();
        Audio.OnCall = [this](const AudioCall& Call) { Timeline.push_back(Call.Text()); };
        if (Setup)
            Setup(*this);
        SetMessageBoxHook([this](const BoxInfo& Info, BoxAnswer& Answer) {
            Boxes.push_back({Info.Kind, Info.Caption, Info.Text, Info.Icon});
            Timeline.push_back(std::string(Info.Kind == BoxKind::MessageBox ? "MessageBox" : "MessageDialog") + " ["
                               + Info.Caption + "] " + Info.Text);
            if (OnBox)
                OnBox(Info, Answer);
        });
        FApp.emplace();
        Application = &*FApp;
        FApp->CreateForm(Form1);
    }

    ~RealForm()
    {
        SetMessageBoxHook({});
        FApp.reset();
        ResetShowGlobals();
    }

    RealForm(const RealForm&) = delete;
    RealForm& operator=(const RealForm&) = delete;

    TForm1& Form() const { return *Form1; }
    TApplication& App() { return *FApp; }

    // Keeps the form's own timers from stepping behind a test's back: Timer1 off, both bands
    // on periods far longer than any test. A test then steps them by hand.
    void HoldTimers() const
    {
        Form1->Timer1->SetEnabled(false);
        Form1->LMDScrollText3->SetInterval(65535);
        Form1->LMDScrollText4->SetInterval(65535);
    }

    // Shows the window and lets the first paint happen.
    void ShowAndPaint() const
    {
        Form1->Show();
        Flush();
    }

    static void Flush()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    // One tick of the show cycle as Timer1's dispatch runs it: what escapes the handler
    // goes to the application's exception display.
    void Tick() const
    {
        try {
            Form1->Timer1Timer(Form1->Timer1);
        } catch (...) {
            Application->HandleException(std::current_exception());
        }
    }

    // What the panel shows now, painted afresh.
    static QImage PanelPixels()
    {
        return Form1->LMDPanelFill2->Widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    // The panel's own content, without the bands over it: what it lends them as background.
    static QImage PanelFill()
    {
        const TLMDPanelFill& panel = *Form1->LMDPanelFill2;
        return panel.BackgroundArea(QRect(0, 0, panel.Width(), panel.Height()));
    }

    // What the window's surface holds now, without painting anything: the offscreen
    // platform's screen is the window's backing store.
    static QImage OnScreenPanel()
    {
        QWidget* window = Form1->Window();
        const QPoint at = Form1->LMDPanelFill2->Widget()->mapTo(window, QPoint(0, 0));
        return window->screen()
            ->grabWindow(window->winId(), at.x(), at.y(), Form1->LMDPanelFill2->Width(), Form1->LMDPanelFill2->Height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }

    RecordingAudioLibrary Audio;
    std::vector<SeenBox> Boxes;
    // Audio calls and boxes in the order they came: "Version()", "MessageBox [caption] text".
    std::vector<std::string> Timeline;
    // Runs after a box is recorded, inside its nested loop; it may leave the box open.
    std::function<void(const BoxInfo&, BoxAnswer&)> OnBox;

private:
    std::optional<TApplication> FApp;
};
