// A window that takes dropped files, as a desktop's settings list does when the user drags an
// application into it.
//
//   veltora-drop-target X Y
//
// Shows a 300 x 300 window at (X, Y), prints "ready" once it is on screen, then one line
// "dropped <uri> [<uri> ...]" per drop, with the URIs as the drag offered them.
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QTextStream>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace {

class DropTarget final : public QWidget {
protected:
    void dragEnterEvent(QDragEnterEvent* event) override
    {
        if (event->mimeData()->hasUrls())
            event->acceptProposedAction();
    }
    void dragMoveEvent(QDragMoveEvent* event) override
    {
        if (event->mimeData()->hasUrls())
            event->acceptProposedAction();
    }
    void dropEvent(QDropEvent* event) override
    {
        QTextStream out(stdout);
        out << "dropped";
        for (const QUrl& url : event->mimeData()->urls())
            out << ' ' << url.toEncoded();
        out << Qt::endl;
        std::fflush(stdout);
        event->acceptProposedAction();
    }
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    DropTarget window;
    window.setWindowTitle(QStringLiteral("Drop target"));
    window.setAcceptDrops(true);
    window.resize(300, 300);
    if (args.size() >= 3)
        window.move(args.at(1).toInt(), args.at(2).toInt());
    window.show();
    QTimer::singleShot(300, [] {
        QTextStream(stdout) << "ready" << Qt::endl;
        std::fflush(stdout);
    });
    return app.exec();
}
