// The recognition result view and the code list, offscreen: what each shows for its input, which
// actions it offers, and what they do.
#include "UI/DesignSystem/CopyActionButton.h"
#include "UI/DesignSystem/FloatingPanelDragArea.h"
#include "UI/DesignSystem/FloatingPanelDragView.h"
#include "UI/DesignSystem/VeltoButton.h"
#include "UI/DesignSystem/VeltoSegmentedControl.h"
#include "UI/Screen/RegionOCRController.h"
#include "UI/Screen/RegionOCRResultPanelView.h"
#include "UI/Screen/RegionResultModel.h"
#include "UI/Screen/ScreenshotQRResultView.h"
#include "Util/Localization.h"

#include <QCheckBox>
#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QVBoxLayout>

using Mode = RegionOCRController::Mode;
using Tab = RegionResultModel::DisplayTab;
using RegionResultParts::Row;

namespace {

// A window holding one view, as the panel does.
struct Host {
    // Makes the window the view's parent, so the view dies with the Host. Tests with a model,
    // controller or counter on the stack declare it before the Host: locals are destroyed in
    // reverse order, so the view is gone before what it points to.
    explicit Host(QWidget* view)
    {
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        view->setParent(&window);
        layout->addWidget(view);
        window.setGeometry(100, 100, 440, 300);
        window.show();
    }

    // Static and given the strip itself, so one helper serves both kinds of view. It presses in
    // the middle, moves and releases, with points fixed in global coordinates so that a moving
    // window does not shift them.
    static void drag(FloatingPanelDragArea* area, const QPoint& by)
    {
        QWidget* surface = area->dragView();
        const QPoint local(surface->width() / 2, surface->height() / 2);
        const QPointF start = QPointF(surface->mapToGlobal(local));
        send(surface, QEvent::MouseButtonPress, Qt::LeftButton, start);
        send(surface, QEvent::MouseMove, Qt::LeftButton, start + QPointF(by));
        send(surface, QEvent::MouseButtonRelease, Qt::NoButton, start + QPointF(by));
    }

    // Maps the global point to the surface as it lies now, since an earlier event of the same drag
    // may have moved the window. Delivery is synchronous, so the effects can be checked on return.
    static void send(QWidget* surface, QEvent::Type type, Qt::MouseButtons buttons, const QPointF& global)
    {
        const QPointF local = global - QPointF(surface->mapToGlobal(QPoint()));
        QMouseEvent event(type, local, local, global, Qt::LeftButton, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(surface, &event);
    }

    QWidget window;
};

// Returns a model without a parent, so the caller must give it one; the tests hand it to the view.
// The single raw line reads "raw", unlike the source lines passed in, so a view showing the wrong
// list would fail the text comparisons.
RegionResultModel* makeModel(Mode mode, QStringList source, QStringList translated, Tab tab)
{
    const QList<OCRCapture::OCRLine> raw{{QRectF(0.1, 0.1, 0.5, 0.1), QStringLiteral("raw"), 0.9f}};
    return new RegionResultModel(mode, raw, std::move(source), std::move(translated), true, tab);
}

} // namespace

// Receives the addresses the desktop is asked to open.
class UrlSink : public QObject {
    Q_OBJECT

public:
    QList<QUrl> opened;

public Q_SLOTS:
    // Must stay a slot with this name and a single QUrl argument: QDesktopServices finds it by the
    // string "open" at run time, not through the compiler.
    void open(const QUrl& url) { opened.append(url); }
};

// Covers both views by changing the model or clicking real buttons and then reading the widgets
// back. Models made by makeModel are children of their view, while the others live on the stack
// and are passed by address.
class TestRegionResultViews : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Titles and tooltips are compared in English, so the language is fixed before the first view
    // is built.
    void initTestCase() { Localization::setCurrentLanguage(QStringLiteral("en")); }

