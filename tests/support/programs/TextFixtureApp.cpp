// A small Qt application that tests drive as "another application": text fields to select in,
// copy from and paste into, and an Edit menu with Copy, Paste and Select All on their Ctrl
// shortcuts, all reachable through AT-SPI.
//
//   veltora-text-fixture [--window-title TEXT] [--class NAME] [--text TEXT] [--no-menu-bar]
//
// It prints "ready" on standard output once its window is shown.
#include <QAction>
#include <QApplication>
#include <QCommandLineParser>
#include <QFormLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QTextEdit>
#include <QTimer>

#include <cstdio>

namespace {

// The Edit commands act on the focused field, as a real editor's do.
void invokeOnFocus(const char* slot)
{
    if (QWidget* focus = QApplication::focusWidget())
        QMetaObject::invokeMethod(focus, slot);
}

} // namespace

int main(int argc, char** argv)
{
    // The window class names the application to the window manager and to the desktop's
    // identities; it must be set before the application object reads it.
    QString windowClass = QStringLiteral("veltora-text-fixture");
    for (int i = 1; i + 1 < argc; ++i) {
        if (qstrcmp(argv[i], "--class") == 0)
            windowClass = QString::fromLocal8Bit(argv[i + 1]);
    }
    QApplication::setApplicationName(windowClass);
    QApplication app(argc, argv);

    QCommandLineParser parser;
    const QCommandLineOption title(QStringLiteral("window-title"), QStringLiteral("Window title."), QStringLiteral("text"),
                                   QStringLiteral("Veltora Text Fixture"));
    const QCommandLineOption className(QStringLiteral("class"), QStringLiteral("Window class."), QStringLiteral("name"));
    const QCommandLineOption text(QStringLiteral("text"), QStringLiteral("Text of the first line."), QStringLiteral("text"),
                                  QStringLiteral("alpha beta gamma"));
    const QCommandLineOption noMenuBar(QStringLiteral("no-menu-bar"), QStringLiteral("Show no menu bar."));
    parser.addOptions({title, className, text, noMenuBar});
    parser.process(app);

    QMainWindow window;
    window.setWindowTitle(parser.value(title));
    auto* central = new QWidget(&window);
    auto* form = new QFormLayout(central);
    auto* line = new QLineEdit(parser.value(text), central);
    line->setObjectName(QStringLiteral("line"));
    line->setAccessibleName(QStringLiteral("fixture line"));
    auto* second = new QLineEdit(central);
    second->setObjectName(QStringLiteral("second"));
    second->setAccessibleName(QStringLiteral("fixture second line"));
    auto* password = new QLineEdit(central);
    password->setObjectName(QStringLiteral("password"));
    password->setAccessibleName(QStringLiteral("fixture password"));
    password->setEchoMode(QLineEdit::Password);
    auto* document = new QTextEdit(central);
    document->setObjectName(QStringLiteral("document"));
    document->setAccessibleName(QStringLiteral("fixture document"));
    document->setPlainText(QStringLiteral("first line\nsecond line"));
    form->addRow(QStringLiteral("Line"), line);
    form->addRow(QStringLiteral("Second"), second);
    form->addRow(QStringLiteral("Password"), password);
    form->addRow(QStringLiteral("Document"), document);
    window.setCentralWidget(central);

    if (!parser.isSet(noMenuBar)) {
        QMenu* edit = window.menuBar()->addMenu(QStringLiteral("&Edit"));
        QAction* copy = edit->addAction(QStringLiteral("&Copy"), [] { invokeOnFocus("copy"); });
        copy->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
        QAction* paste = edit->addAction(QStringLiteral("&Paste"), [] { invokeOnFocus("paste"); });
        paste->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));
        QAction* selectAll = edit->addAction(QStringLiteral("Select &All"), [] { invokeOnFocus("selectAll"); });
        selectAll->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    }

    window.resize(520, 360);
    window.show();
    line->setFocus();
    QTimer::singleShot(0, [] {
        std::puts("ready");
        std::fflush(stdout);
    });
    return app.exec();
}
