// The Page results pane: the banner's status and hint as functions of what the pane reads, and
// the pane itself over a run state whose runs the test scripts and records: the action bar, the
// target picker, the filtered pair list, the summary with its conversation, the busy and error
// views.

#include "App/Permissions.h"
#include "Capture/Web/BrowserScriptAccess.h"
#include "Platform/PrivacyAccess.h"
#include "Translate/Assistant/ExplanationAttachment.h"
#include "Translate/Assistant/ExplanationMessage.h"
#include "UI/DesignSystem/CopyActionButton.h"
#include "UI/DesignSystem/FirstFitLayout.h"
#include "UI/DesignSystem/VeltoButton.h"
#include "UI/DesignSystem/VeltoSegmentedControl.h"
#include "UI/Selection/ExplanationConversationComposer.h"
#include "UI/Selection/ExplanationConversationHistory.h"
#include "UI/Selection/SelectionCardModel.h"
#include "UI/Selection/SelectionCardParts.h"
#include "UI/Workbench/TranslatePaneParts.h"

#include "TranslatePaneFixture.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QProgressBar>
#include <QShortcut>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>

using namespace TranslatePaneTest;
using namespace TranslatePaneParts;
using Phase = AppState::Phase;
using Pane = TranslatePane;

// The slots check the pane at two levels. The banner slots mostly fill an Inputs value by hand and
// call the static functions status() and switchedHint(), with no widget involved. The others build
// a pane from the shared Fixture, push run state into it through m_f->apply(), then read the
// widgets or the list of started runs in m_f->pages->calls. A click starts its run later, from the
// event loop, so checks for a started run poll with QTRY_COMPARE, and checks that nothing started
// process events first. The metatype registrations let the data tables carry the pane's own types.
Q_DECLARE_METATYPE(TranslatePane::Inputs)
Q_DECLARE_METATYPE(TranslatePane::Status)
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

// Baseline for the banner rows: only the phase, the target language and the shortcut are set, so a
// row shows exactly which further fields its result depends on. The code "fr" and the key text
// reappear in the expected strings as "French" and "Ctrl+Shift+T".
Pane::Inputs inputs(Phase phase)
{
    Pane::Inputs in;
    in.phase = phase;
    in.targetLanguageCode = QStringLiteral("fr");
    in.rerunKeys = QStringLiteral("Ctrl+Shift+T");
    return in;
}

// Page facts as a read through the accessibility kind would leave them, which is why the expected
// titles say "Accessibility (AX)". Callers that compare desktop IDs set appID on the result
// themselves.
Pane::PageFacts facts(int blocks, const QString& app = QStringLiteral("Firefox"),
                      const QString& title = QStringLiteral("Harbour news"))
{
    // The values are matched by position, so this line has to follow the order in which PageFacts
    // declares its fields. The second one stays empty here.
    return {app, QString(), title, CaptureKind::accessibility, blocks};
}

// `n` emoji, each one user-perceived character of two UTF-16 units.
QString emoji(int n)
{
    QString out;
    for (int i = 0; i < n; ++i)
        out += QStringLiteral("🌊");
    // The result's size() is twice n: emoji(40) holds 80 UTF-16 units. A limit that counted units
    // instead of characters would therefore trip in rows where these tests expect it not to.
    return out;
}

ExplanationAttachment picture(QColor color)
{
    // A QImage made from a size has uninitialised pixels, so the fill below is needed for a
    // defined picture. Two colours give the conversation test two pictures that differ in content.
    QImage image(200, 150, QImage::Format_RGB32);
    image.fill(color);
    return ExplanationAttachment::prepared(image, QStringLiteral("shot.png"));
}

// Flattens a menu into its texts in order, with "-" for a separator, so one list comparison checks
// wording, order and grouping together.
QStringList actionTexts(QMenu* menu)
{
    QStringList out;
    for (QAction* action : menu->actions())
        out.append(action->isSeparator() ? QStringLiteral("-") : action->text());
    return out;
}

} // namespace

// Every slot works on its own Fixture. A pane made in a slot is a local there, so it is destroyed
// before cleanup() drops the fixture whose state it shows; keeping a pane in a member would
// reverse that order.
class TestTranslatePane : public QObject {
    Q_OBJECT

    std::unique_ptr<Fixture> m_f;

private Q_SLOTS:
    // Qt Test calls this before each test function and again before each row of a data table, so
    // rows share no fixture and the record of runs does not carry over between them.
    void init() { m_f = std::make_unique<Fixture>(); }
    void cleanup() { m_f.reset(); }

    // ---- The banner

