#include "platform/controls/TCustomForm.h"

#include "platform/classes/ClassRegistry.h"
#include "platform/classes/Cp1252.h"
#include "platform/classes/FormStreamReader.h"
#include "platform/controls/FormWindow.h"
#include "platform/controls/ResourceBytes.h"
#include "platform/system/Dispatch.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWindow>
#include <cmath>

namespace {

int gScreenPixelsPerInchForTesting = 0;
std::function<void(TCustomForm&)> gDescriptionReaderForTesting;

int ScreenPixelsPerInch()
{
    if (gScreenPixelsPerInchForTesting > 0)
        return gScreenPixelsPerInchForTesting;
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? int(std::lround(screen->logicalDotsPerInchY())) : 96;
}

} // namespace

TCustomForm::TCustomForm(TComponent* AOwner)
    : TWinControl(AOwner), FWindow(std::make_unique<FormWindow>(*this))
{
    SetVisible(false);
    auto* layout = new QVBoxLayout(FWindow.get());
    layout->setContentsMargins(0, 0, 0, 0);
    // The client area is a plain viewport until the controls no longer fit in it: a scroll
    // area, its scroll bars and their style code cost memory that a form that fits never uses.
    FViewport = new QWidget(FWindow.get());
    FViewport->setAutoFillBackground(true);
    Widget()->setParent(FViewport);
    Widget()->setAutoFillBackground(true);
    Widget()->show();
    layout->addWidget(FViewport);
    ColorChanged();
}

TCustomForm::~TCustomForm()
{
    // The components go first, while the windows they live in still exist.
    DestroyComponents();
    if (FScrollArea)
        FScrollArea->takeWidget();
}

QWidget* TCustomForm::Viewport() const
{
    return FScrollArea ? FScrollArea->viewport() : FViewport.data();
}

void TCustomForm::ScrollWhenNeeded()
{
    if (FScrollArea || !FWindow->isVisible())
        return;
    const QSize range = Widget()->size();
    if (range.width() <= FViewport->width() && range.height() <= FViewport->height())
        return;
    FScrollArea = new QScrollArea(FWindow.get());
    FScrollArea->setFrameShape(QFrame::NoFrame);
    FScrollArea->setWidgetResizable(false);
    FScrollArea->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    FScrollArea->viewport()->setAutoFillBackground(true);
    FScrollArea->setWidget(Widget());
    Widget()->show();
    // The layout hands back the viewport's item, which is the caller's to delete.
    delete FWindow->layout()->replaceWidget(FViewport, FScrollArea);
    delete FViewport;
    FScrollArea->show();
    const auto moved = [this] { Dispatch([this] { NotifyChildrenBackgroundChanged(); }); };
    QObject::connect(FScrollArea->horizontalScrollBar(), &QScrollBar::valueChanged, FWindow.get(), moved);
    QObject::connect(FScrollArea->verticalScrollBar(), &QScrollBar::valueChanged, FWindow.get(), moved);
    ColorChanged();
}

void TCustomForm::SetCaption(const std::string& Value)
{
    if (Value == FCaption)
        return;
    FCaption = Value;
    FWindow->setWindowTitle(QStringFromCp1252(FCaption));
}

void TCustomForm::SetDoubleBuffered(bool Value)
{
    // Qt composes every paint of the window off screen and puts it on the screen in one copy,
    // so the flag only records the request.
    FDoubleBuffered = Value;
}

void TCustomForm::SetWindowState(TWindowState Value)
{
    if (Value == FWindowState)
        return;
    FWindowState = Value;
    if (Visible())
        Show();
}

quintptr TCustomForm::Handle()
{
    return quintptr(FWindow->winId());
}

bool TCustomForm::HandleAllocated() const
{
    return FWindow->testAttribute(Qt::WA_WState_Created);
}

QWidget* TCustomForm::Window() const
{
    return FWindow.get();
}

void TCustomForm::Show()
{
    UpdateScrollRange();
    PlaceWindow();
    TControl::SetVisible(true);
    switch (FWindowState) {
    case wsMaximized: FWindow->showMaximized(); break;
    case wsMinimized: FWindow->showMinimized(); break;
    case wsNormal: FWindow->showNormal(); break;
    }
}

void TCustomForm::Hide()
{
    SetVisible(false);
}

void TCustomForm::VisibleChanged()
{
    if (Visible()) {
        if (!FWindow->isVisible())
            Show();
    } else {
        FWindow->hide();
    }
}

void TCustomForm::Close()
{
    TCloseAction action = caHide;
    if (OnClose)
        OnClose(this, action);
    if (action == caNone)
        return;
    if (FTerminator) {
        FTerminator();
        return;
    }
    if (action == caMinimize)
        FWindow->showMinimized();
    else
        Hide();
}

void TCustomForm::AfterConstruction()
{
    if (!OnCreate)
        return;
    Dispatch([this] { OnCreate(this); });
}

