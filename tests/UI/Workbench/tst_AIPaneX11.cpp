// The AI pane with the real X clipboard held by another program (xclip) and real key presses
// (xdotool as the user): pasted pictures are prepared, text is refused with the Part's message or
// reaches the question field, and Ctrl+V is taken only while the AI pane is on display.
#include "App/AppSettings.h"
#include "App/AppState.h"
#include "Platform/Linux/LinuxPasteboard.h"
#include "Platform/Services.h"
#include "UI/DesignSystem/ImagePasteShortcut.h"
#include "UI/Workbench/AIAssistantModel.h"
#include "UI/Workbench/AIPane.h"
#include "Util/Localization.h"
#include "support/DesktopWindows.h"
#include "support/PreferencesSandbox.h"
#include "support/TestImages.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

namespace {

// xclip keeps the clipboard in a process of its own until another owner takes it.
void holdClipboard(const QString& type, const QString& file)
{
    TestSupport::runServing(QStringLiteral("xclip"), {QStringLiteral("-selection"), QStringLiteral("clipboard"),
                                                      QStringLiteral("-t"), type, QStringLiteral("-i"), file});
}

// The chord goes to whichever window has the keyboard focus at that moment, so a caller must
// activate its window and focus a widget first.
void key(const QString& chord)
{
    TestSupport::runServing(QStringLiteral("xdotool"), {QStringLiteral("key"), chord});
}

// Counts the paste presses that reach a widget.
class PasteCounter : public QObject {
public:
    int presses = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Only the key is compared, not the modifiers. The ShortcutOverride event that Qt sends
        // ahead of a key press has another type and is not counted.
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_V)
            ++presses;
        // The base filter returns false, so a counted press still goes on to the watched widget.
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

// The temporary folder and the installed pasteboard serve all tests, while init() and cleanup()
// give each test a model of its own. Running it takes an X display with xclip and xdotool at hand.
class tst_AIPaneX11 : public QObject {
    Q_OBJECT

    QTemporaryDir m_files;
    std::unique_ptr<AIAssistantModel> m_model;

    // Writes the bytes to the temporary folder and returns the full path. The QFile is destroyed
    // on return, which flushes and closes it before xclip reads the path.
    QString file(const QString& name, const QByteArray& bytes)
    {
        const QString path = m_files.filePath(name);
        QFile out(path);
        out.open(QIODevice::WriteOnly);
        out.write(bytes);
        return path;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_files.isValid());
        Platform::Services::install<Platform::Pasteboard>(std::make_shared<Platform::LinuxPasteboard>());
    }

    void init()
    {
        PreferencesSandbox::reset();
        // The refusal is compared word for word below, so the language has to be fixed.
        Localization::setCurrentLanguage(QStringLiteral("en"));
        AppState::shared().setMainPane(AppState::MainPane::ai);
        m_model = std::make_unique<AIAssistantModel>();
    }

    void cleanup() { m_model.reset(); }

    void aPastedPictureIsPreparedAndTextIsRefused()
    {
        holdClipboard(QStringLiteral("image/png"),
                      file(QStringLiteral("big.png"), TestImages::png({2400, 1200}, Qt::darkGreen)));
        // xclip takes the clipboard from another process, so the change arrives some time later.
        // Without this wait pasteImages() could still meet the previous contents.
        QTRY_VERIFY(Platform::Services::get<Platform::Pasteboard>()->types().contains(QStringLiteral("image/png")));
        m_model->pasteImages();
        QCOMPARE(m_model->pendingAttachments().size(), 1);
        const ExplanationAttachment& pasted = m_model->pendingAttachments().first();
        QCOMPARE(pasted.mimeType, QStringLiteral("image/jpeg"));
        // The PNG of 2400 by 1200 comes out as a JPEG of 1600 by 800: both sides shrink by a third
        // and the 2:1 shape stays.
        QCOMPARE(QImage::fromData(pasted.data, "JPEG").size(), QSize(1600, 800));
        QVERIFY(!m_model->error());

        holdClipboard(QStringLiteral("UTF8_STRING"), file(QStringLiteral("text.txt"), "just words"));
        QTRY_VERIFY(!Platform::Services::get<Platform::Pasteboard>()->types().contains(QStringLiteral("image/png")));
        m_model->pasteImages();
        // A refused paste neither adds to the attachments nor clears them: the picture from before
        // is still the only one.
        QCOMPARE(m_model->pendingAttachments().size(), 1);
        QCOMPARE(m_model->error().value_or(QString()),
                 QStringLiteral("There are no images in the clipboard to paste. Copy the image or take a screenshot and "
                                "try again."));
    }

    void ctrlVTakesPicturesOnlyOnTheAIPane()
    {
        // The window is on the stack, so it and its child pane, which was given a reference to the
        // model, are gone before cleanup() resets the model.
        QWidget window;
        auto* column = new QVBoxLayout(&window);
        auto* other = new QLineEdit(&window);
        column->addWidget(other);
        auto* pane = new AIPane(*m_model, AppState::shared(), AppSettings::shared(), &window);
        column->addWidget(pane);
        window.resize(930, 620);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // xdotool types into the focused window, so this one must be active before any key is
        // sent.
        QVERIFY(TestSupport::activateWindow(QString::number(window.winId())));
        QVERIFY(QTest::qWaitForWindowActive(&window));
        pane->composerField()->setFocus();
        QTRY_VERIFY(pane->composerField()->hasFocus());

        // A picture: the shortcut takes it.
        holdClipboard(QStringLiteral("image/png"), file(QStringLiteral("small.png"), TestImages::png({64, 48})));
        QTRY_VERIFY(ExplanationAttachment::hasPasteableImage(QGuiApplication::clipboard()->mimeData()));
        key(QStringLiteral("ctrl+v"));
        QTRY_COMPARE(m_model->pendingAttachments().size(), 1);
        // An empty field shows that the press was used up by the shortcut and did not reach the
        // text as well.
        QCOMPARE(pane->composerField()->toPlainText(), QString());

        // Text: the field gets it.
        holdClipboard(QStringLiteral("UTF8_STRING"), file(QStringLiteral("words.txt"), "pasted words"));
        QTRY_VERIFY(!ExplanationAttachment::hasPasteableImage(QGuiApplication::clipboard()->mimeData()));
        key(QStringLiteral("ctrl+v"));
        QTRY_COMPARE(pane->composerField()->toPlainText(), QStringLiteral("pasted words"));
        QCOMPARE(m_model->draft(), QStringLiteral("pasted words"));
        // Still the one picture from the first press; the text added no attachment.
        QCOMPARE(m_model->pendingAttachments().size(), 1);

        // Another pane on display: the press passes on to whoever has the focus.
        AppState::shared().setMainPane(AppState::MainPane::home);
        holdClipboard(QStringLiteral("image/png"), file(QStringLiteral("again.png"), TestImages::png({64, 48})));
        QTRY_VERIFY(ExplanationAttachment::hasPasteableImage(QGuiApplication::clipboard()->mimeData()));
        PasteCounter counter;
        other->installEventFilter(&counter);
        other->setFocus();
        QTRY_VERIFY(other->hasFocus());
        key(QStringLiteral("ctrl+v"));
        QTRY_COMPARE(counter.presses, 1);
        // The next check is for something that must not happen, so there is no change to wait for.
        // The pause gives a late paste time to show, which would raise the count to 2.
        QTest::qWait(100);
        QCOMPARE(m_model->pendingAttachments().size(), 1);
    }
};

QTEST_MAIN(tst_AIPaneX11)
#include "tst_AIPaneX11.moc"
