// The card's conversation on the desktop: images that another program (xclip) holds on the X
// clipboard, real Ctrl+V presses in the question box (xdotool), and a history thumbnail copied for
// other programs to read.
#include "App/AppSettings.h"
#include "App/QuickActionStatus.h"
#include "UI/DesignSystem/VeltoButton.h"
#include "UI/Selection/ExplanationConversationComposer.h"
#include "UI/Selection/ExplanationConversationHistory.h"
#include "UI/Selection/SelectionCardPanel.h"
#include "Platform/Screens.h"
#include "Platform/Services.h"
#include "UI/Selection/SelectionCardView.h"
#include "Util/Localization.h"
#include "support/DesktopWindows.h"
#include "support/PreferencesSandbox.h"
#include "support/ProgramsUnderTest.h"
#include "support/SelectionCardFixtures.h"
#include "support/SelectionCardRig.h"
#include "support/TestImages.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QMenu>
#include <QMimeData>
#include <QScrollArea>
#include <QTest>
#include <QTimer>

using namespace CardFixtures;
using Role = ExplanationMessage::Role;

using TestImages::png;

namespace {

// Tells whether the current clipboard owner, another program included, offers `type` under the
// name Qt gives it. A null QMimeData counts as not offered, so a wait can call this repeatedly
// while ownership is still changing hands.
bool clipboardOffers(const QString& type)
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    return data && data->formats().contains(type);
}

} // namespace

// Each test runs between init() and cleanup(). Most open a card with openCard(), let xclip own the
// clipboard through holdClipboard(), act on the composer or history and then read the model.
// Results that travel through the X server or a dialog are awaited with the QTRY macros; results
// of a direct click() are compared at once.
class TestConversationDesktop : public QObject, CardFixtures::CardRig {
    Q_OBJECT

    std::unique_ptr<SelectionCardView> m_view;
    // Made anew for each test, so the programs started by one test are not carried in the same
    // object into the next.
    std::unique_ptr<TestSupport::ProgramsUnderTest> m_programs;

    // A finished explain card in a shown, active window.
    std::shared_ptr<SelectionCardModel> openCard()
    {
        // The engine does not reply by itself: perform() leaves a call in `calls`, and answer()
        // releases it. The answer comes before the view is built, so the view starts from a
        // finished card.
        m_controller->perform(snapshotOf(QStringLiteral("The quick brown fox")), SelectionAction::explain);
        auto model = m_controller->activeModel();
        m_engine->calls.last()->answer(QStringLiteral("A pangram."));
        m_view = std::make_unique<SelectionCardView>(model, *m_controller);
        m_view->resize(500, 620);
        m_view->show();
        // qFatal stands in for QVERIFY here, because QVERIFY leaves the function with a bare
        // `return`, which a function returning a model cannot do.
        if (!QTest::qWaitForWindowExposed(m_view.get()))
            qFatal("the card did not show");
        // xdotool types into whichever window has the focus, so the card has to be active before a
        // test sends keys.
        TestSupport::activateWindow(QString::number(m_view->winId()));
        if (!QTest::qWaitForWindowActive(m_view.get()))
            qFatal("the card did not become active");
        return model;
    }

    // xclip holds `data` as the X target `type` on the clipboard until another owner takes it;
    // Qt names the target `format`.
    void holdClipboard(const QString& type, const QByteArray& data, const QString& format = QString())
    {
        // `-quiet` keeps xclip in the foreground, so the started process itself remains the
        // clipboard's owner instead of a forked copy.
        m_programs->start(QStringLiteral("xclip"), {QStringLiteral("-quiet"), QStringLiteral("-selection"),
                                                    QStringLiteral("clipboard"), QStringLiteral("-t"), type},
                          data);
        // xclip takes the clipboard some time after it starts. Without this wait a paste could
        // still see the previous owner's content.
        QTRY_VERIFY_WITH_TIMEOUT(clipboardOffers(format.isEmpty() ? type : format), 10000);
    }

private Q_SLOTS:
    // The tests compare English titles and look for the menu entry "Copy", so the language must
    // not follow the desktop's.
    void initTestCase() { Localization::setCurrentLanguage(QStringLiteral("en")); }

