// The image-paste shortcut with the application's real clipboard and key events delivered to a
// text field, and the clipboard test it relies on.
#include "Translate/Assistant/ExplanationAttachment.h"
#include "UI/DesignSystem/ImagePasteShortcut.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// The buffer writes into bytes through a pointer, so bytes must be declared before it and outlive
// it.
QByteArray pngBytes()
{
    QImage image(3, 3, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QImage smallImage()
{
    QImage image(3, 3, QImage::Format_RGB32);
    image.fill(Qt::green);
    return image;
}

// Turns a content name from the test tables into clipboard data. An unknown name falls through
// every branch and gives an object with no formats. The caller owns the result until it passes it
// to QClipboard::setMimeData, which takes ownership.
QMimeData* mimeOf(const QString& kind)
{
    auto* data = new QMimeData;
    if (kind == QLatin1String("text")) {
        data->setText(QStringLiteral("hello"));
    } else if (kind == QLatin1String("png data")) {
        data->setData(QStringLiteral("image/png"), pngBytes());
    } else if (kind == QLatin1String("image object")) {
        data->setImageData(smallImage());
    } else if (kind == QLatin1String("image file")) {
        // Nothing here creates the file, so the expectation that it is taken rests on the address
        // alone, with its upper-case ending and the space in its name.
        data->setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/Holiday photo.PNG"))});
    } else if (kind == QLatin1String("other file")) {
        data->setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/notes.txt"))});
    }
    return data;
}

} // namespace

// Tests the rule and the key handling apart. pasteableImages asks hasPasteableImage directly about
// data built on the stack. The key tests put data on the application's clipboard, send a key and
// look at two traces: the action count, and the field's text, which shows whether the press
// reached the field.
class TestImagePasteShortcut : public QObject {
    Q_OBJECT

    struct Composer {
        QWidget window;
        QLineEdit* field = nullptr;
        ImagePasteShortcut* shortcut = nullptr;
        int actions = 0;
    };

    // Returns null when the window does not become active in time. QVERIFY leaves a function with
    // a bare return, so it cannot be used here; each caller must check the result before using it.
    std::unique_ptr<Composer> openComposer()
    {
        auto c = std::make_unique<Composer>();
        auto* column = new QVBoxLayout(&c->window);
        c->field = new QLineEdit;
        column->addWidget(c->field);
        // The action outlives this function, while c is handed over to the caller. The Composer
        // itself stays at the same heap address, so a plain pointer to it remains valid where a
        // reference to c would dangle.
        Composer* raw = c.get();
        c->shortcut = onImagePasteShortcut(&c->window, true, [raw] { ++raw->actions; });
        c->window.show();
        c->window.activateWindow();
        if (!QTest::qWaitForWindowActive(&c->window))
            return nullptr;
        c->field->setFocus();
        return c;
    }

private Q_SLOTS:
    void pasteableImages_data()
    {
        QTest::addColumn<QStringList>("formats");
        QTest::addColumn<QList<QUrl>>("urls");
        QTest::addColumn<bool>("image");
        QTest::addColumn<bool>("expected");
        auto file = [](const char* path) { return QUrl::fromLocalFile(QString::fromUtf8(path)); };
        QTest::newRow("nothing") << QStringList{} << QList<QUrl>{} << false << false;
        QTest::newRow("text") << QStringList{QStringLiteral("text/plain")} << QList<QUrl>{} << false << false;
        QTest::newRow("html") << QStringList{QStringLiteral("text/html")} << QList<QUrl>{} << false << false;
        // pasteableImages fills each of these formats with the single byte x, so the type's name
        // decides, not whether the bytes decode.
        for (const char* type : {"image/png", "image/tiff", "image/jpeg", "image/heic", "image/webp"})
            QTest::addRow("%s data", type) << QStringList{QString::fromLatin1(type)} << QList<QUrl>{} << false << true;
        QTest::newRow("other raw image type only") << QStringList{QStringLiteral("image/x-portable-bitmap")}
                                                   << QList<QUrl>{} << false << false;
        QTest::newRow("image object") << QStringList{} << QList<QUrl>{} << true << true;
        QTest::newRow("png file, upper-case name") << QStringList{} << QList<QUrl>{file("/tmp/A.PNG")} << false << true;
        QTest::newRow("jpeg file") << QStringList{} << QList<QUrl>{file("/home/u/shot.jpg")} << false << true;
        QTest::newRow("svg file") << QStringList{} << QList<QUrl>{file("/tmp/logo.svg")} << false << true;
        QTest::newRow("text file") << QStringList{} << QList<QUrl>{file("/tmp/notes.txt")} << false << false;
        QTest::newRow("file without extension") << QStringList{} << QList<QUrl>{file("/tmp/README")} << false << false;
        QTest::newRow("web address of an image") << QStringList{} << QList<QUrl>{QUrl(QStringLiteral("https://example.com/a.png"))}
                                                 << false << false;
        QTest::newRow("text file then image file") << QStringList{}
                                                   << QList<QUrl>{file("/tmp/notes.txt"), file("/tmp/b.webp")} << false
                                                   << true;
    }

    void pasteableImages()
    {
        QFETCH(QStringList, formats);
        QFETCH(QList<QUrl>, urls);
        QFETCH(bool, image);
        QFETCH(bool, expected);
        QMimeData data;
        for (const QString& f : formats)
            data.setData(f, QByteArrayLiteral("x"));
        if (!urls.isEmpty())
            data.setUrls(urls);
        if (image)
            data.setImageData(smallImage());
        QCOMPARE(ExplanationAttachment::hasPasteableImage(&data), expected);
    }

    void noClipboardHasNoImage() { QVERIFY(!ExplanationAttachment::hasPasteableImage(nullptr)); }

    // Ctrl+V in the composer's window takes an image or an image file and runs the action once,
    // after the key press; text and other files paste as usual.
    void ctrlVByClipboardContent_data()
    {
        QTest::addColumn<QString>("content");
        QTest::addColumn<bool>("taken");
        QTest::newRow("png data") << QStringLiteral("png data") << true;
        QTest::newRow("image object") << QStringLiteral("image object") << true;
        QTest::newRow("image file") << QStringLiteral("image file") << true;
        QTest::newRow("other file") << QStringLiteral("other file") << false;
        QTest::newRow("text") << QStringLiteral("text") << false;
    }

    // keyClick delivers the press before it returns, so a count of 0 straight after it shows that
    // the action was put off until the event loop runs. QTRY_COMPARE then runs the loop until the
    // count reaches 1 or its time is up.
    void ctrlVByClipboardContent()
    {
        QFETCH(QString, content);
        QFETCH(bool, taken);
        auto c = openComposer();
        QVERIFY(c);
        QGuiApplication::clipboard()->setMimeData(mimeOf(content));
        QTest::keyClick(c->field, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(c->actions, 0); // never inside the key handling
        if (taken) {
            QTRY_COMPARE(c->actions, 1);
            QCOMPARE(c->field->text(), QString());
        } else {
            // There is no event to wait for when nothing should happen, so the loop runs for 20 ms
            // to let a wrongly queued action show itself.
            QTest::qWait(20);
            QCOMPARE(c->actions, 0);
            // The field pasted whatever text the clipboard offers (a file's address, for a file).
            QCOMPARE(c->field->text(), QGuiApplication::clipboard()->text());
            // Without this, the comparison above would also pass if the clipboard text and the
            // field were both empty.
            QVERIFY(!c->field->text().isEmpty());
        }
    }

    // Only Ctrl with the key that types "v" counts; other chords pass through untouched.
    void otherChordsPass_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::newRow("ctrl+shift+v") << int(Qt::Key_V) << (Qt::ControlModifier | Qt::ShiftModifier);
        QTest::newRow("ctrl+alt+v") << int(Qt::Key_V) << (Qt::ControlModifier | Qt::AltModifier);
        QTest::newRow("ctrl+super+v") << int(Qt::Key_V) << (Qt::ControlModifier | Qt::MetaModifier);
        QTest::newRow("v alone") << int(Qt::Key_V) << Qt::KeyboardModifiers();
        // A row value must have exactly its column's type. Two flags joined with | already give
        // Qt::KeyboardModifiers; a single flag is a plain enum value and has to be wrapped.
        QTest::newRow("ctrl+c") << int(Qt::Key_C) << Qt::KeyboardModifiers(Qt::ControlModifier);
        QTest::newRow("ctrl+cyrillic em (v's key in a Russian layout)") << int(0x043c)
                                                                        << Qt::KeyboardModifiers(Qt::ControlModifier);
    }

    void otherChordsPass()
    {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        auto c = openComposer();
        QVERIFY(c);
        // Plain Ctrl+V would be taken with this content, so a count of 0 can only come from the
        // chord.
        QGuiApplication::clipboard()->setMimeData(mimeOf(QStringLiteral("png data")));
        if (key < 0x100) {
            QTest::keyClick(c->field, Qt::Key(key), modifiers);
        } else {
            // Qt Test only types Latin-1 keys; deliver this one as the platform would.
            QKeyEvent press(QEvent::KeyPress, key, modifiers, QString(QChar(key)));
            // sendEvent delivers before it returns and does not take ownership, so the event may
            // live on the stack.
            QApplication::sendEvent(c->field, &press);
        }
        QTest::qWait(20);
        QCOMPARE(c->actions, 0);
    }

    // Disabled, the shortcut lets every press through; enabled again, it takes effect at once.
    // A press while another window of the application is active passes too.
    void disabledOrElsewherePasses()
    {
        auto c = openComposer();
        QVERIFY(c);
        // Both kinds at once: the image is what the shortcut looks for, and the caption makes an
        // ordinary paste visible in the field.
        auto* data = mimeOf(QStringLiteral("image object"));
        data->setText(QStringLiteral("caption"));
        QGuiApplication::clipboard()->setMimeData(data);

        c->shortcut->setEnabled(false);
        QTest::keyClick(c->field, Qt::Key_V, Qt::ControlModifier);
        QTest::qWait(20);
        QCOMPARE(c->actions, 0);
        QCOMPARE(c->field->text(), QStringLiteral("caption"));

        c->shortcut->setEnabled(true);
        QTest::keyClick(c->field, Qt::Key_V, Qt::ControlModifier);
        QTRY_COMPARE(c->actions, 1);
        QCOMPARE(c->field->text(), QStringLiteral("caption"));

        QWidget other;
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        // Rules out that the press passes merely because the window was hidden; it is only
        // inactive.
        QVERIFY(c->window.isVisible());
        QTest::keyClick(c->field, Qt::Key_V, Qt::ControlModifier);
        QTest::qWait(20);
        QCOMPARE(c->actions, 1);
        // The third press pasted behind the first caption, so it reached the field although its
        // window was not active.
        QCOMPARE(c->field->text(), QStringLiteral("captioncaption"));
    }

    // The shortcut ends with its view.
    void endsWithItsView()
    {
        int actions = 0;
        auto* window = new QWidget;
        auto* field = new QLineEdit(window);
        QPointer<ImagePasteShortcut> shortcut = onImagePasteShortcut(window, true, [&actions] { ++actions; });
        window->show();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        delete window;
        QVERIFY(shortcut.isNull());
        // The application now has another active window and soon an image on the clipboard, so a
        // handler left behind by the deleted window would raise the count.
        QLineEdit survivor;
        survivor.show();
        survivor.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&survivor));
        QGuiApplication::clipboard()->setMimeData(mimeOf(QStringLiteral("png data")));
        QTest::keyClick(&survivor, Qt::Key_V, Qt::ControlModifier);
        QTest::qWait(20);
        QCOMPARE(actions, 0);
        Q_UNUSED(field);
    }
};

// Creates the application, then runs the private slots, feeding each from the slot of the same
// name with _data. The class is declared in a .cpp file, so its moc output must be included below.
QTEST_MAIN(TestImagePasteShortcut)
#include "tst_ImagePasteShortcut.moc"
