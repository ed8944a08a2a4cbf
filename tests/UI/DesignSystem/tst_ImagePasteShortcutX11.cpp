// The image-paste shortcut with real X key presses (xdotool as the user) and the X clipboard:
// Ctrl+V takes an image, Caps Lock or Shift with it lets the press through to the text field.
#include "UI/DesignSystem/ImagePasteShortcut.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QImage>
#include <QLineEdit>
#include <QMimeData>
#include <QProcess>
#include <QTest>
#include <QVBoxLayout>

namespace {

// Runs a tool to its end while this process keeps handling its events (it owns the clipboard).
bool run(const QString& program, const QStringList& args, QByteArray* output = nullptr)
{
    QProcess process;
    process.start(program, args);
    if (!process.waitForStarted(5000))
        return false;
    QElapsedTimer timer;
    timer.start();
    while (process.state() != QProcess::NotRunning && timer.elapsed() < 15000)
        QTest::qWait(10);
    if (output)
        *output = process.readAllStandardOutput();
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

bool key(const QString& chord)
{
    return run(QStringLiteral("xdotool"), {QStringLiteral("key"), chord});
}

bool capsLockOn()
{
    QByteArray out;
    run(QStringLiteral("xset"), {QStringLiteral("q")}, &out);
    return out.contains("Caps Lock:   on");
}

// Leaves Caps Lock off whatever happens in the test.
struct CapsLockOff {
    ~CapsLockOff()
    {
        if (capsLockOn())
            key(QStringLiteral("Caps_Lock"));
    }
};

} // namespace

class TestImagePasteShortcutX11 : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void realKeyPresses()
    {
        CapsLockOff restore;
        QWidget window;
        auto* column = new QVBoxLayout(&window);
        auto* field = new QLineEdit;
        column->addWidget(field);
        int actions = 0;
        onImagePasteShortcut(&window, true, [&actions] { ++actions; });
        window.resize(320, 80);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        run(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(window.winId())});
        QVERIFY(QTest::qWaitForWindowActive(&window));
        field->setFocus();
        QTRY_VERIFY(field->hasFocus());

        auto* data = new QMimeData;
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        data->setImageData(image);
        data->setText(QStringLiteral("caption"));
        QGuiApplication::clipboard()->setMimeData(data);

        QVERIFY(key(QStringLiteral("ctrl+v")));
        QTRY_COMPARE(actions, 1);
        QCOMPARE(field->text(), QString());

        QVERIFY(key(QStringLiteral("ctrl+shift+v")));
        QTest::qWait(100);
        QCOMPARE(actions, 1);

        QVERIFY(key(QStringLiteral("Caps_Lock")));
        QTRY_VERIFY(capsLockOn());
        QVERIFY(key(QStringLiteral("ctrl+v")));
        QTRY_COMPARE(field->text(), QStringLiteral("caption"));
        QCOMPARE(actions, 1);
        QVERIFY(key(QStringLiteral("Caps_Lock")));
        QTRY_VERIFY(!capsLockOn());

        // Text alone pastes as usual.
        QGuiApplication::clipboard()->setText(QStringLiteral(" more"));
        QVERIFY(key(QStringLiteral("ctrl+v")));
        QTRY_COMPARE(field->text(), QStringLiteral("caption more"));
        QCOMPARE(actions, 1);
    }
};

QTEST_MAIN(TestImagePasteShortcutX11)
#include "tst_ImagePasteShortcutX11.moc"