    void init()
    {
        // Preferences are reset before the card is wired, so the controller never starts on
        // settings left by an earlier test.
        m_keychain = PreferencesSandbox::reset();
        wireCard();
        m_programs = std::make_unique<TestSupport::ProgramsUnderTest>();
    }

    void cleanup()
    {
        // The view was built on a reference to the controller, so it goes first; the engine goes
        // last, after the controller that sends it calls.
        m_view.reset();
        m_programs.reset();
        m_controller.reset();
        m_engine.reset();
    }

    // The card's own panel grows for the conversation, its top edge staying where it was.
    void realPanelGrowsForTheConversation()
    {
        // The real screens are installed before the panel is made, since this test compares actual
        // window geometry.
        Platform::Services::install<Platform::Screens>(std::make_shared<Platform::LinuxScreens>());
        auto panel = std::make_shared<SelectionCardPanel>(*m_controller);
        m_controller->setPresenter(panel);
        // The pointer is put near the top of the screen before the card opens. The wait that
        // follows makes sure Qt reports the new position, not the old one.
        TestSupport::runTool(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("300"),
                                                         QStringLiteral("60")});
        QTRY_COMPARE(QCursor::pos(), QPoint(300, 60));
        m_controller->perform(snapshotOf(QStringLiteral("fox")), SelectionAction::translate);
        QVERIFY(QTest::qWaitForWindowExposed(panel->panel()));
        m_engine->calls.last()->answer(QStringLiteral("狐狸"));
        const QRect before = panel->panel()->geometry();
        // The plain translate card is 460 by 480; with the conversation it becomes 500 by 620, so
        // 40 wider and 140 taller.
        QCOMPARE(before.size(), QSize(460, 480));
        const std::optional<QRectF> screen = panel->visibleScreenFrame();
        QVERIFY(screen);
        // A precondition of the size check below: on a lower screen the grown panel could not have
        // its full 620.
        QVERIFY(screen->height() >= 620);