void TCustomForm::ReadFormDescription()
{
    if (gDescriptionReaderForTesting) {
        gDescriptionReaderForTesting(*this);
        return;
    }
    const QString name = QStringLiteral(":/") + QString::fromLatin1(ClassName()).toUpper();
    // Read once: its pages go back to the system when it is done with.
    const ResourceBytes resource(name);
    if (!resource.Found())
        throw EReadError("Resource " + name.mid(2).toStdString() + " not found");
    FormStreamReader().ReadRoot(*this, resource.Bytes());
}

void TCustomForm::Loaded()
{
    TWinControl::Loaded();
    ScaleForTextSize();
    UpdateScrollRange();
    PlaceWindow();
}

void TCustomForm::ScaleForTextSize()
{
    const int screenPpi = ScreenPixelsPerInch();
    if (screenPpi != FPixelsPerInch && FPixelsPerInch > 0)
        Font().SetHeight(int(int64_t(Font().Height()) * screenPpi / FPixelsPerInch));
    // The height of "0" is the height of the font's whole cell.
    const int measured = QFontMetrics(QFontFromFont(Font())).height();
    if (measured <= 0 || FTextHeight <= 0 || measured == FTextHeight)
        return;
    for (int i = 0; i < ControlCount(); ++i)
        Controls(i)->ChangeScale(measured, FTextHeight);
    FTextHeight = measured;
}

QSize TCustomForm::ScrollRange() const
{
    int right = 0;
    int bottom = 0;
    for (int i = 0; i < ControlCount(); ++i) {
        const TControl* control = Controls(i);
        if (!control->Visible())
            continue;
        right = std::max(right, control->Left() + control->Width());
        bottom = std::max(bottom, control->Top() + control->Height());
    }
    return QSize(right, bottom);
}

void TCustomForm::UpdateScrollRange()
{
    Widget()->resize(ScrollRange());
    ScrollWhenNeeded();
}

void TCustomForm::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    TControl::SetBounds(ALeft, ATop, AWidth, AHeight);
    PlaceWindow();
}

void TCustomForm::PlaceWindow()
{
    // A maximised or minimised window keeps the place the window manager gave it.
    if (FWindow->isVisible() && FWindow->windowState() != Qt::WindowNoState)
        return;
    // The stored size is the outer size; the frame is known once the window manager framed us.
    const QMargins frame = FWindow->windowHandle() ? FWindow->windowHandle()->frameMargins() : QMargins();
    FWindow->move(Left(), Top());
    FWindow->resize(std::max(1, Width() - frame.left() - frame.right()), std::max(1, Height() - frame.top() - frame.bottom()));
}

void TCustomForm::WindowMapped()
{
    if (!FWindow->windowHandle() || !FWindow->isVisible())
        return;
    ScrollWhenNeeded();
    // The user or the window manager may have changed the state: a minimised window that is
    // restored comes back in its designed normal state.
    const Qt::WindowStates state = FWindow->windowState();
    FWindowState = state & Qt::WindowMinimized ? wsMinimized : state & Qt::WindowMaximized ? wsMaximized : wsNormal;
    // Placed once, as soon as the frame is known; from then on the window manager restores the
    // place and size itself, and what it reports on the way is not the final frame.
    if (FPlacedInFrame || state != Qt::WindowNoState || FWindow->windowHandle()->frameMargins().isNull())
        return;
    FPlacedInFrame = true;
    PlaceWindow();
}

void TCustomForm::Invalidate()
{
    TWinControl::Invalidate();
    Viewport()->update();
}

void TCustomForm::PaintWindow(QPainter& Painter, const QRect& Area) const
{
    Painter.fillRect(Area, ColorToQColor(Color()));
}

void TCustomForm::ColorChanged()
{
    QPalette palette = Viewport()->palette();
    palette.setColor(QPalette::Window, ColorToQColor(Color()));
    Viewport()->setPalette(palette);
    TWinControl::ColorChanged();
}

void TCustomForm::SetScreenPixelsPerInchForTesting(int Value)
{
    gScreenPixelsPerInchForTesting = Value;
}

void TCustomForm::SetDescriptionReaderForTesting(std::function<void(TCustomForm& Form)> Reader)
{
    gDescriptionReaderForTesting = std::move(Reader);
}

const PropertyTable& TCustomForm::Properties()
{
    static const PropertyTable table = [] {
        PropertyTable t(&TControl::Properties());
        Published<TCustomForm>(t)
            .String("Caption", &TCustomForm::SetCaption)
            .Bool("OldCreateOrder", &TCustomForm::SetOldCreateOrder)
            .Integer("PixelsPerInch", &TCustomForm::SetPixelsPerInch)
            .Integer("TextHeight", &TCustomForm::SetTextHeight)
            .Bool("DoubleBuffered", &TCustomForm::SetDoubleBuffered)
            .Enum<TWindowState>("WindowState", &TCustomForm::SetWindowState,
                {{"wsNormal", wsNormal}, {"wsMinimized", wsMinimized}, {"wsMaximized", wsMaximized}})
            .Event<TNotifyEvent>("OnCreate", &TCustomForm::SetOnCreate)
            .Event<TCloseEvent>("OnClose", &TCustomForm::SetOnClose);
        return t;
    }();
    return table;
}
