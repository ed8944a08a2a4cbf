// A small Qt Widgets window whose texts tests read as "another application" through AT-SPI: a
// label, two push buttons, a check box and a line edit holding text the user typed.
//
// Once shown it prints one line per widget, "<name> <x> <y> <width> <height>" in global
// coordinates, then "ready"; a click on a button prints "clicked <name>".
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Overlay fixture"));
    auto* layout = new QVBoxLayout(&window);
    layout->setSpacing(24);
    layout->setContentsMargins(40, 40, 40, 40);
    auto* label = new QLabel(QStringLiteral("Good morning"));
    auto* open = new QPushButton(QStringLiteral("Open the file"));
    auto* save = new QPushButton(QStringLiteral("Save changes"));
    auto* remember = new QCheckBox(QStringLiteral("Remember me"));
    auto* field = new QLineEdit(QStringLiteral("typed by the user"));
    const QList<std::pair<const char*, QWidget*>> widgets{
        {"label", label}, {"open", open}, {"save", save}, {"remember", remember}, {"field", field}};
    for (const auto& [name, widget] : widgets) {
        Q_UNUSED(name);
        layout->addWidget(widget);
    }
    for (const auto& [name, button] : {std::pair{"open", open}, std::pair{"save", save}}) {
        QObject::connect(button, &QPushButton::clicked, [name = name] {
            std::printf("clicked %s\n", name);
            std::fflush(stdout);
        });
    }
    window.resize(420, 360);
    window.move(200, 150);
    window.show();
    QTimer::singleShot(500, &window, [&] {
        for (const auto& [name, widget] : widgets) {
            const QPoint topLeft = widget->mapToGlobal(QPoint(0, 0));
            std::printf("%s %d %d %d %d\n", name, topLeft.x(), topLeft.y(), widget->width(), widget->height());
        }
        std::printf("ready\n");
        std::fflush(stdout);
    });
    return app.exec();
}