        m_controller->explain(m_controller->activeModel());
        m_engine->callsOf(QStringLiteral("explain")).last()->answer(QStringLiteral("An animal."));
        QTRY_COMPARE(panel->panel()->geometry().size(), QSize(500, 620));
        // Comparing the whole corner catches a sideways shift as well as an upward one.
        QCOMPARE(panel->panel()->geometry().topLeft(), before.topLeft());
        m_controller->hide();
    }

    // The application's own chooser: not modal, image files only, several at once.
    void fileChooserAddsTheChosenPictures()
    {
        // With empty image sources the pictures button leads to a real QFileDialog, which the
        // search below finds.
        m_controller->setConversationImageSources({});
        auto model = openCard();
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("chosen.png"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(png({64, 48}, Qt::darkYellow));
        file.close();

        m_view->composer()->picturesButton()->click();
        QFileDialog* dialog = nullptr;
        // The chooser may appear after click() has returned, so the search is repeated until a
        // visible file dialog is among the top-level windows. A hidden one is passed over, and
        // null means try again.
        QTRY_VERIFY((dialog = [] {
            for (QWidget* window : QApplication::topLevelWidgets()) {
                if (auto* found = qobject_cast<QFileDialog*>(window); found && found->isVisible())
                    return found;
            }
            return static_cast<QFileDialog*>(nullptr);
        }()));
        // Opening the chooser has pinned the card; the test itself never asks for it.
        QVERIFY(model->isPinned());
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Add pictures to explanation"));
        QVERIFY(!dialog->isModal());
        QCOMPARE(dialog->fileMode(), QFileDialog::ExistingFiles);
        QCOMPARE(dialog->labelText(QFileDialog::Accept), QStringLiteral("Add"));
        // The filters are joined into one string, so the patterns may be spread over several
        // filters in whatever order.
        const QString filter = dialog->nameFilters().join(QLatin1Char(' '));
        for (const char* pattern : {"*.png", "*.jpg", "*.webp", "*.tiff", "*.heic"})
            QVERIFY2(filter.contains(QLatin1String(pattern)), pattern);
        // The card keeps working while the chooser is open.
        QVERIFY(m_view->composer()->questionField()->isEnabled());
        dialog->setDirectory(folder.path());
        dialog->selectFile(path);
        // accept() is protected in QFileDialog but public in QDialog. The call is virtual, so the
        // file dialog's own version still runs through the cast.
        static_cast<QDialog*>(dialog)->accept();
        QTRY_COMPARE(model->pendingAttachments().size(), 1);
        QCOMPARE(model->pendingAttachments().first().name, QStringLiteral("chosen.png"));
    }

    void pngOfAnotherProgramIsPasted()
    {
        auto model = openCard();
        holdClipboard(QStringLiteral("image/png"), png({2400, 1200}, Qt::darkMagenta));
        m_view->composer()->pasteButton()->click();
        QCOMPARE(model->conversationError(), std::nullopt);
        QCOMPARE(model->pendingAttachments().size(), 1);
        const ExplanationAttachment pasted = model->pendingAttachments().first();
        QCOMPARE(pasted.name, QStringLiteral("Pasted picture.jpg"));
        QCOMPARE(pasted.mimeType, QStringLiteral("image/jpeg"));
        // The longer side is brought down to 1600 and the proportions stay: 2400 by 1200 times two
        // thirds gives 1600 by 800. The PNG has also become a JPEG, in name, type and bytes.
        QCOMPARE(QImage::fromData(pasted.data, "JPEG").size(), QSize(1600, 800));
    }

    // Qt offers another program's JPEG as an image object of its own decoding, which ignores the
    // orientation: the bytes are read instead, and a turned photo is stored upright.
    void turnedPhotoOfAnotherProgramIsPastedUpright()
    {
        auto model = openCard();
        QImage stored = TestImages::filled({40, 20}, Qt::blue);
        // The left half, columns 0 to 19, turns red and the right half stays blue, so the
        // direction of the turn can be read from the result.
        for (int y = 0; y < 20; ++y) {
            for (int x = 0; x < 20; ++x)
                stored.setPixel(x, y, qRgb(255, 0, 0));
        }
        // Orientation 6 asks for a quarter turn clockwise: the stored left edge becomes the top.
        // 40 by 20 turns into 20 by 40 with red above blue.
        holdClipboard(QStringLiteral("image/jpeg"), TestImages::jpegWithOrientation(stored, 6));
        m_view->composer()->pasteButton()->click();
        QCOMPARE(model->conversationError(), std::nullopt);
        QCOMPARE(model->pendingAttachments().size(), 1);
        const QImage upright = QImage::fromData(model->pendingAttachments().first().data, "JPEG");
        QCOMPARE(upright.size(), QSize(20, 40));
        // Both points lie 15 rows or so from the colour border at row 20, and the limit of 200
        // instead of 255 leaves room for JPEG loss.
        QVERIFY(qRed(upright.pixel(10, 5)) > 200);
        QVERIFY(qBlue(upright.pixel(10, 35)) > 200);
    }

    void ctrlVInTheQuestionBoxTakesImagesAndLeavesTextAlone()
    {
        auto model = openCard();
        ConversationQuestionField* field = m_view->composer()->questionField();
        // The window being active is not enough: the key press goes to the focused widget inside
        // it.
        field->setFocus();
        QTRY_VERIFY(field->hasFocus());

        holdClipboard(QStringLiteral("image/png"), png({40, 30}, Qt::darkCyan));
        QVERIFY(!TestSupport::runTool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("ctrl+v")})
                     .contains("error"));
        // The press comes back through the X server, so the picture is awaited. Once it is there,
        // field and draft must still be empty.
        QTRY_COMPARE(model->pendingAttachments().size(), 1);
        QCOMPARE(field->toPlainText(), QString());
        QCOMPARE(model->conversationDraft(), QString());

        // This xclip takes the clipboard over from the one holding the picture. Qt lists the X
        // target UTF8_STRING as text/plain, hence the separate name to wait for.
        holdClipboard(QStringLiteral("UTF8_STRING"), QByteArray("what about this?"), QStringLiteral("text/plain"));
        TestSupport::runTool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("ctrl+v")});
        QTRY_COMPARE(field->toPlainText(), QStringLiteral("what about this?"));
        QCOMPARE(model->conversationDraft(), QStringLiteral("what about this?"));
        // Still the one picture from the first press: pasted text adds no attachment.
        QCOMPARE(model->pendingAttachments().size(), 1);
    }

    void historyThumbnailCopiesItsImage()
    {
        auto model = openCard();
        QImage picture(300, 200, QImage::Format_RGB32);
        picture.fill(QColor(20, 160, 60));
        model->setConversation({ExplanationMessage::make(
                                    Role::user, QStringLiteral("look"),
                                    {ExplanationAttachment::prepared(picture, QStringLiteral("green.jpg"))}),
                                ExplanationMessage::make(Role::assistant, QStringLiteral("Green."))});
        QApplication::processEvents();
        auto* thumbnail = m_view->conversationHistory()->findChild<ConversationThumbnail*>();
        QVERIFY(thumbnail);
        // The right click below is a real one at screen coordinates, so the thumbnail must be
        // scrolled into view and the layout settled before its position is taken.
        m_view->body()->ensureWidgetVisible(thumbnail);
        QApplication::processEvents();
        // The clipboard begins with another program's text, so the last checks can tell that the
        // copy replaced it instead of adding to it.
        holdClipboard(QStringLiteral("UTF8_STRING"), QByteArray("earlier text"), QStringLiteral("text/plain"));

        // The menu runs its own loop: choose "Copy" once it is up.
        bool chosen = false;
        // The timer has to run before the click: once the menu is open, its own loop delivers the
        // ticks and the test function does not get any further until it closes.
        QTimer poll;
        connect(&poll, &QTimer::timeout, this, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            for (QAction* action : menu->actions()) {
                if (action->text() == QStringLiteral("Copy")) {
                    chosen = true;
                    // Stopped before Return is pressed, so that a later tick cannot choose a
                    // second time.
                    poll.stop();
                    menu->setActiveAction(action);
                    QTest::keyClick(menu, Qt::Key_Return);
                    return;
                }
            }
        });
        poll.start(20);
        const QPoint centre = thumbnail->mapToGlobal(thumbnail->rect().center());
        // Button 3 is the right button, which asks for the context menu.
        TestSupport::runTool(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(centre.x()),
                                                         QString::number(centre.y()), QStringLiteral("click"),
                                                         QStringLiteral("3")});
        QTRY_VERIFY_WITH_TIMEOUT(chosen, 10000);
        // Another program reads the image, and only the image, off the clipboard.
        QTRY_VERIFY_WITH_TIMEOUT(!TestSupport::clipboardTarget(QStringLiteral("image/png")).isEmpty(), 10000);
        const QImage copied = QImage::fromData(TestSupport::clipboardTarget(QStringLiteral("image/png")), "PNG");
        // The copy has the picture's own 300 by 200, not the scaled size of a thumbnail.
        QCOMPARE(copied.size(), QSize(300, 200));
        // The picture was filled with green 160; a limit of 120 allows for JPEG loss on the way.
        QVERIFY(qGreen(copied.pixel(150, 100)) > 120);
        QVERIFY(TestSupport::clipboardTarget(QStringLiteral("UTF8_STRING")).isEmpty());
    }
};

QTEST_MAIN(TestConversationDesktop)
#include "tst_ConversationDesktop.moc"
