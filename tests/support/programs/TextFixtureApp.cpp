// A small Qt application that tests drive as "another application": text fields to select in,
// copy from and paste into, a password field, a text holding an inline image, and an Edit menu
// with Copy, Paste and Select All on their Ctrl shortcuts, all reachable through AT-SPI.
//
//   veltora-text-fixture [--window-title TEXT] [--class NAME] [--text TEXT] [--no-menu-bar]
//                        [--ignore-set-selection] [--reformat-paste]
//
// --ignore-set-selection: a selection set from outside (through AT-SPI) is taken and then undone,
// as by an application that keeps its own; the user's keys and mouse and the Edit menu still
// select. --reformat-paste: Paste inserts the clipboard's text in upper case and with full-width
// punctuation made half-width, as editors that normalise what they are given do.
//
// It prints "ready" on standard output once its window is shown.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QKeyEvent>
#include <QCommandLineParser>
#include <QFormLayout>
#include <QHash>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QTextDocument>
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

// Undoes selections that neither the user nor the Edit menu made, a moment after they were made.
class SelectionKeeper : public QObject {
public:
    explicit SelectionKeeper(QLineEdit* line)
        : QObject(line)
        , m_line(line)
    {
        remember();
        line->installEventFilter(this);
        connect(line, &QLineEdit::selectionChanged, this, &SelectionKeeper::changed);
        connect(line, &QLineEdit::cursorPositionChanged, this, &SelectionKeeper::changed);
    }

    // Runs a change of the application's own (a menu command).
    template <class F>
    void own(F change)
    {
        m_owned = true;
        change();
        m_owned = false;
        remember();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::MouseMove:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick: {
            // The user's own selecting: whatever it leads to is kept.
            m_owned = true;
            const bool handled = QObject::eventFilter(watched, event);
            QTimer::singleShot(0, this, [this] {
                m_owned = false;
                remember();
            });
            return handled;
        }
        default:
            return QObject::eventFilter(watched, event);
        }
    }

private:
    void remember()
    {
        m_start = m_line->selectionStart();
        m_length = m_line->selectedText().size();
        m_cursor = m_line->cursorPosition();
    }

    void changed()
    {
        if (m_owned || m_restoring)
            return;
        QTimer::singleShot(0, this, [this] {
            m_restoring = true;
            if (m_start >= 0 && m_length > 0)
                m_line->setSelection(m_start, m_length);
            else
                m_line->setCursorPosition(m_cursor);
            m_restoring = false;
        });
    }

    QLineEdit* m_line;
    int m_start = -1;
    int m_length = 0;
    int m_cursor = 0;
    bool m_owned = false;
    bool m_restoring = false;
};

QHash<QWidget*, SelectionKeeper*>& keepers()
{
    static QHash<QWidget*, SelectionKeeper*> all;
    return all;
}

SelectionKeeper* keeperOf(QWidget* widget)
{
    return keepers().value(widget);
}

// Runs an Edit command on the focused field as the application's own change. Like any Qt
// application, it runs a command pressed through AT-SPI inside that call, before answering it.
void command(const char* slot)
{
    if (SelectionKeeper* keeper = keeperOf(QApplication::focusWidget()))
        keeper->own([slot] { invokeOnFocus(slot); });
    else
        invokeOnFocus(slot);
}

// Pastes the clipboard's text in upper case, full-width punctuation made half-width (so that a
// text without case, a Chinese one, is changed too).
void pasteReformatted()
{
    QString text = QGuiApplication::clipboard()->text().toUpper();
    text.replace(QChar(0x3002), QLatin1Char('.')).replace(QChar(0xFF0C), QLatin1Char(','));
    QWidget* focus = QApplication::focusWidget();
    const auto insert = [focus, &text] {
        if (auto* line = qobject_cast<QLineEdit*>(focus))
            line->insert(text);
        else if (auto* edit = qobject_cast<QTextEdit*>(focus))
            edit->insertPlainText(text);
    };
    if (SelectionKeeper* keeper = keeperOf(focus))
        keeper->own(insert);
    else
        insert();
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
    const QCommandLineOption ignoreSetSelection(QStringLiteral("ignore-set-selection"),
                                                QStringLiteral("Undo selections set from outside."));
    const QCommandLineOption reformatPaste(QStringLiteral("reformat-paste"), QStringLiteral("Paste in upper case."));
    parser.addOptions({title, className, text, noMenuBar, ignoreSetSelection, reformatPaste});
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
    document->setTabChangesFocus(true);
    // A text with an inline image, which AT-SPI reads as an object replacement character.
    auto* illustrated = new QTextEdit(central);
    illustrated->setObjectName(QStringLiteral("illustrated"));
    illustrated->setAccessibleName(QStringLiteral("fixture illustrated document"));
    illustrated->setTabChangesFocus(true);
    QImage dot(12, 12, QImage::Format_RGB32);
    dot.fill(Qt::darkBlue);
    illustrated->document()->addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("fixture:dot.png")), dot);
    illustrated->setHtml(QStringLiteral("before <img src=\"fixture:dot.png\"> after"));
    if (parser.isSet(ignoreSetSelection)) {
        for (QLineEdit* field : {line, second})
            keepers().insert(field, new SelectionKeeper(field));
    }
    form->addRow(QStringLiteral("Line"), line);
    form->addRow(QStringLiteral("Second"), second);
    form->addRow(QStringLiteral("Password"), password);
    form->addRow(QStringLiteral("Document"), document);
    form->addRow(QStringLiteral("Illustrated"), illustrated);
    window.setCentralWidget(central);

    if (!parser.isSet(noMenuBar)) {
        QMenu* edit = window.menuBar()->addMenu(QStringLiteral("&Edit"));
        QAction* copy = edit->addAction(QStringLiteral("&Copy"), [] { command("copy"); });
        copy->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
        const bool reformat = parser.isSet(reformatPaste);
        QAction* paste = edit->addAction(QStringLiteral("&Paste"), [reformat] {
            if (reformat)
                pasteReformatted();
            else
                command("paste");
        });
        paste->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));
        QAction* selectAll = edit->addAction(QStringLiteral("Select &All"), [] { command("selectAll"); });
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
