// The Home pane offscreen over the shared state, settings, overlay controller and history: the
// recent translations (rows, dividers, reopening, copying, clearing the file), the key caps, the
// overlay's status, the hero's arrangements, and renders in both appearances.

#include "App/AppState.h"
#include "UI/DesignSystem/CopyActionButton.h"
#include "UI/DesignSystem/FirstFitLayout.h"
#include "UI/DesignSystem/KeycapBadge.h"
#include "UI/DesignSystem/VeltoButton.h"
#include "UI/DesignSystem/VeltoCard.h"
#include "UI/DesignSystem/VeltoText.h"
#include "UI/DesignSystem/VeltoTheme.h"
#include "UI/Screen/GlobalOverlayController.h"
#include "UI/Workbench/HomePane.h"
#include "Util/Localization.h"

#include "support/TestFiles.h"

#include "TextWorkspaceFixture.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLayout>
#include <QRegularExpression>
#include <QTest>

using namespace TextWorkspaceTest;
using Mode = TextWorkspaceModel::Mode;
using VeltoTheme::Appearance;

namespace {

// Builds entries numbered from 1 in list order; a count of 0 gives an empty list. Origins
// alternate, starting with Workspace: of three entries, the first and third are Workspace and the
// second is Writing.
QList<TranslationHistoryEntry> entries(int count)
{
    QList<TranslationHistoryEntry> list;
    for (int i = 0; i < count; ++i) {
        TranslationHistoryEntry entry;
        // A new id on each call, so entries from two calls are never taken for the same one.
        entry.id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
        entry.source = QStringLiteral("Source number %1, a sentence long enough to need more than one line when the "
                                      "row is narrow.")
                           .arg(i + 1);
        entry.translation = QStringLiteral("第 %1 条译文：一个足够长的句子，在窄的行里需要换行显示。").arg(i + 1);
        entry.targetLanguageName = QStringLiteral("zh-Hans");
        entry.origin = i % 2 ? QStringLiteral("Writing") : QStringLiteral("Workspace");
        entry.createdAt = ReferenceDate::now();
        list.append(entry);
    }
    return list;
}

} // namespace

// The pane works on application-wide objects, so init() and cleanup() set up and take down the
// environment around each test. Tests call pane() themselves, because some fill the history before
// the pane exists and others while it is open.
class TestHomePane : public QObject {
    Q_OBJECT

    Environment m_env;
    // The pane is given a reference to this model, so the model has to outlive it.
    std::unique_ptr<TextWorkspaceModel> m_workspace;
    std::unique_ptr<HomePane> m_pane;

    TranslationHistoryStore& history() { return TranslationHistoryStore::shared(); }

    // Replaces any earlier pane, so a returned reference is good only until the next call or
    // cleanup(). Processing events lets the layout settle before a test measures positions or
    // clicks.
    HomePane& pane(int width = 940, int height = 690)
    {
        m_pane = std::make_unique<HomePane>(AppState::shared(), AppSettings::shared(), GlobalOverlayController::shared(),
                                            history(), *m_workspace);
        m_pane->resize(width, height);
        m_pane->show();
        QApplication::processEvents();
        return *m_pane;
    }

    // Compares the layout's current item with each arrangement in turn: 0 has the buttons beside
    // the identity, 1 below it, 2 stacked. The result is -1 when none matches, which must not be
    // used as an index.
    static int heroIndex(HomePane& view)
    {
        for (int i = 0; i < view.heroArrangements().size(); ++i) {
            if (view.heroLayout()->current() == view.heroArrangements().at(i).arrangement)
                return i;
        }
        return -1;
    }

    static QImage render(HomePane& view, int width, const QString& name)
    {
        return renderPage(view, QStringLiteral("homeContent"), width, 690, name);
    }

private Q_SLOTS:
    void init()
    {
        // The environment comes first because the workspace model is made from it.
        m_env.install();
        m_workspace = m_env.model();
        AppState::shared().setMainPane(AppState::MainPane::home);
    }
    void cleanup()
    {
        // Reverse order of creation: the pane refers to the model, and both rest on the installed
        // environment.
        m_pane.reset();
        m_workspace.reset();
        m_env.uninstall();
    }