    void statusByPhase_data()
    {
        QTest::addColumn<Pane::Inputs>("in");
        QTest::addColumn<Pane::Status>("expected");
        // The wording includes the shortcut given by inputs(), so the idle rows also check that
        // the configured keys reach the text.
        const QString hint = QStringLiteral(" - Click \"Translate current page\" or press Ctrl+Shift+T to start");

        // One value is edited from row to row. Each << copies it into the table, so later edits
        // leave earlier rows alone, but a field set here stays set for the following rows until it
        // is cleared or `in` is assigned afresh.
        Pane::Inputs in = inputs(Phase::idle);
        in.monitorAppName = QStringLiteral("Firefox");
        in.monitorWindowTitle = QStringLiteral("Harbour news");
        QTest::newRow("idle, app and window") << in << Pane::Status{QStringLiteral("hand.tap"), Pane::Tint::secondary,
                                                                     QStringLiteral("Not translated yet"),
                                                                     QStringLiteral("Current alignment: Firefox · Harbour news") + hint};
        // Without a window title the " · " separator has to go as well, leaving just the
        // application's name before the hint.
        in.monitorWindowTitle.clear();
        QTest::newRow("idle, app only") << in << Pane::Status{QStringLiteral("hand.tap"), Pane::Tint::secondary,
                                                               QStringLiteral("Not translated yet"),
                                                               QStringLiteral("Current alignment: Firefox") + hint};
        // The title was already cleared above, so nothing at all is known about the front window
        // and the fallback sentence takes the place of the "Current alignment" part.
        in.monitorAppName.clear();
        QTest::newRow("idle, nothing in front")
            << in << Pane::Status{QStringLiteral("hand.tap"), Pane::Tint::secondary, QStringLiteral("Not translated yet"),
                                  QStringLiteral("There is currently no foreground application") + hint};

        in = inputs(Phase::capturing);
        // While capturing, the detail comes from frontAppName, not from the monitored application
        // that the idle rows use.
        in.frontAppName = QStringLiteral("Firefox");
        QTest::newRow("capturing") << in << Pane::Status{QStringLiteral("arrow.down.doc"), Pane::Tint::accent,
                                                          QStringLiteral("Fetching…"), QStringLiteral("Firefox")};
        // A missing name gives no detail at all (nullopt), which the comparison tells apart from
        // an empty string.
        in.frontAppName.reset();
        QTest::newRow("capturing, no front app")
            << in << Pane::Status{QStringLiteral("arrow.down.doc"), Pane::Tint::accent, QStringLiteral("Fetching…"), std::nullopt};

        in = inputs(Phase(Phase::translating, 0.4));
        // With no page captured the segment count falls back to 0. The phase's fraction, 0.4 here,
        // does not appear in the banner's text.
        in.providerID = ProviderID::deepL;
        QTest::newRow("translating without a page")
            << in << Pane::Status{QStringLiteral("character.bubble"), Pane::Tint::accent,
                                  QStringLiteral("Translating 0 segments → French"), QStringLiteral("Backend DeepL")};
        // Two things are checked at once: 1234 is printed without a thousands separator, and a
        // language code missing from the catalogue is named as English instead of showing the raw
        // code.
        in.page = facts(1234);
        in.targetLanguageCode = QStringLiteral("tlh");
        in.providerID = ProviderID::apple;
        QTest::newRow("translating, code not in the catalogue")
            << in << Pane::Status{QStringLiteral("character.bubble"), Pane::Tint::accent,
                                  QStringLiteral("Translating 1234 segments → English"), QStringLiteral("Backend Apple")};

        in = inputs(Phase::ready);
        // Ready with neither page nor summary is a case of its own: the plain check mark, not the
        // filled one used for a translated page, and no detail.
        QTest::newRow("ready without a page")
            << in << Pane::Status{QStringLiteral("checkmark.circle"), Pane::Tint::green, QStringLiteral("Completed"), std::nullopt};
        // The summary and the translated row use the same page and duration, so hasSummary alone
        // decides between them. The duration is shown with one decimal: 3.24 becomes "3.2s".
        in.page = facts(12);
        in.lastDuration = 3.24;
        in.hasSummary = true;
        QTest::newRow("summary") << in << Pane::Status{QStringLiteral("text.alignleft"), Pane::Tint::accent,
                                                        QStringLiteral("Summarized 12 segment sources · 3.2s"),
                                                        QStringLiteral("Harbour news")};
        in.hasSummary = false;
        QTest::newRow("translated") << in << Pane::Status{QStringLiteral("checkmark.circle.fill"), Pane::Tint::green,
                                                           QStringLiteral("Translated 12 segments · Accessibility (AX) · LLM 3.2s"),
                                                           QStringLiteral("Harbour news")};
        // Without a duration the title keeps its "LLM " prefix, trailing space included, so the
        // expected string must end in that space. With the page title empty, the detail falls back
        // to the application's name.
        in.lastDuration.reset();
        in.page->title.clear();
        QTest::newRow("translated, no duration, untitled page")
            << in << Pane::Status{QStringLiteral("checkmark.circle.fill"), Pane::Tint::green,
                                  QStringLiteral("Translated 12 segments · Accessibility (AX) · LLM "), QStringLiteral("Firefox")};

        in = inputs(Phase::failed);
        // The detail is the first line that has text: the two empty lines in front are skipped and
        // "Second line" is dropped.
        in.errorMessage = QStringLiteral("\n\nThe page could not be read.\nSecond line");
        QTest::newRow("failed, leading empty lines")
            << in << Pane::Status{QStringLiteral("exclamationmark.triangle.fill"), Pane::Tint::orange,
                                  QStringLiteral("Failed last time"), QStringLiteral("The page could not be read.")};
        // A message made only of line feeds has no line to show and must behave like a missing
        // message, giving nullopt and not an empty detail.
        in.errorMessage = QStringLiteral("\n\n\n");
        QTest::newRow("failed, line feeds only")
            << in << Pane::Status{QStringLiteral("exclamationmark.triangle.fill"), Pane::Tint::orange,
                                  QStringLiteral("Failed last time"), std::nullopt};
        in.errorMessage.reset();
        QTest::newRow("failed, no message")
            << in << Pane::Status{QStringLiteral("exclamationmark.triangle.fill"), Pane::Tint::orange,
                                  QStringLiteral("Failed last time"), std::nullopt};
    }
    void statusByPhase()
    {
        // The fields are compared one by one so that a failure names the field that differs.
        QFETCH(Pane::Inputs, in);
        QFETCH(Pane::Status, expected);
        const Pane::Status status = Pane::status(in);
        QCOMPARE(status.icon, expected.icon);
        QCOMPARE(status.tint, expected.tint);
        QCOMPARE(status.title, expected.title);
        QCOMPARE(status.detail, expected.detail);
    }

