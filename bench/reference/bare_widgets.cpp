// The reference of the quick modes' benchmark: a Qt Widgets program that starts its application
// object, makes one widget and ends.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget widget;
    widget.ensurePolished();
    return 0;
}
