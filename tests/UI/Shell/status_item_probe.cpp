// The application's tray icon alone, for tst_StatusItemPanels: installs the status item on the
// display it is given and, once the icon had time to look at its panel, prints
//   glyph <#rrggbb> at <x> <y> <width> <height>
// (the glyph's colour and the icon's place on the screen), then keeps running until killed.
#include "UI/Shell/TrayIconController.h"

#include <QApplication>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QWidget>

#include <cstdio>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    TrayIconController item(nullptr);
    item.install();
    // The controller's own looks end three seconds after installing.
    QTimer::singleShot(3500, &app, [&item] {
        const QRect place = item.trayIcon()->geometry();
        std::printf("glyph %s at %d %d %d %d\n", qPrintable(item.glyphColor().name()), place.x(), place.y(), place.width(),
                    place.height());
        std::fflush(stdout);
    });
    return app.exec();
}