    void switchedHint_data()
    {
        QTest::addColumn<QString>("monitorApp");
        QTest::addColumn<QString>("monitorTitle");
        QTest::addColumn<QString>("pageApp");
        QTest::addColumn<QString>("pageTitle");
        QTest::addColumn<std::optional<QString>>("expected");
        // Template for the rows in the same application: %1 takes the window title, shortened
        // where needed. The switched-application rows spell out their own sentence because it
        // names both applications.
        const QString refetch = QStringLiteral("⚠️ The current page is \"%1\" - press Ctrl+Shift+T to re-fetch");
        QTest::newRow("another application")
            << "Files" << "Home" << "Firefox" << "Harbour news"
            << std::optional<QString>(QStringLiteral(
                   "⚠️ Switched to Files (last crawl was Firefox) - press Ctrl+Shift+T to crawl again"));
        // These rows give no desktop IDs, so the names decide, and a difference in case alone
        // counts as a switch even though the titles agree.
        QTest::newRow("application names compare exactly")
            << "firefox" << "Harbour news" << "Firefox" << "Harbour news"
            << std::optional<QString>(QStringLiteral(
                   "⚠️ Switched to firefox (last crawl was Firefox) - press Ctrl+Shift+T to crawl again"));
        QTest::newRow("same application, another tab")
            << "Firefox" << "Tide tables" << "Firefox" << "Harbour news"
            << std::optional<QString>(refetch.arg(QStringLiteral("Tide tables")));
        // Forty characters is the longest title shown whole. Together with the next row this fixes
        // the boundary: 40 emoji pass untouched, while 41 become 39 plus the ellipsis, which is
        // again 40 characters.
        QTest::newRow("40 emoji stay whole") << "Firefox" << emoji(40) << "Firefox" << "Harbour news"
                                            << std::optional<QString>(refetch.arg(emoji(40)));
        QTest::newRow("41 emoji are cut to 39 and an ellipsis")
            << "Firefox" << emoji(41) << "Firefox" << "Harbour news"
            << std::optional<QString>(refetch.arg(emoji(39) + QStringLiteral("…")));
        // Browsers add their own name to the window title, so equality would report a switch all
        // the time. It is enough that either title contains the other, and this row and the next
        // check both directions.
        QTest::newRow("window title contains the page's")
            << "Firefox" << "Harbour news — Mozilla Firefox" << "Firefox" << "Harbour news" << std::optional<QString>();
        QTest::newRow("page title contains the window's")
            << "Firefox" << "Harbour" << "Firefox" << "Harbour news" << std::optional<QString>();
        // The text differs from the accepted row above only in the case of its first letter, which
        // is enough to bring the hint back.
        QTest::newRow("containment is case-sensitive")
            << "Firefox" << "harbour news — Mozilla Firefox" << "Firefox" << "Harbour news"
            << std::optional<QString>(refetch.arg(QStringLiteral("harbour news — Mozilla Firefox")));
        // Two cases where there is nothing to compare: no known front application, and a page
        // without a title. Both have to stay silent and not report a change.
        QTest::newRow("no monitored application") << "" << "" << "Firefox" << "Harbour news" << std::optional<QString>();
        QTest::newRow("untitled page") << "Firefox" << "Tide tables" << "Firefox" << "" << std::optional<QString>();
    }
    void switchedHint()
    {
        QFETCH(QString, monitorApp);
        QFETCH(QString, monitorTitle);
        QFETCH(QString, pageApp);
        QFETCH(QString, pageTitle);
        QFETCH(std::optional<QString>, expected);
        // The phase is ready with no summary, so the same input serves both functions:
        // switchedHint() directly, and status(), whose detail gives the hint precedence.
        Pane::Inputs in = inputs(Phase::ready);
        in.monitorAppName = monitorApp;
        in.monitorWindowTitle = monitorTitle;
        in.page = facts(3, pageApp, pageTitle);
        QCOMPARE(Pane::switchedHint(in), expected);
        // The ready banner shows the hint, else the page's title.
        QCOMPARE(Pane::status(in).detail, expected ? expected : std::optional<QString>(pageTitle.isEmpty() ? pageApp : pageTitle));
        // With no page there is no last crawl to differ from, so the hint is absent whatever the
        // monitor reports.
        in.page.reset();
        QCOMPARE(Pane::switchedHint(in), std::optional<QString>());
    }

    // One application under two names (its desktop entry's and its window's) has not switched;
    // two applications under one name have.
    void switchedHintComparesDesktopIDs()
    {
        // Names differ ("Chromium Web Browser" against "Chromium") while the IDs agree, so the
        // application counts as unchanged. The window title contains the page title, so the title
        // check stays silent too.
        Pane::Inputs in = inputs(Phase::ready);
        in.monitorAppName = QStringLiteral("Chromium Web Browser");
        in.monitorAppID = QStringLiteral("chromium");
        in.monitorWindowTitle = QStringLiteral("Harbour news - Chromium");
        in.page = facts(4, QStringLiteral("Chromium"), QStringLiteral("Harbour news"));
        in.page->appID = QStringLiteral("chromium");
        QCOMPARE(Pane::switchedHint(in), std::optional<QString>());
        QCOMPARE(Pane::status(in).title, QStringLiteral("Translated 4 segments · Accessibility (AX) · LLM "));
        // The reverse case: the names are now equal but the IDs differ, and the IDs win. The
        // sentence then shows the same name twice, as expected.
        in.monitorAppName = QStringLiteral("Chromium");
        in.monitorAppID = QStringLiteral("org.chromium.Chromium");
        QCOMPARE(Pane::switchedHint(in),
                 std::optional<QString>(QStringLiteral(
                     "⚠️ Switched to Chromium (last crawl was Chromium) - press Ctrl+Shift+T to crawl again")));
        // A page of one block takes the singular "segment". Only the start of the title is
        // compared, since the rest is covered elsewhere.
        in.page = facts(1);
        QVERIFY(Pane::status(in).title.startsWith(QStringLiteral("Translated 1 segment · ")));
    }

    void bannerFollowsTheMonitorAndTheRun()
    {
        auto pane = m_f->makePane();
        m_f->lookAt(QStringLiteral("Firefox"), QStringLiteral("Harbour news"));
        // Two source blocks but a single translation: the banner's count is that of the page's
        // blocks, so it still says 2.
        m_f->apply(readyPage(page({QStringLiteral("One"), QStringLiteral("Two")}), {QStringLiteral("Un")}));
        QCOMPARE(pane->statusBanner()->status().title, QStringLiteral("Translated 2 segments · Browser script · LLM 3.2s"));
        QCOMPARE(pane->statusBanner()->detail()->fullText(), QStringLiteral("Harbour news"));
        // Only the monitored window changes here and no run is applied, so the banner has to
        // update from the monitor alone.
        m_f->lookAt(QStringLiteral("Files"), QStringLiteral("Home"));
        QVERIFY(pane->statusBanner()->detail()->fullText().startsWith(QStringLiteral("⚠️ Switched to Files")));
    }

    // ---- The action bar

