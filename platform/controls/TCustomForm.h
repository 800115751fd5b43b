// TCustomForm / TForm: a top-level window whose client area is the form's surface. It places
// its outer frame where the form says, scrolls its controls when the client area is too small
// for them, and scales its layout at other text sizes.
#pragma once

#include "platform/controls/TWinControl.h"

#include <QPointer>
#include <functional>
#include <memory>
#include <string>

class FormWindow;
class QScrollArea;

enum TCloseAction { caNone, caHide, caFree, caMinimize };
enum TWindowState { wsNormal, wsMinimized, wsMaximized };

using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;

class TCustomForm : public TWinControl {
public:
    explicit TCustomForm(TComponent* AOwner);
    ~TCustomForm() override;

    const char* ClassName() const override { return "TCustomForm"; }

    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& Value);
    bool DoubleBuffered() const { return FDoubleBuffered; }
    void SetDoubleBuffered(bool Value);
    int PixelsPerInch() const { return FPixelsPerInch; }
    void SetPixelsPerInch(int Value) { FPixelsPerInch = Value; }
    int TextHeight() const { return FTextHeight; }
    void SetTextHeight(int Value) { FTextHeight = Value; }
    bool OldCreateOrder() const { return FOldCreateOrder; }
    void SetOldCreateOrder(bool Value) { FOldCreateOrder = Value; }
    TWindowState WindowState() const { return FWindowState; }
    void SetWindowState(TWindowState Value);

    TNotifyEvent OnCreate;
    TCloseEvent OnClose;
    void SetOnCreate(TNotifyEvent Value) { OnCreate = std::move(Value); }
    void SetOnClose(TCloseEvent Value) { OnClose = std::move(Value); }

    // The system window; asking for it creates the native window, still hidden.
    quintptr Handle();
    bool HandleAllocated() const;
    QWidget* Window() const;

    void Show();
    void Hide();
    // The user's close request: OnClose, then the close action. A main form ends the program
    // through the terminator the application gave it.
    void Close();
    void SetTerminator(std::function<void()> Terminator) { FTerminator = std::move(Terminator); }

    // Runs OnCreate once the whole constructor is done; its exceptions go to the application.
    void AfterConstruction();

    // The extent of the visible controls: the client area below it gets scroll bars.
    QSize ScrollRange() const;

    void Loaded() override;
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
    void Invalidate() override;

    static const PropertyTable& Properties();
    // The resolution the screen's fonts are measured at; tests may pretend another.
    static void SetScreenPixelsPerInchForTesting(int Value);
    // Test seam: Reader reads the description in place of the embedded resource, inside the
    // form's constructor; an empty function restores the resource.
    static void SetDescriptionReaderForTesting(std::function<void(TCustomForm& Form)> Reader);

protected:
    // Reads the form description stored as the resource named after the class, upper case.
    void ReadFormDescription();

    void PaintWindow(QPainter& Painter, const QRect& Area) const override;
    void ColorChanged() override;
    void VisibleChanged() override;

private:
    friend class FormWindow;
    void PlaceWindow();
    void UpdateScrollRange();
    void ScrollWhenNeeded();
    QWidget* Viewport() const;
    void ScaleForTextSize();
    void WindowMapped();

    std::unique_ptr<FormWindow> FWindow;
    QPointer<QWidget> FViewport;
    QPointer<QScrollArea> FScrollArea;
    std::string FCaption;
    bool FDoubleBuffered = false;
    int FPixelsPerInch = 96;
    int FTextHeight = 13;
    bool FOldCreateOrder = false;
    TWindowState FWindowState = wsNormal;
    bool FPlacedInFrame = false;
    std::function<void()> FTerminator;
};

class TForm : public TCustomForm {
public:
    using TCustomForm::TCustomForm;
    const char* ClassName() const override { return "TForm"; }
};
