// The window's hot paths on the real form, each next to a plain copy of the same bytes:
// composing a band's frame, painting the panel, reading the compiled form description.
#include "tests/gui/window/RealForm.h"

#include "platform/classes/ComponentStream.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QPainter>

#include <cstring>
#include <vector>

namespace {

// Made once by main: the form is not shown, so stepping a band moves its state without
// painting anything.
RealForm* gForm = nullptr;

RealForm& Form()
{
    return *gForm;
}

// Brings the band to where its text is in view: the line's top at row 0 or just above.
TLMDScrollText& BandAtText(TLMDScrollText* TForm1::*Member, int Line)
{
    TLMDScrollText& band = *(Form().Form().*Member);
    band.Execute();
    while (band.TextTopNow() + Line * band.Geometry().LineHeight > 0)
        band.TimerStep();
    return band;
}

void CopyBytes(benchmark::State& State, size_t Bytes)
{
    const std::vector<uint8_t> source(Bytes, 0x5A);
    std::vector<uint8_t> target(Bytes);
    for (auto _ : State) {
        std::memcpy(target.data(), source.data(), Bytes);
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    State.SetBytesProcessed(int64_t(State.iterations()) * int64_t(Bytes));
}

// A frame composed anew each time: toggling Steps between two values drops the composed
// frame without moving the text or taking a new background, so Paint composes the lines in
// view over the background copy and draws the result.
void ComposeFrame(benchmark::State& State, TLMDScrollText* TForm1::*Member, int Line)
{
    TLMDScrollText& band = BandAtText(Member, Line);
    const int steps = band.Steps();
    QImage target(band.Width(), band.Height(), QImage::Format_RGB32);
    QPainter painter(&target);
    bool odd = false;
    for (auto _ : State) {
        odd = !odd;
        band.SetSteps(odd ? steps + 1 : steps);
        band.Paint(painter);
        benchmark::DoNotOptimize(target.constBits());
    }
    band.SetSteps(steps);
    State.SetBytesProcessed(int64_t(State.iterations()) * band.Width() * band.Height() * 4);
}

void LowerBandCopy(benchmark::State& State) { CopyBytes(State, 475 * 49 * 4); }
void LowerBandCompose(benchmark::State& State) { ComposeFrame(State, &TForm1::LMDScrollText4, 5); }
void TopBandCopy(benchmark::State& State) { CopyBytes(State, 399 * 25 * 4); }
void TopBandCompose(benchmark::State& State) { ComposeFrame(State, &TForm1::LMDScrollText3, 21); }

// The panel's own content, without the bands: PaintWindow is what the panel draws for each
// paint request, drawn from its picture.
class PanelPainter : public TLMDPanelFill {
public:
    static void Paint(TLMDPanelFill& Panel, QPainter& Painter, const QRect& Area)
    {
        (Panel.*&PanelPainter::PaintWindow)(Painter, Area);
    }
};

void PanelCopy(benchmark::State& State) { CopyBytes(State, 743 * 187 * 4); }

template <typename PaintFn> void PaintPanel(benchmark::State& State, PaintFn Paint)
{
    TLMDPanelFill& panel = *Form().Form().LMDPanelFill2;
    QImage target(743, 187, QImage::Format_RGB32);
    QPainter painter(&target);
    const QRect whole(0, 0, 743, 187);
    for (auto _ : State) {
        Paint(panel, painter, whole);
        benchmark::DoNotOptimize(target.constBits());
    }
    State.SetBytesProcessed(int64_t(State.iterations()) * 743 * 187 * 4);
}

void PanelPaintWindow(benchmark::State& State) { PaintPanel(State, &PanelPainter::Paint); }

// A whole paint request of the panel as its widget makes it: its content, then both bands
// over it from their composed frames.
void PanelPaintHandler(benchmark::State& State)
{
    PaintPanel(State, [](TLMDPanelFill& Panel, QPainter& Painter, const QRect& Area) { Panel.PaintHandler(Painter, Area); });
}

QByteArray FormStream()
{
    QFile resource(QStringLiteral(":/TFORM1"));
    if (!resource.open(QIODevice::ReadOnly))
        return {};
    return resource.readAll();
}

void FormStreamCopy(benchmark::State& State)
{
    const QByteArray bytes = FormStream();
    CopyBytes(State, size_t(bytes.size()));
}

void FormStreamParse(benchmark::State& State)
{
    const QByteArray bytes = FormStream();
    const std::span data(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()));
    for (auto _ : State) {
        ObjectRecord root = ParseComponentStream(data);
        benchmark::DoNotOptimize(root);
    }
    State.SetBytesProcessed(int64_t(State.iterations()) * bytes.size());
}

BENCHMARK(LowerBandCopy);
BENCHMARK(LowerBandCompose);
BENCHMARK(TopBandCopy);
BENCHMARK(TopBandCompose);
BENCHMARK(PanelCopy);
BENCHMARK(PanelPaintWindow);
BENCHMARK(PanelPaintHandler);
BENCHMARK(FormStreamCopy);
BENCHMARK(FormStreamParse);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    RealForm form;
    form.HoldTimers();
    gForm = &form;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