    void runButtonFollowsTheReadingMode()
    {
        auto pane = m_f->makePane();
        QCOMPARE(pane->runButton()->text(), QStringLiteral("Translate this page"));
        QCOMPARE(pane->runButton()->symbol(), QStringLiteral("text.bubble"));
        // The click goes through the real segment, so it covers the path from the control to the
        // run state and from there back to the button's text and symbol.
        pane->readingModeControl()->segment(1)->click();
        QCOMPARE(m_f->state.readingMode(), AppState::ReadingMode::summarize);
        QCOMPARE(pane->runButton()->text(), QStringLiteral("Summarize current page"));
        QCOMPARE(pane->runButton()->symbol(), QStringLiteral("text.alignleft"));
        // The same smart run in both modes: the workflow itself summarises.
        pane->runButton()->click();
        QTRY_COMPARE(m_f->pages->calls, QStringList{QStringLiteral("smart")});
        QCOMPARE(pane->runShortcutObject()->key(), QKeySequence(QStringLiteral("Ctrl+Shift+T")));
        // Emitting the signal skips key delivery, which would need an active window. The key
        // sequence itself is checked separately just above.
        pane->runShortcutObject()->activated();
        QTRY_COMPARE(m_f->pages->calls, (QStringList{QStringLiteral("smart"), QStringLiteral("smart")}));
    }

    void moreMenuAndRestore()
    {
        // Before any translation is written into a web page the menu holds five items and no
        // separator. The loop below relies on this, expecting one run from each of them.
        auto pane = m_f->makePane();
        QCOMPARE(pane->moreMenu()->actions().size(), 5);
        QVERIFY(!actionTexts(pane->moreMenu()).contains(QStringLiteral("Restore the original text of the web page")));
        // An injected URL appends a separator and the restore item after the five fixed ones,
        // hence mid(5) in the next check.
        m_f->apply([](const RunHandle& run) { run.setInjectedOnURL(QStringLiteral("https://example.org/")); });
        QCOMPARE(actionTexts(pane->moreMenu()).mid(5),
                 (QStringList{QStringLiteral("-"), QStringLiteral("Restore the original text of the web page")}));
        // Each item starts its run (one at a time: a run replaced before it starts never runs).
        for (QAction* action : pane->moreMenu()->actions()) {
            if (action->isSeparator())
                continue;
            // Waiting for the count to grow by one before the next trigger keeps the runs apart,
            // so the recorded list shows every item in menu order.
            const qsizetype before = m_f->pages->calls.size();
            action->trigger();
            QTRY_COMPARE(m_f->pages->calls.size(), before + 1);
        }
        QCOMPARE(m_f->pages->calls, (QStringList{"officeCopy", "panel", "inject", "panelOCR", "summarize", "restore"}));
        // Clearing the URL must remove the separator together with the restore item, bringing the
        // count back to five.
        m_f->apply([](const RunHandle& run) { run.setInjectedOnURL(std::nullopt); });
        QCOMPARE(pane->moreMenu()->actions().size(), 5);
    }

    void targetPicker()
    {
        auto pane = m_f->makePane();
        QComboBox* picker = pane->targetLanguagePicker();
        // One entry per language of the catalogue, with the language code as item data. The
        // selection is read through that data, so the check does not depend on display names.
        QCOMPARE(picker->count(), TargetLanguage::catalog().size());
        QCOMPARE(picker->currentData().toString(), QStringLiteral("fr"));

        // The language already set starts nothing.
        int changes = 0;
        // Context object for the connection below. The settings object outlives this slot and the
        // lambda refers to the local counter, so the connection has to end here. Being declared
        // after the counter, the guard is destroyed before it.
        QObject guard;
        connect(&AppSettings::shared(), &AppSettings::targetLanguageCodeChanged, &guard, [&changes] { ++changes; });
        // The counter is read only after the next choice. A total of 1 there shows both that
        // storing "ja" signalled once and that choosing the current "fr" signalled nothing.
        pane->chooseTargetLanguage(QStringLiteral("fr"));
        // Another without a page only stores it.
        picker->activated(picker->findData(QStringLiteral("ja")));
        QCOMPARE(AppSettings::shared().targetLanguageCode(), QStringLiteral("ja"));
        QCOMPARE(changes, 1);
        // A run would start from the event loop, so the empty list proves something only after
        // pending events have been handled.
        QCoreApplication::processEvents();
        QCOMPARE(m_f->pages->calls, QStringList());
        // Another with a captured page translates it again.
        m_f->apply(readyPage(page({QStringLiteral("One")}), {QStringLiteral("一")}));
        QCOMPARE(pane->targetLanguagePicker()->currentData().toString(), QStringLiteral("ja"));
        // Now that a page is there, a new language must start "retranslate", which works from the
        // captured page, and not a new capture. QComboBox emits activated() for a user's choice
        // and not for a change made in code, so the test emits it itself.
        pane->targetLanguagePicker()->activated(pane->targetLanguagePicker()->findData(QStringLiteral("de")));
        QTRY_COMPARE(m_f->pages->calls, QStringList{QStringLiteral("retranslate")});
        QCOMPARE(AppSettings::shared().targetLanguageCode(), QStringLiteral("de"));
        // The capture picker stores its choice and starts nothing.
        QComboBox* capture = pane->capturePreferencePicker();
        QCOMPARE(capture->itemText(0), QStringLiteral("Automatic"));
        // Index 3 stands for OCR, so this check depends on the order of the picker's items. The
        // recorded runs must still be just the one from the language change.
        capture->activated(3);
        QCOMPARE(AppSettings::shared().capturePreference(), CapturePreference::ocr);
        QCoreApplication::processEvents();
        QCOMPARE(m_f->pages->calls, QStringList{QStringLiteral("retranslate")});
    }

    void secondRowSplitsWhenNarrow()
    {
        auto pane = m_f->makePane();
        pane->resize(1000, 600);
        pane->show();
        QVERIFY(QTest::qWaitForWindowExposed(pane.get()));
        QCOMPARE(pane->secondRow()->current()->objectName(), QStringLiteral("wideRow"));
        QVERIFY(pane->filterField()->width() >= Pane::filterMinimumWidth && pane->filterField()->width() <= Pane::filterMaximumWidth);
        // Typed while the wide row is showing, so that the resize below has a text to lose if the
        // narrow arrangement used a field of its own.
        QTest::keyClicks(pane->filterField(), QStringLiteral("tide"));
        pane->resize(420, 600);
        QTRY_COMPARE(pane->secondRow()->current()->objectName(), QStringLiteral("narrowRows"));
        // The filter beside the view mode, the pickers on the next line; the text is kept.
        QCOMPARE(pane->filterField()->text(), QStringLiteral("tide"));
        // The widgets may sit in different parents, so their positions are mapped to the pane
        // before they are compared.
        const auto top = [&](QWidget* w) { return w->mapTo(pane.get(), QPoint()).y(); };
        QCOMPARE(top(pane->filterField()) < top(pane->targetLanguagePicker()), true);
        // Controls on one line can differ in height and be centred, so their tops need only lie
        // within 12 pixels of each other.
        QVERIFY(std::abs(top(pane->filterField()) - top(pane->viewModeControl())) < 12);
    }

