// A window that calls itself LibreOffice Calc (WM_CLASS "libreoffice-calc", titled
// "Sheet.xlsx - LibreOffice Calc") and paints what a sheet looks like to the page capture: grey
// chrome above and around, a white sheet, and nine cells of text in three rows without grid lines.
//
// Once shown it prints "ready".
#include <QGuiApplication>
#include <QPainter>
#include <QRasterWindow>
#include <QTimer>

#include <cstdio>

namespace {

class SheetWindow : public QRasterWindow {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(QRect(0, 0, width(), height()), QColor(214, 214, 214));
        const QRect sheet(40, 170, width() - 80, height() - 220);
        painter.fillRect(sheet, Qt::white);
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(22);
        painter.setFont(font);
        painter.setPen(Qt::black);
        const char* cells[3][3] = {{"Apple", "Orange", "Melon"}, {"Lemon", "Grape", "Peach"}, {"Cherry", "Plum", "Mango"}};
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < 3; ++column)
                painter.drawText(QPoint(sheet.x() + 40 + column * 320, sheet.y() + 60 + row * 90),
                                 QString::fromLatin1(cells[row][column]));
        }
    }
};

} // namespace

int main(int argc, char** argv)
{
    qputenv("RESOURCE_NAME", "libreoffice-calc");
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("libreoffice-calc"));
    SheetWindow window;
    window.setTitle(QStringLiteral("Sheet.xlsx - LibreOffice Calc"));
    window.resize(1040, 560);
    window.setPosition(60, 60);
    window.show();
    QTimer::singleShot(500, &window, [] {
        std::printf("ready\n");
        std::fflush(stdout);
    });
    return app.exec();
}
