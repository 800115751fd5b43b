// CpuBaseline: what plain Qt spends on the show's two running bands, as a yardstick for
// measure-cpu.sh. A window of the show's size holds two rectangles of the bands' sizes; each
// scrolls a few lines of text upwards and repaints itself at once on its own timer, 20 ms and
// 40 ms, as the bands do. No picture, no 3D copies, no clipping of lines out of view. Music
// as the show plays it, SDL_mixer looping _.mp3 from the current folder.

#include "BaselineMusic.h"

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QTimer>
#include <QWidget>

#include <array>

namespace {

class ScrollingRect : public QWidget {
public:
    ScrollingRect(QWidget* Parent, QRect Geometry, int IntervalMs, int PixelHeight) : QWidget(Parent)
    {
        setGeometry(Geometry);
        setAttribute(Qt::WA_OpaquePaintEvent);
        FFont.setFamily(QStringLiteral("Arial"));
        FFont.setPixelSize(PixelHeight);
        FLineHeight = QFontMetrics(FFont).height() + 2;
        FTimer.setTimerType(Qt::PreciseTimer);
        connect(&FTimer, &QTimer::timeout, this, [this] {
            FOffset = (FOffset + 1) % (height() + FLineHeight * int(kLines.size()));
            repaint();
        });
        FTimer.start(IntervalMs);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::black);
        painter.setFont(FFont);
        painter.setPen(Qt::yellow);
        const int top = height() - FOffset;
        for (size_t i = 0; i < kLines.size(); ++i)
            painter.drawText(QRect(0, top + int(i) * FLineHeight, width(), FLineHeight), Qt::AlignHCenter, kLines[i]);
    }

private:
    static inline const std::array<QString, 4> kLines = {
        QStringLiteral("Please support the libraries: one person wrote them"),
        QStringLiteral(".     *        ,          .      *      ."),
        QStringLiteral("about 380,000 lines of source code, the help,"),
        QStringLiteral("demos and the website."),
    };

    QFont FFont;
    int FLineHeight = 0;
    int FOffset = 0;
    QTimer FTimer;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    BaselineMusic music;
    QWidget window;
    window.setWindowTitle(QStringLiteral("CPU baseline"));
    window.setGeometry(173, 211, 760, 197);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, QColor(64, 0, 0));
    window.setPalette(palette);
    window.setAutoFillBackground(true);
    // The lower band every 20 ms, the top band every 40 ms, at their places in the window.
    ScrollingRect lower(&window, QRect(268, 134, 475, 49), 20, 12);
    ScrollingRect top(&window, QRect(338, 20, 399, 25), 40, 15);
    window.show();
    return application.exec();
}