    // The newest five of seven, dividers only between rows; one entry has none; no entries, no
    // card.
    void recentRowsAndDividers()
    {
        HomePane& view = pane();
        // With no history the card is hidden outright. isHidden() tells this apart from a widget
        // that is invisible merely because its parent is.
        QVERIFY(view.recentCard()->isHidden());

        // The entries arrive while the pane is open, so this also checks that the rows follow a
        // change in the history.
        history().setEntries(entries(7));
        QApplication::processEvents();
        QCOMPARE(view.recentRows().size(), 5);
        QCOMPARE(view.recentDividers().size(), 4);
        QVERIFY(view.recentCard()->isVisible());
        // Each divider stands below its row and above the next.
        for (int i = 0; i < 4; ++i) {
            // Rows and dividers are mapped to the pane's own coordinates, so their heights can be
            // compared whatever their parents are.
            const int dividerY = view.recentDividers().at(i)->mapTo(&view, QPoint()).y();
            QVERIFY(dividerY > view.recentRows().at(i).textColumn->mapTo(&view, QPoint()).y());
            QVERIFY(dividerY < view.recentRows().at(i + 1).textColumn->mapTo(&view, QPoint()).y());
        }

        // A translation at the history's limit shows two lines, cut with an ellipsis.
        QList<TranslationHistoryEntry> one = entries(1);
        // The 4000 letters hold 444 groups of nine with four left over. Each group becomes eleven
        // characters, giving 444 x 11 + 4 = 4888, now with spaces where lines can break.
        one.first().translation = QString(4000, QLatin1Char('w')).replace(QRegularExpression(QStringLiteral("w{9}")), QStringLiteral("wordy text "));
        history().setEntries(one);
        QApplication::processEvents();
        QCOMPARE(view.recentRows().size(), 1);
        QCOMPARE(view.recentDividers().size(), 0);
        VeltoText* translation = nullptr;
        for (VeltoText* text : view.recentRows().first().textColumn->findChildren<VeltoText*>()) {
            // The label is recognised by its limit of two lines. If none has that limit the
            // pointer stays null, and the check after the loop stops the test.
            if (text->maximumLines() == 2)
                translation = text;
        }
        QVERIFY(translation);
        QCOMPARE(translation->lineCount(translation->width()), 2);
        // Less than three line heights leaves some room for spacing but none for a third line.
        QVERIFY(translation->height() < 3 * translation->firstLineHeight());
    }

    // A click on a row's text opens the Text workspace in reading mode with the entry; the chip
    // copies the translation alone and stays on Home.
    void rowsReopenAndCopy()
    {
        history().setEntries(entries(3));
        // Writing mode differs from the mode that reopening must set, and automatic translation is
        // on so that an unwanted run could show up as pending at the end.
        m_workspace->setMode(Mode::write);
        m_workspace->setAutoTranslate(true);
        HomePane& view = pane();
        const TranslationHistoryEntry second = history().entries().at(1);

        // The copy button comes first, while Home is on display: if its click also counted as a
        // click on the row, the pane would have changed.
        QTest::mouseClick(view.recentRows().at(1).copy->button(), Qt::LeftButton);
        QCOMPARE(QGuiApplication::clipboard()->text(), second.translation);
        QCOMPARE(AppState::shared().mainPane(), AppState::MainPane(AppState::MainPane::home));

        QWidget* area = view.recentRows().at(1).textColumn;
        // Its empty space counts too.
        QTest::mouseClick(area, Qt::LeftButton, {}, QPoint(area->width() - 2, area->height() / 2));
        QCOMPARE(m_workspace->mode(), Mode(Mode::read));
        QCOMPARE(m_workspace->source(), second.source);
        QCOMPARE(m_workspace->output(), second.translation);
        QCOMPARE(AppState::shared().mainPane(), AppState::MainPane(AppState::MainPane::editor));
        // Reopening is no edit: nothing is sent by itself.
        QVERIFY(!m_workspace->isAutoTranslatePending());
    }