    // Builds one view in extraction mode and then switches its model to translation. The view must
    // follow the model's changes by itself, as it is never rebuilt.
    void theModeDecidesTheChrome()
    {
        RegionOCRController controller;
        // The bilingual tab with no translation is a deliberate mismatch: in this mode the tab
        // must have no effect on the rows.
        RegionResultModel* model = makeModel(Mode::extractOnly, {QStringLiteral("source")}, {}, Tab::bilingual);
        auto* view = new RegionOCRResultPanelView(model, {}, &controller);
        // The model now goes when the view does. Children are deleted in the QObject base
        // destructor, so the model still exists while the view's own destructor runs.
        model->setParent(view);
        Host host(view);
        // isVisibleTo asks whether the tabs would show if the view did, so the answer does not
        // depend on the state of the window.
        QVERIFY(!view->tabs()->isVisibleTo(view));
        QCOMPARE(view->dragArea()->title(), QStringLiteral("Screenshot and mention (copied)"));
        QCOMPARE(view->dragArea()->icon(), QStringLiteral("doc.viewfinder"));
        QCOMPARE(view->copyButton()->currentTitle(), QStringLiteral("Copy full text"));
        QVERIFY(view->translateButton()->isVisibleTo(view));
        // Extraction shows the source whatever the tab says.
        QCOMPARE(view->rows(), RegionResultParts::lineRows({QStringLiteral("source")}));
        QCOMPARE(view->textView()->toPlainText(), QStringLiteral("source"));

        // Mode, lines and tab are set one by one, and the view is checked only after the last, so
        // nothing is expected of the states in between.
        model->setMode(Mode::translate);
        model->setTranslatedLines({QStringLiteral("translation")});
        model->setDisplayTab(Tab::translated);
        QVERIFY(view->tabs()->isVisibleTo(view));
        QCOMPARE(view->dragArea()->title(), QStringLiteral("Screenshot translation"));
        QCOMPARE(view->dragArea()->icon(), QStringLiteral("text.viewfinder"));
        QCOMPARE(view->copyButton()->currentTitle(), QStringLiteral("Copy"));
        QVERIFY(!view->translateButton()->isVisibleTo(view));
        QCOMPARE(view->tabs()->count(), 3);
        QCOMPARE(view->tabs()->titleOf(0), QStringLiteral("Translation"));
        QCOMPARE(view->tabs()->titleOf(1), QStringLiteral("Bilingual"));
        QCOMPARE(view->tabs()->titleOf(2), QStringLiteral("Original"));
        QCOMPARE(view->textView()->toPlainText(), QStringLiteral("translation"));

        // The click has to make a round trip: the segment changes the tab in the model, and the
        // model's change brings the source text into the view. The copy that follows must take the
        // tab now shown.
        view->tabs()->segment(2)->click();
        QCOMPARE(model->displayTab(), Tab::original);
        QCOMPARE(view->textView()->toPlainText(), QStringLiteral("source"));
        view->copyButton()->performCopy();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("source"));
    }

    // Rows are paired by position and there are as many as in the longer list: three source lines
    // and five translations give five rows, and three source lines with one translation give
    // three. The missing side is nullopt, not an empty string. The last field says that a rule
    // follows, so it is false on the final row.
    void bilingualRowsPairByIndex()
    {
        RegionResultModel model(Mode::translate, {}, {QStringLiteral("s1"), QStringLiteral("s2"), QStringLiteral("s3")},
                                {QStringLiteral("t1"), QStringLiteral("t2"), QStringLiteral("t3"), QStringLiteral("t4"),
                                 QStringLiteral("t5")},
                                false, Tab::bilingual);
        // rowsFor needs only the model, so the pairing is checked here before a view exists.
        const QList<Row> rows = RegionOCRResultPanelView::rowsFor(model);
        QCOMPARE(rows.size(), 5);
        QCOMPARE(rows.at(0), (Row{QStringLiteral("s1"), QStringLiteral("t1"), true, true}));
        QCOMPARE(rows.at(2), (Row{QStringLiteral("s3"), QStringLiteral("t3"), true, true}));
        QCOMPARE(rows.at(3), (Row{std::nullopt, QStringLiteral("t4"), true, true}));
        QCOMPARE(rows.at(4), (Row{std::nullopt, QStringLiteral("t5"), true, false}));

        // The other way round: the source lines without a translation still show.
        model.setTranslatedLines({QStringLiteral("t1")});
        const QList<Row> fewer = RegionOCRResultPanelView::rowsFor(model);
        QCOMPARE(fewer.size(), 3);
        QCOMPARE(fewer.at(1), (Row{QStringLiteral("s2"), std::nullopt, true, true}));

        // Drawn as a document: every row's text in order, and a rule between rows.
        model.setTranslatedLines({QStringLiteral("t1"), QStringLiteral("t2"), QStringLiteral("t3"),
                                  QStringLiteral("t4"), QStringLiteral("t5")});
        RegionOCRController controller;
        auto* view = new RegionOCRResultPanelView(&model, {}, &controller);
        Host host(view);
        // Empty blocks are dropped, so only the order of the texts counts and not the spacing
        // between them. The rows for t4 and t5 add one text each, which makes eight texts from
        // five rows.
        QStringList texts = view->textView()->toPlainText().split(QLatin1Char('\n'));
        texts.removeAll(QString());
        QCOMPARE(texts, (QStringList{QStringLiteral("s1"), QStringLiteral("t1"), QStringLiteral("s2"),
                                     QStringLiteral("t2"), QStringLiteral("s3"), QStringLiteral("t3"),
                                     QStringLiteral("t4"), QStringLiteral("t5")}));
        // Counts the blocks that carry a ruler property, whatever its value. Five rows need four
        // rules, because none follows the last.
        int rules = 0;
        for (QTextBlock block = view->textView()->document()->begin(); block.isValid(); block = block.next())
            rules += block.blockFormat().hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth) ? 1 : 0;
        QCOMPARE(rules, 4);
    }

    // Walks the status row through its states: hidden, an error, a running translation, hidden
    // again. The result text must still be there at the end.
    void theStatusLine()
    {
        RegionOCRController controller;
        RegionResultModel model(Mode::translate, {}, {QStringLiteral("s")}, {QStringLiteral("t")}, false, Tab::translated);
        auto* view = new RegionOCRResultPanelView(&model, {}, &controller);
        Host host(view);
        QVERIFY(!view->statusRow()->isVisibleTo(view));
        model.setError(QStringLiteral("<b>the engine</b> failed"));
        QVERIFY(view->statusRow()->isVisibleTo(view));
        QCOMPARE(view->statusLabel()->text(), QStringLiteral("<b>the engine</b> failed"));
        // An error message may hold markup characters, and the plain format makes the label show
        // them as they are.
        QCOMPARE(view->statusLabel()->textFormat(), Qt::PlainText);
        // The test has not cleared the error at this point, so this checks that the progress text
        // takes precedence over it.
        model.setTranslating(true);
        QCOMPARE(view->statusLabel()->text(), QStringLiteral("Retranslating…"));
        model.setTranslating(false);
        model.setError(std::nullopt);
        QVERIFY(!view->statusRow()->isVisibleTo(view));
        QCOMPARE(view->textView()->toPlainText(), QStringLiteral("t"));
    }

    // Each row gives the payloads of the codes and the address expected from them. An empty
    // address means that no link must be found.
    void primaryURL_data()
    {
        QTest::addColumn<QStringList>("payloads");
        QTest::addColumn<QString>("url");
        // "hello" is passed over and the second payload is taken. QUrl writes schemes in lower
        // case, hence https in the expected address.
        QTest::newRow("upper-case scheme after a word")
            << QStringList{QStringLiteral("hello"), QStringLiteral("HTTPS://example.org/path?q=1")}
            << QStringLiteral("https://example.org/path?q=1");
        QTest::newRow("the first of two") << QStringList{QStringLiteral("http://a.example/"), QStringLiteral("https://b.example/")}
                                          << QStringLiteral("http://a.example/");
        QTest::newRow("file transfer only") << QStringList{QStringLiteral("ftp://files.example/x")} << QString();
        QTest::newRow("other schemes") << QStringList{QStringLiteral("mailto:a@b.example"), QStringLiteral("javascript:alert(1)"),
                                                      QStringLiteral("file:///etc/passwd")}
                                       << QString();
        // The space in the host makes this invalid under strict parsing, although the scheme would
        // qualify.
        QTest::newRow("not strictly valid") << QStringList{QStringLiteral("http://exa mple.org/")} << QString();
        // Without a scheme the text is not taken for a web address, and none is added to make it
        // one.
        QTest::newRow("a bare host") << QStringList{QStringLiteral("example.org")} << QString();
        QTest::newRow("nothing") << QStringList{} << QString();
    }

    // Checks the choice of link on its own first, then a view built from the same payloads, so
    // that the buttons agree with the choice on every data row.
    void primaryURL()
    {
        QFETCH(QStringList, payloads);
        QFETCH(QString, url);
        // A missing link is turned into an empty string, so one column can stand for both
        // outcomes.
        const std::optional<QUrl> found = ScreenshotQRResultView::primaryURL(payloads);
        QCOMPARE(found ? found->toString() : QString(), url);

        int translated = 0;
        QString handed;
        // The callback captures the two locals by reference. They are declared before the Host, so
        // they outlive the view that holds it.
        auto* view = new ScreenshotQRResultView(payloads, [&](const QString& text) { ++translated, handed = text; }, {});
        Host host(view);
        // Without a link the button does not exist at all, so callers must test the pointer before
        // using it.
        QCOMPARE(view->openLinkButton() != nullptr, !url.isEmpty());
        QCOMPARE(view->translateButton()->isEnabled(), !payloads.isEmpty());
        // Copying is always offered.
        QVERIFY(view->copyButton()->isEnabled());
        view->translateButton()->click();
        QCOMPARE(translated, payloads.isEmpty() ? 0 : 1);
        QCOMPARE(handed, payloads.join(QLatin1Char('\n')));
    }

    void openLinkHandsTheAddressToTheDesktop()
    {
        UrlSink sink;
        // Diverts https addresses to the sink, so no browser starts. Handlers are looked up by the
        // scheme of the QUrl, which is lower case, so the upper-case payload arrives here too.
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &sink, "open");
        auto* view = new ScreenshotQRResultView({QStringLiteral("word"), QStringLiteral("HTTPS://example.org/a")}, {}, {});
        Host host(view);
        QCOMPARE(view->openLinkButton()->text(), QStringLiteral("Open link"));
        QCOMPARE(view->openLinkButton()->symbol(), QStringLiteral("safari"));
        view->openLinkButton()->click();
        // The registration holds for the whole process, so it is removed before the sink goes out
        // of scope. It also comes before the comparison, because a failing QCOMPARE returns from
        // the method at once.
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        QCOMPARE(sink.opened, QList<QUrl>{QUrl(QStringLiteral("https://example.org/a"))});
    }

    void codesAreListedWithRulesBetween()
    {
        auto* view = new ScreenshotQRResultView({QStringLiteral("a"), QStringLiteral("b")}, {}, {});
        Host host(view);
        QCOMPARE(view->dragArea()->title(), QStringLiteral("Identify QR code (copied)"));
        QCOMPARE(view->dragArea()->icon(), QStringLiteral("qrcode.viewfinder"));
        QCOMPARE(view->pinButton()->toolTip(), QStringLiteral("Fixed result floating layer"));
        // Payload rows have no source side: the text sits in the second field, and only the last
        // row goes without a rule.
        QCOMPARE(RegionResultParts::payloadRows({QStringLiteral("a"), QStringLiteral("b")}),
                 (QList<Row>{{std::nullopt, QStringLiteral("a"), false, true}, {std::nullopt, QStringLiteral("b"), false, false}}));
        view->copyButton()->performCopy();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("a\nb"));
    }

    // Both views pin when dragged but keep the state in different places: the recognition view
    // writes it to its model, the code list answers for itself. Their pinned tooltips differ as
    // well.
    void draggingTheStripPins()
    {
        RegionOCRController controller;
        RegionResultModel model(Mode::translate, {}, {QStringLiteral("s")}, {QStringLiteral("t")}, false, Tab::translated);
        auto* ocr = new RegionOCRResultPanelView(&model, {}, &controller);
        Host ocrHost(ocr);
        // The drag starts from a global point, so the window must have reached its place on screen
        // first.
        QVERIFY(QTest::qWaitForWindowExposed(&ocrHost.window));
        QCOMPARE(ocr->pinButton()->toolTip(), QStringLiteral("Fixed result floating layer"));
        Host::drag(ocr->dragArea(), QPoint(30, 20));
        QVERIFY(model.isPinned());
        QCOMPARE(ocr->pinButton()->symbol(), QStringLiteral("pin.fill"));
        QCOMPARE(ocr->pinButton()->toolTip(), QStringLiteral("Floating panel pinned"));
        ocr->pinButton()->click();
        QVERIFY(!model.isPinned());

        auto* codes = new ScreenshotQRResultView({QStringLiteral("a")}, {}, {});
        Host codesHost(codes);
        QVERIFY(QTest::qWaitForWindowExposed(&codesHost.window));
        Host::drag(codes->dragArea(), QPoint(30, 20));
        QVERIFY(codes->isPinned());
        QCOMPARE(codes->pinButton()->symbol(), QStringLiteral("pin.fill"));
        QCOMPARE(codes->pinButton()->toolTip(), QStringLiteral("Pinned"));
    }

    // Whether an action is offered depends on the text it would act on, so the buttons must follow
    // the model's lines and its current tab.
    void actionsOnNothingAreDisabled()
    {
        RegionOCRController controller;
        RegionResultModel empty(Mode::extractOnly, {}, {}, {}, false, Tab::original);
        auto* view = new RegionOCRResultPanelView(&empty, {}, &controller);
        Host host(view);
        QVERIFY(!view->translateButton()->isEnabled());
        QVERIFY(!view->copyButton()->isEnabled());
        // No recognised lines: nothing to merge again.
        QVERIFY(!view->mergeCheckBox()->isEnabled());

        // A translation with nothing in the chosen tab has nothing to copy.
        RegionResultModel untranslated(Mode::translate, {}, {QStringLiteral("s")}, {}, false, Tab::translated);
        auto* second = new RegionOCRResultPanelView(&untranslated, {}, &controller);
        Host secondHost(second);
        QVERIFY(!second->copyButton()->isEnabled());
        // Only the tab changes. The source holds "s" while the translation is empty, so copying
        // becomes possible without any new text.
        untranslated.setDisplayTab(Tab::original);
        QVERIFY(second->copyButton()->isEnabled());
    }

    // The view points to a controller that was never asked to show it. The button is enabled
    // because there is text, so the click does go through, and the controller must ignore a model
    // it is not showing: mode, tab and translating flag stay as they were, and no translation
    // starts.
    void translateTextOnAPanelNoLongerShownDoesNothing()
    {
        RegionOCRController controller;
        RegionResultModel* model = makeModel(Mode::extractOnly, {QStringLiteral("source")}, {}, Tab::original);
        auto* view = new RegionOCRResultPanelView(model, {}, &controller);
        model->setParent(view);
        Host host(view);
        QVERIFY(view->translateButton()->isEnabled());
        view->translateButton()->click();
        QCOMPARE(model->mode(), Mode::extractOnly);
        QCOMPARE(model->displayTab(), Tab::original);
        QVERIFY(!model->translating());
        QVERIFY(!controller.isRetranslating());
    }

    // Each view must call its own callback once per click. The code list is empty here, so closing
    // must work with nothing to show. The counters are captured by reference and therefore
    // declared before the Hosts.
    void closeAsksTheHost()
    {
        RegionOCRController controller;
        RegionResultModel model(Mode::translate, {}, {QStringLiteral("s")}, {}, false, Tab::translated);
        int closes = 0;
        auto* view = new RegionOCRResultPanelView(&model, [&] { ++closes; }, &controller);
        Host host(view);
        QCOMPARE(view->closeButton()->toolTip(), QStringLiteral("Close results overlay"));
        view->closeButton()->click();
        QCOMPARE(closes, 1);
        int codeCloses = 0;
        auto* codes = new ScreenshotQRResultView({}, {}, [&] { ++codeCloses; });
        Host codesHost(codes);
        codes->closeButton()->click();
        QCOMPARE(codeCloses, 1);
    }
};

// The moc output included below serves both Q_OBJECT classes in this source, UrlSink as well as
// the test; without it neither would link.
QTEST_MAIN(TestRegionResultViews)
#include "tst_RegionResultViews.moc"