    // ---- The pair list

    void filters()
    {
        auto pane = m_f->makePane();
        pane->resize(900, 700);
        pane->show();
        QVERIFY(QTest::qWaitForWindowExposed(pane.get()));
        m_f->apply(readyPage(page({QStringLiteral("Boats come home"), QStringLiteral("The market opens"),
                                   QStringLiteral("Rain at noon")}),
                             {QStringLiteral("Les bateaux rentrent"), QStringLiteral("Le MARCHÉ ouvre"),
                              QStringLiteral("Pluie à midi")}));
        QCOMPARE(pane->content()->currentWidget(), pane->pairList());
        QCOMPARE(pane->pairList()->pairs().size(), 3);

        // White space alone counts as no filter, so all three pairs stay.
        pane->filterField()->setText(QStringLiteral(" \t "));
        QCOMPARE(pane->pairList()->pairs().size(), 3);
        // Matches the translation only, in any case; the row keeps its block's position.
        pane->filterField()->clear();
        // The filter is trimmed and ignores case, accented letters included: "  marché\t" finds
        // "MARCHÉ". The surviving pair keeps index 1, its place on the page, although it is now
        // first in the list.
        pane->filterField()->setText(QStringLiteral("  marché\t"));
        QCOMPARE(pane->pairList()->pairs(), (QList<Pane::Pair>{{1, QStringLiteral("The market opens"), QStringLiteral("Le MARCHÉ ouvre")}}));
        QTRY_COMPARE(pane->pairList()->visibleRows().size(), 1);
        QCOMPARE(pane->pairList()->visibleRows().first()->isZebra(), false);
        pane->filterField()->clear();
        QTest::keyClicks(pane->filterField(), QStringLiteral("midi"));
        QTRY_COMPARE(pane->pairList()->visibleRows().size(), 1);
        QCOMPARE(pane->pairList()->visibleRows().first()->pair().index, 2);
        // The striping follows the block's index, not its place in the filtered list. Both
        // filtered rows stand first, yet the block with index 1 is plain and the one with index 2
        // is striped, so a row keeps its shade while the user types.
        QCOMPARE(pane->pairList()->visibleRows().first()->isZebra(), true);

        // These keys are added to the "midi" already in the field. The filter becomes "midixyz",
        // which matches nothing, and the empty state replaces the list.
        QTest::keyClicks(pane->filterField(), QStringLiteral("xyz"));
        QCOMPARE(pane->content()->currentWidget(), pane->noMatchesState());
        QCOMPARE(pane->noMatchesState()->titleText(), QStringLiteral("No matches"));
        QCOMPARE(pane->noMatchesState()->detailText(), QStringLiteral("Change the filter words, or re-crawl the page."));
    }

    void rowForms_data()
    {
        QTest::addColumn<int>("sourceLength");
        QTest::addColumn<int>("translationLength");
        QTest::addColumn<bool>("stacked");
        // The limits are inclusive: 40 characters of source and 60 of translation still fit one
        // row. The next rows exceed one limit each and keep the other side short, showing that
        // either is enough to stack.
        QTest::newRow("40 and 60") << 40 << 60 << false;
        QTest::newRow("41 source") << 41 << 10 << true;
        QTest::newRow("61 translation") << 10 << 61 << true;
    }
    void rowForms()
    {
        QFETCH(int, sourceLength);
        QFETCH(int, translationLength);
        QFETCH(bool, stacked);
        // Counted in user-perceived characters: each emoji is two UTF-16 units.
        const Pane::Pair pair{0, emoji(sourceLength), emoji(translationLength)};
        QCOMPARE(Pane::isStacked(pair), stacked);
        // The row stands alone and is never shown, so the position check at the end relies on the
        // calls below having placed the texts already, without an event loop pass.
        PairRow row;
        row.resize(700, 100);
        row.setPair(pair, AppState::ViewMode::bilingual);
        QCOMPARE(row.isStackedForm(), stacked);
        auto* source = row.findChild<CardParts::Text*>(QStringLiteral("pairSource"));
        auto* translation = row.findChild<CardParts::Text*>(QStringLiteral("pairTranslation"));
        // Stacked: one above the other; one row: side by side.
        QCOMPARE(translation->y() > source->y(), stacked);
    }