    // "Clear" empties the list and the file at once; the card goes.
    void clearEmptiesListAndFile()
    {
        history().setEntries(entries(4));
        // The four entries go to disk first, so the file has something for the click to remove.
        QVERIFY(!history().save());
        HomePane& view = pane();
        QTest::mouseClick(view.clearButton(), Qt::LeftButton);
        // Nothing waits or processes events between the click and these checks, so list, card and
        // file must all be updated within the click itself.
        QVERIFY(history().entries().isEmpty());
        QVERIFY(view.recentCard()->isHidden());
        QFile file(history().fileURL());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QJsonDocument stored = QJsonDocument::fromJson(file.readAll());
        // Needed beside the size check: a document that failed to parse also yields an array of
        // size 0.
        QVERIFY(stored.isArray());
        QCOMPARE(stored.array().size(), 0);
        // A second store reads the same file from disk, so the result does not rest on what the
        // shared store holds in memory.
        QCOMPARE(TranslationHistoryStore(history().fileURL()).entries().size(), 0);
    }

    // Cards 1 and 3 follow their preferences; 2 and 4 name the shipped hotkeys; 5 and 6 have no
    // key cap.
    void keycaps()
    {
        HomePane& view = pane();
        const auto& cards = view.scenarios();
        QCOMPARE(cards.size(), 6);
        // The expected text for cards 2 and 4 comes from the factory hotkeys, not from the current
        // settings. It is read before any setting changes and compared again at the end.
        const QString input = AppSettings::factoryHotkey(QStringLiteral("qx.hotkeyInput"))->nativeText();
        const QString region = AppSettings::factoryHotkey(QStringLiteral("qx.hotkeyRegion"))->nativeText();
        QCOMPARE(cards[0].keycap->text(), AppSettings::shared().hotkeyPanel().nativeText());
        QCOMPARE(cards[0].card->accessibleName(), QStringLiteral("Word translation"));
        QCOMPARE(cards[1].keycap->text(), input);
        QCOMPARE(cards[2].keycap->text(), AppSettings::shared().hotkeyInject().nativeText());
        QCOMPARE(cards[3].keycap->text(), region);
        QVERIFY(!cards[4].keycap);
        QVERIFY(!cards[5].keycap);

        // The two hotkeys differ in key and modifiers, so swapped caps on cards 1 and 3 would be
        // noticed.
        const HotkeySpec panel{0, HotkeySpec::commandMask | HotkeySpec::shiftMask};
        const HotkeySpec inject{11, HotkeySpec::controlMask | HotkeySpec::optionMask};
        AppSettings::shared().setHotkeyPanel(panel);
        AppSettings::shared().setHotkeyInject(inject);
        // These settings change too, yet the caps of cards 2 and 4 must keep their text.
        AppSettings::shared().setHotkeyInput(HotkeySpec{2, HotkeySpec::commandMask});
        AppSettings::shared().setHotkeyRegion(HotkeySpec{3, HotkeySpec::commandMask});
        // No events are processed after the setters, so the caps have to follow the settings at
        // once.
        QCOMPARE(cards[0].keycap->text(), panel.nativeText());
        QCOMPARE(cards[2].keycap->text(), inject.nativeText());
        QCOMPARE(cards[1].keycap->text(), input);
        QCOMPARE(cards[3].keycap->text(), region);
    }

    // Targets are listed in card order. The first two cards share the editor pane and differ only
    // in mode: reading for the first, writing for the second.
    void cardsNavigate()
    {
        HomePane& view = pane();
        const QList<AppState::MainPane> targets{AppState::MainPane::editor,    AppState::MainPane::editor,
                                                AppState::MainPane::websites,  AppState::MainPane::screen,
                                                AppState::MainPane::documents, AppState::MainPane::ai};
        for (int i = 0; i < 6; ++i) {
            // Going back to Home each round matters for the second card: its target equals the
            // first one's, so a click without effect would otherwise pass.
            AppState::shared().setMainPane(AppState::MainPane::home);
            view.scenarios()[i].card->click();
            QCOMPARE(AppState::shared().mainPane(), targets[i]);
            if (i < 2)
                QCOMPARE(m_workspace->mode(), Mode(i == 0 ? Mode::read : Mode::write));
        }
        // The loop ends on the AI pane, so arriving at the screen pane can only come from this
        // button.
        view.overlayButton()->click();
        QCOMPARE(AppState::shared().mainPane(), AppState::MainPane(AppState::MainPane::screen));
    }

    // First the controller's own message is checked against the localized text, then the pane is
    // checked to show that same message.
    void overlayStatus()
    {
        HomePane& view = pane();
        QCOMPARE(GlobalOverlayController::shared().statusMessage(),
                 L("Bilingual coverage · Keep clicking and scrolling · Accessibility reading"));
        QCOMPARE(view.overlayStatus()->text(), GlobalOverlayController::shared().statusMessage());
    }