    void missingTranslations()
    {
        auto pane = m_f->makePane();
        pane->resize(900, 700);
        pane->show();
        QVERIFY(QTest::qWaitForWindowExposed(pane.get()));
        // One translation for two blocks: the second pair has to appear with an empty translation
        // instead of being dropped.
        m_f->apply(readyPage(page({QStringLiteral("One"), QStringLiteral("Two")}), {QStringLiteral("Un")}));
        QTRY_COMPARE(pane->pairList()->visibleRows().size(), 2);
        PairRow* second = pane->pairList()->visibleRows().at(1);
        QCOMPARE(second->pair(), (Pane::Pair{1, QStringLiteral("Two"), QString()}));
        QCOMPARE(second->shownTranslation(), QStringLiteral("…"));
        // The placeholder depends on the view mode: an ellipsis beside the source, a dash when
        // only translations are shown. The mode is set on the run state, so the control's
        // selection must follow it as well.
        m_f->state.setViewMode(AppState::ViewMode::translationOnly);
        QTRY_COMPARE(pane->pairList()->visibleRows().size(), 2);
        QCOMPARE(pane->pairList()->visibleRows().at(1)->shownTranslation(), QStringLiteral("—"));
        QCOMPARE(pane->viewModeControl()->selection().toInt(), int(AppState::ViewMode::translationOnly));

        // The context menu copies the translation as stored: nothing, not the placeholder.
        QApplication::clipboard()->setText(QStringLiteral("before"));
        PairRow* row = pane->pairList()->visibleRows().at(1);
        // The timer must be set before the event is sent. The menu is open only during
        // sendEvent(), so the choice has to be made from the event loop running inside that call,
        // and the clipboard can be read as soon as it returns.
        QTimer::singleShot(0, this, [this] { chooseInMenu(QStringLiteral("copyTranslation")); });
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), row->mapToGlobal(QPoint(5, 5)));
        QCoreApplication::sendEvent(row, &event);
        QCOMPARE(QApplication::clipboard()->text(), QString());
        QTimer::singleShot(0, this, [this] { chooseInMenu(QStringLiteral("copySource")); });
        QCoreApplication::sendEvent(row, &event);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("Two"));
    }

    void largePageBuildsAScreenful()
    {
        auto pane = m_f->makePane();
        pane->resize(900, 700);
        pane->show();
        QVERIFY(QTest::qWaitForWindowExposed(pane.get()));
        QStringList sources;
        QStringList translations;
        // The number in each text makes every pair different and gives the filter below something
        // to select by.
        for (int i = 0; i < 2000; ++i) {
            sources.append(QStringLiteral("Paragraph %1 of the long page about tides").arg(i));
            translations.append(QStringLiteral("Paragraphe %1 de la longue page sur les marées").arg(i));
        }
        m_f->apply(readyPage(page(sources), translations));
        PairList* list = pane->pairList();
        QCOMPARE(list->pairs().size(), 2000);
        // A screenful and the overscan, not the page.
        const int screenful = list->viewport()->height() / 40 + 2 * PairList::overscan / 40 + 4;
        // The bound takes a row as at least 40 pixels high, so 600 pixels of viewport account for
        // 15 rows; the overscan above and below and four spare rows come on top. Raising the
        // number of pairs must not raise it.
        QVERIFY2(list->builtRowCount() <= screenful, qPrintable(QString::number(list->builtRowCount())));
        // A lower bound, so that a list which built nothing at all cannot pass the check above.
        QVERIFY(list->builtRowCount() >= 5);
        const int built = list->builtRowCount();
        QTest::keyClicks(pane->filterField(), QStringLiteral("1"));
        QTest::keyClicks(pane->filterField(), QStringLiteral("9"));
        // With "19" typed, 139 of the numbers from 0 to 1999 match: 20 ending in 19, 20 with 19 as
        // hundreds and tens, and 100 from 1900 to 1999, with 1919 counted once. That is fewer
        // pairs, but still more than a screenful.
        QVERIFY(list->pairs().size() < 2000 && list->pairs().size() > 20);
        // Since the filtered list still fills the viewport, the number of built rows must not
        // change; filtering may neither add row widgets nor leave extra ones behind.
        QCOMPARE(list->builtRowCount(), built);
        // Far down the page it is still a screenful, with the overscan on both sides.
        list->scrollToPair(int(list->pairs().size()) - 1);
        QCoreApplication::processEvents();
        QVERIFY(list->builtRowCount() <= screenful);
        // Checks that the rows really moved: the last one built now shows the last pair of the
        // filtered list.
        QCOMPARE(list->visibleRows().last()->pair(), list->pairs().last());
    }

    // ---- Summary, busy and error views

    void summaryWinsOverBlocks()
    {
        auto pane = m_f->makePane();
        // Page and summary are set within one apply(), by calling the function that readyPage()
        // returns on the same run. The run then has both blocks and a summary, and the pane has to
        // choose.
        m_f->apply([](const RunHandle& run) {
            readyPage(page({QStringLiteral("One")}), {QStringLiteral("Un")})(run);
            run.setSummary(QStringLiteral("The harbour reopens on Monday."));
        });
        QCOMPARE(pane->content()->currentWidget(), pane->summaryView());
        QCOMPARE(pane->summaryView()->summaryText()->fullText(), QStringLiteral("The harbour reopens on Monday."));
        // No conversation model was given to the run, so the view must leave out both the history
        // and the question field instead of showing them empty.
        QVERIFY(!pane->summaryView()->history() && !pane->summaryView()->composer());
        pane->summaryView()->copyButton()->performCopy();
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("The harbour reopens on Monday."));
        // Asks for a summary directly ("summarize"), unlike the main button, which starts the
        // "smart" run in either mode.
        pane->summaryView()->resummarizeButton()->click();
        QTRY_COMPARE(m_f->pages->calls, QStringList{QStringLiteral("summarize")});
    }

    void summaryConversationAppendsRows()
    {
        auto pane = m_f->makePane();
        pane->resize(800, 700);
        pane->show();
        // The model is brought to a finished page summary with its text before the run receives
        // it; conversationReady() is checked below because the history and the question field
        // depend on it.
        auto model = std::make_shared<SelectionCardModel>(QStringLiteral("page"), SelectionAction::summarize, false);
        model->setIsPageSummary(true);
        model->setTranslation(QStringLiteral("The harbour reopens on Monday."));
        model->setState(SelectionCardModel::State::done);
        m_f->apply([model](const RunHandle& run) {
            readyPage(page({QStringLiteral("One")}), {QStringLiteral("Un")})(run);
            run.setSummary(QStringLiteral("The harbour reopens on Monday."));
            run.setSummaryConversation(model);
        });
        SummaryView* summary = pane->summaryView();
        QVERIFY(model->conversationReady());
        QVERIFY(summary->history() && summary->composer());
        QVERIFY(summary->history()->isVisibleTo(pane.get()) && summary->composer()->isVisibleTo(pane.get()));

        QList<ExplanationMessage> turns{
            ExplanationMessage::make(ExplanationMessage::Role::user, QStringLiteral("Which day?"),
                                     {picture(Qt::red), picture(Qt::blue)}),
            ExplanationMessage::make(ExplanationMessage::Role::assistant, QStringLiteral("Monday.")),
        };
        model->setConversation(turns);
        ExplanationConversationHistory* history = summary->history();
        // These lists hold pointers, so comparing them later tests identity: equal lists mean the
        // very same widgets are still there, not new ones with equal content.
        const QList<QWidget*> before = history->bubbles();
        const QList<ConversationThumbnail*> thumbnails = history->findChildren<ConversationThumbnail*>();
        QCOMPARE(before.size(), 2);
        QCOMPARE(thumbnails.size(), 2);

        // A new turn adds its row; the earlier rows and their pictures stay as they were.
        turns.append(ExplanationMessage::make(ExplanationMessage::Role::user, QStringLiteral("And the ferry?")));
        // The empty assistant turn is the place the streamed answer grows into. It gets its own
        // row at once, which makes four bubbles.
        turns.append(ExplanationMessage::make(ExplanationMessage::Role::assistant, QString()));
        model->setConversationSending(true);
        model->setConversation(turns);
        QCoreApplication::processEvents();
        const QList<QWidget*> after = history->bubbles();
        QCOMPARE(after.size(), 4);
        QCOMPARE(after.mid(0, 2), before);
        QCOMPARE(history->findChildren<ConversationThumbnail*>(), thumbnails);

        // Streamed pieces measure only the reply's own row.
        const QString reply = turns.last().id;
        QCOMPARE(history->measurements(reply), 1);
        // The model always receives the whole conversation, not the piece, so it is up to the
        // history to find the one changed row. The wait runs the event loop between pieces, giving
        // the view a chance to show each one.
        for (const QString& piece : {QStringLiteral("The ferry"), QStringLiteral(" runs"), QStringLiteral(" at nine.")}) {
            turns.last().text += piece;
            model->setConversation(turns);
            QTest::qWait(60);
        }
        QTRY_COMPARE(history->messageText(reply)->fullText(), QStringLiteral("The ferry runs at nine."));
        QVERIFY(history->measurements(reply) > 1);
        // The two old turns and the new question were measured once when they were added. A higher
        // count would mean that streaming lays out the whole conversation again.
        for (const ExplanationMessage& turn : turns.mid(0, 3))
            QCOMPARE(history->measurements(turn.id), 1);

        // A turn taken back (a failed question) removes its rows only.
        model->setConversationSending(false);
        model->setConversation(turns.mid(0, 2));
        QCoreApplication::processEvents();
        // Going back to two turns must leave the original two widgets in place, so a failed
        // question does not rebuild what was there before it.
        QCOMPARE(history->bubbles(), before);
    }

    void elapsedLabelOnAManualClock()
    {
        auto pane = m_f->makePane();
        pane->resize(800, 600);
        pane->show();
        QVERIFY(QTest::qWaitForWindowExposed(pane.get()));
        // The name is set before the run begins because the busy text names the application being
        // captured.
        m_f->front->name = QStringLiteral("Firefox");
        m_f->apply([](const RunHandle& run) { run.begin(); });
        BusyState* busy = pane->busyState();
        QCOMPARE(pane->content()->currentWidget(), busy);
        QCOMPARE(busy->text(), QStringLiteral("Capturing Firefox…"));
        // A maximum of 0 is how QProgressBar shows a busy bar without a percentage: capturing has
        // no measurable progress.
        QCOMPARE(busy->progressBar()->maximum(), 0);
        QCOMPARE(busy->elapsedText(), QStringLiteral("Waiting for 0s"));
        // The elapsed time runs on the fixture's clock, so advancing it moves the label without
        // real waiting and the exact seconds can be compared.
        m_f->clock->advance(1000);
        QCOMPARE(busy->findChild<CardParts::Text*>(QStringLiteral("elapsedLabel"))->fullText(), QStringLiteral("Waiting for 1s"));
        m_f->clock->advance(1000);
        QCOMPARE(busy->findChild<CardParts::Text*>(QStringLiteral("elapsedLabel"))->fullText(), QStringLiteral("Waiting for 2s"));

        // A second run that has got as far as translating. Its busy text counts the page's blocks
        // and names the target language.
        m_f->apply([](const RunHandle& run) {
            run.begin();
            run.setPage(page({QStringLiteral("One"), QStringLiteral("Two")}));
            run.setPhase(Phase(Phase::translating, 0.4));
            run.setProgress(0.4, QStringLiteral("Block 1 of 2"));
        });
        QCOMPARE(busy->text(), QStringLiteral("Translating 2 segments to French using LLM…"));
        // The bar now has a real range of 1000 steps, so the fraction 0.4 appears as 400.
        QCOMPARE(busy->progressBar()->maximum(), 1000);
        QCOMPARE(busy->progressBar()->value(), 400);
        QCOMPARE(busy->progressLabel()->fullText(), QStringLiteral("Block 1 of 2"));

        // The second ticks only while the view is shown.
        QVERIFY(busy->isTicking());
        pane->hide();
        QVERIFY(!busy->isTicking());
        pane->show();
        // Cancelling brings the state back to idle, and the pane must swap its view and stop the
        // tick with it, although the window is still showing.
        busy->cancelButton()->click();
        QCOMPARE(m_f->state.phase(), Phase(Phase::idle));
        QCOMPARE(pane->content()->currentWidget(), pane->idleState());
        QVERIFY(!busy->isTicking());
    }

    void errorButtons_data()
    {
        QTest::addColumn<std::optional<QString>>("message");
        QTest::addColumn<bool>("permissions");
        QTest::addColumn<bool>("relaunch");
        QTest::addColumn<bool>("ownWindow");
        QTest::newRow("no message") << std::optional<QString>() << false << false << false;
        // The messages are matched by wording, with different rules. "JavaScript" is
        // case-sensitive and makes the settings button open the permissions tab; the lower-case
        // spelling in the next row does not.
        QTest::newRow("JavaScript") << std::optional<QString>(QStringLiteral("Allow JavaScript from Apple Events")) << true << false << false;
        QTest::newRow("javascript, other case") << std::optional<QString>(QStringLiteral("javascript is off")) << false << false << false;
        // The accessibility and screen recording phrases ignore case, and the Chinese ones are
        // found in the middle of a sentence. They offer a relaunch but leave the settings tab
        // alone.
        QTest::newRow("Accessibility") << std::optional<QString>(QStringLiteral("Grant ACCESSIBILITY access")) << false << true << false;
        QTest::newRow("screen recording") << std::optional<QString>(QStringLiteral("Screen Recording is needed")) << false << true << false;
        QTest::newRow("辅助功能") << std::optional<QString>(QStringLiteral("需要辅助功能权限")) << false << true << false;
        QTest::newRow("屏幕录制") << std::optional<QString>(QStringLiteral("需要屏幕录制权限")) << false << true << false;
        // Every text that sends the user to the browser window we drive names its action.
        QTest::newRow("own window, by its action's name")
            << std::optional<QString>(QStringLiteral("Choose \"Open Veltora Pro's browser window\" to open the page there."))
            << false << false << true;
        // Uses the text the application really produces, so a rewording that no longer names the
        // action would fail here. The profile lookup is dereferenced, so this browser has to be
        // among the known profiles.
        QTest::newRow("own window, browser instructions")
            << std::optional<QString>(BrowserScriptAccess::instructions(*BrowserProfile::profile(QStringLiteral("com.google.Chrome"))))
            << false << false << true;
        // Mentioning windows of a browser is not enough: without the action's name the button
        // stays hidden.
        QTest::newRow("a browser window, not ours")
            << std::optional<QString>(QStringLiteral("Chromium There are currently no open windows.")) << false << false << false;
    }
    void errorButtons()
    {
        QFETCH(std::optional<QString>, message);
        QFETCH(bool, permissions);
        QFETCH(bool, relaunch);
        QFETCH(bool, ownWindow);
        auto pane = m_f->makePane();
        m_f->apply(failedRun(message));
        ErrorState* error = pane->errorState();
        QCOMPARE(pane->content()->currentWidget(), error);
        QCOMPARE(error->message()->fullText(), message.value_or(QStringLiteral("unknown error")));
        // isHidden() reports the button's own hidden flag, so it gives an answer although the pane
        // is never shown, where isVisible() would be false for every button.
        QCOMPARE(!error->relaunchButton()->isHidden(), relaunch);
        QCOMPARE(!error->ownWindowButton()->isHidden(), ownWindow);
        if (relaunch) {
            error->relaunchButton()->click();
            QCOMPARE(m_f->relaunches, 1);
        }
        // Starts from a tab other than permissions. Rows that should not lead there then show that
        // the button opens the settings and leaves the chosen tab as it was.
        m_f->state.setSettingsTab(AppState::SettingsTab::backend);
        error->settingsButton()->click();
        QCOMPARE(m_f->state.mainPane(), AppState::MainPane::settings);
        QCOMPARE(m_f->state.settingsTab(), permissions ? AppState::SettingsTab::permissions : AppState::SettingsTab::backend);
        error->retryButton()->click();
        QTRY_COMPARE(m_f->pages->calls, QStringList{QStringLiteral("panel")});
        error = pane->errorState();
        // The first retry has started a new run, so the failure is applied again to bring the
        // error view back before the OCR button is tried. The list compared below holds that
        // second run alone.
        m_f->apply(failedRun(message));
        pane->errorState()->retryOCRButton()->click();
        QTRY_COMPARE(m_f->pages->calls, QStringList{QStringLiteral("panelOCR")});
    }

    // A long message wraps inside the view the first time it shows, its buttons beside it.
    void aLongMessageWrapsInsideTheView()
    {
        auto pane = m_f->makePane();
        // The size is set and the pane shown before the message arrives, so the wrapping has to
        // come from the first layout of the error view and not from a later resize.
        pane->resize(880, 640);
        pane->show();
        QVERIFY(QTest::qWaitForWindowExposed(pane.get()));
        m_f->apply(failedRun(BrowserScriptAccess::instructions(*BrowserProfile::profile(BrowserProfile::firefoxBundleID))
                             + QStringLiteral(" ") + QString(QStringLiteral("More words follow here. ")).repeated(8)));
        QCoreApplication::processEvents();
        ErrorState* error = pane->errorState();
        // The label's rectangle in the pane's coordinates, so its right edge can be compared with
        // the pane's width however deeply it is nested.
        const QRect message(error->message()->mapTo(pane.get(), QPoint()), error->message()->size());
        QVERIFY2(message.right() < pane->width(), qPrintable(QStringLiteral("%1 of %2").arg(message.right()).arg(pane->width())));
    }

    // Where Accessibility is the desktop's switch, restarting this application grants nothing:
    // Page results does not offer it.
    void noRelaunchForADesktopSwitch()
    {
        auto privacy = std::make_shared<Platform::FakePrivacyAccess>();
        privacy->grant = Platform::PrivacyAccess::AccessibilityGrant::desktopSwitch;
        // Installed before the pane is made and the message is built, so that whatever either of
        // them asks about the accessibility grant is answered by the fake.
        Platform::Services::install<Platform::PrivacyAccess>(privacy);
        auto pane = m_f->makePane();
        m_f->apply(failedRun(Permissions::accessibilityDiagnosticMessage(QString())));
        QVERIFY(pane->errorState()->relaunchButton()->isHidden());
        QVERIFY(pane->errorState()->ownWindowButton()->isHidden());
        Platform::Services::uninstall<Platform::PrivacyAccess>();
    }

    void notesFooter()
    {
        auto pane = m_f->makePane();
        QVERIFY(pane->notesFooter()->isHidden());
        // Only notes are set, with neither a page nor a summary: the footer depends on the notes
        // alone and can appear under any of the content views.
        m_f->apply([](const RunHandle& run) {
            run.setNotes({QStringLiteral("Only the visible part was read."), QStringLiteral("12 blocks were left out.")});
        });
        QVERIFY(!pane->notesFooter()->isHidden());
        const auto lines = pane->notesFooter()->findChildren<CardParts::Text*>(QStringLiteral("note"));
        // One text per note, in the order given, so the last label carries the second note.
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines.last()->fullText(), QStringLiteral("12 blocks were left out."));
    }

private:
    // Picks an item of the open context menu by its object name, which does not change with the
    // wording. It has to run while the menu is open, so the callers schedule it with a timer
    // before they open the menu.
    void chooseInMenu(const QString& name)
    {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu);
        QAction* action = menu->findChild<QAction*>(name);
        QVERIFY(action);
        // Return triggers whichever action is active, so the wanted one is made active first. The
        // key also closes the menu, which lets the blocked sendEvent() in the calling test return.
        menu->setActiveAction(action);
        QTest::keyClick(menu, Qt::Key_Return);
    }
};

// Supplies a main() that creates the application object the widgets need. The moc include after it
// is required because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(TestTranslatePane)
#include "tst_TranslatePane.moc"