    // The hero keeps its buttons beside the identity while they fit, puts them below it in a
    // narrower pane, and stacks "Start translation" under the others at the narrowest; the footer
    // puts its link under the label.
    void heroArrangements()
    {
        // One pane is taken through three widths: 1600 gives arrangement 0, 940 gives 1 and 400
        // gives 2. Events are processed after each resize so that the layouts choose again before
        // they are asked.
        HomePane& view = pane(1600);
        QCOMPARE(heroIndex(view), 0);
        view.resize(940, 690);
        QApplication::processEvents();
        QCOMPARE(heroIndex(view), 1);
        QCOMPARE(view.footerLayout()->current(), view.footerLayout()->arrangements().first());
        view.resize(400, 690);
        QApplication::processEvents();
        QCOMPARE(heroIndex(view), 2);
        QCOMPARE(view.footerLayout()->current(), view.footerLayout()->arrangements().last());
        const HomePane::HeroArrangement& narrowest = view.heroArrangements().at(2);
        // y grows downwards, so a larger value means lower on the page. Equal values in the next
        // check mean that the other two buttons share a row.
        QVERIFY(narrowest.startTranslation->mapTo(&view, QPoint()).y()
                > narrowest.preferences->mapTo(&view, QPoint()).y());
        QCOMPARE(narrowest.instructions->mapTo(&view, QPoint()).y(), narrowest.preferences->mapTo(&view, QPoint()).y());
        // The grid drops to one column.
        QCOMPARE(AdaptiveCardGrid::columnCount(view.scenarioGrid()->width()), 1);
    }

    void heroActions()
    {
        HomePane& view = pane();
        // Each arrangement has its own button members, so the clicks go to those of the
        // arrangement on display at the default width.
        const HomePane::HeroArrangement& hero = view.heroArrangements().at(heroIndex(view));
        hero.instructions->click();
        QVERIFY(AppState::shared().showOnboarding());
        AppState::shared().setShowOnboarding(false);
        // A tab is chosen beforehand to show that Preferences opens the settings without switching
        // away from it.
        AppState::shared().setSettingsTab(AppState::SettingsTab::hotkeys);
        hero.preferences->click();
        QCOMPARE(AppState::shared().mainPane(), AppState::MainPane(AppState::MainPane::settings));
        QCOMPARE(AppState::shared().settingsTab(), AppState::SettingsTab(AppState::SettingsTab::hotkeys));
        // Starting from writing mode makes the change to reading mode visible.
        m_workspace->setMode(Mode::write);
        hero.startTranslation->click();
        QCOMPARE(m_workspace->mode(), Mode(Mode::read));
        QCOMPARE(AppState::shared().mainPane(), AppState::MainPane(AppState::MainPane::editor));
    }

    // Each row runs renders() once, with its own init() and cleanup(). The column name must match
    // the one fetched there.
    void renders_data()
    {
        QTest::addColumn<Appearance>("appearance");
        QTest::newRow("light") << Appearance::Light;
        QTest::newRow("dark") << Appearance::Dark;
    }
    void renders()
    {
        QFETCH(Appearance, appearance);
        // The suffix goes into each file name, so the dark pictures do not overwrite the light
        // ones.
        const QString suffix = appearance == Appearance::Dark ? QStringLiteral("dark") : QStringLiteral("light");
        history().setEntries(entries(7));
        HomePane& view = pane();
        VeltoTheme::setForcedAppearance(&view, appearance);
        // The pane as the workbench shows it on its Home canvas, then the whole page.
        QApplication::processEvents();
        QVERIFY(view.grab().toImage().save(TestFiles::artifactPath(QStringLiteral("home-940x690-%1.png").arg(suffix))));
        QVERIFY(!render(view, 940, QStringLiteral("home-940-%1.png").arg(suffix)).isNull());
        QVERIFY(!render(view, 480, QStringLiteral("home-narrow-%1.png").arg(suffix)).isNull());
        // The last render leaves the pane laid out for a width of 480, where the hero is already
        // stacked.
        QCOMPARE(heroIndex(view), 2);
    }
};

QTEST_MAIN(TestHomePane)
#include "tst_HomePane.moc"
