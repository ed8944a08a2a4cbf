// The Text pane offscreen over its model (the real router with the test's engine, a scripted
// composer, the test's clock): the tone picker, the enablement rules, Ctrl+Return, the way into
// the settings, the narrow arrangements, edits that arm the automatic start only while the pane
// is on screen, and renders of its states in both appearances.

#include "App/AppState.h"
#include "UI/DesignSystem/CopyActionButton.h"
#include "UI/DesignSystem/FirstFitLayout.h"
#include "UI/DesignSystem/VeltoButton.h"
#include "UI/DesignSystem/VeltoCard.h"
#include "UI/DesignSystem/VeltoSegmentedControl.h"
#include "UI/DesignSystem/VeltoText.h"
#include "UI/DesignSystem/VeltoTheme.h"
#include "UI/Workbench/TextWorkspacePane.h"
#include "Util/Localization.h"

#include "support/ElidedTitles.h"
#include "support/TestFiles.h"

#include "TextWorkspaceFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTest>

using namespace TextWorkspaceTest;
using Mode = TextWorkspaceModel::Mode;
using VeltoTheme::Appearance;

// Checks the Text pane as a view of its model: tests change the model or AppSettings and read the
// widgets, or click and type in the widgets and read the model. Each test gets a fresh environment
// and model from init() and builds its pane with pane(), which holds a reference to that model.
// The pane stays hidden unless a test shows it, and several rules depend on that, above all which
// edits arm the automatic start. Wide and narrow versions of the toolbar and the error card exist
// side by side, so tests look at both or ask which one is in place.
class TestTextWorkspacePane : public QObject {
    Q_OBJECT

    Environment m_env;
    // Declared before m_pane, so the pane, which refers to the model, is also destroyed first when
    // the members are torn down in reverse order.
    std::unique_ptr<TextWorkspaceModel> m_model;
    std::unique_ptr<TextWorkspacePane> m_pane;

    // Builds a pane on the current m_model without showing it. The returned reference lasts until
    // the next call or cleanup(), as each call replaces the pane held in m_pane.
    TextWorkspacePane& pane(int width = 900)
    {
        m_pane = std::make_unique<TextWorkspacePane>(*m_model, AppState::shared(), AppSettings::shared());
        m_pane->resize(width, 800);
        return *m_pane;
    }

    // Keyboard focus needs an active window, so this is for tests that send shortcuts to the
    // editor. A failed wait marks the test as failed but returns only from this helper.
    static void showActive(QWidget& widget)
    {
        widget.show();
        QApplication::setActiveWindow(&widget);
        QVERIFY(QTest::qWaitForWindowActive(&widget));
    }

    static QStringList items(QComboBox* combo)
    {
        QStringList out;
        for (int i = 0; i < combo->count(); ++i)
            out.append(combo->itemText(i));
        return out;
    }

    // Long enough to put the error card under pressure at a width of 560, where the tests expect
    // its column arrangement. A short message might still fit in the wide one.
    static QString longError()
    {
        return QStringLiteral("The endpoint refused the request: the model name is not known to this server, check the "
                              "model and the Base URL");
    }

    // Renders the content widget found under this object name, at a fixed height of 700. The width
    // is passed on as well, so a narrow render also brings in the narrow arrangements.
    static QImage render(TextWorkspacePane& pane, int width, const QString& name)
    {
        return renderPage(pane, QStringLiteral("textWorkspaceContent"), width, 700, name);
    }

private Q_SLOTS:
    void init()
    {
        m_env.install();
        m_model = m_env.model();
        // Starts from values that openSettings() does not expect at its end, the editor pane and
        // the general tab. Its checks can then pass only if the button really changed both.
        AppState::shared().setMainPane(AppState::MainPane::editor);
        AppState::shared().setSettingsTab(AppState::SettingsTab::general);
    }
    void cleanup()
    {
        // The pane goes first because it refers to the model, then the model, and the environment
        // it was built from goes last.
        m_pane.reset();
        m_model.reset();
        m_env.uninstall();
    }

    // Writing offers the tones of its language, "Japanese business" sixth only for "ja"; reading
    // shows no tone picker in either arrangement.
    void tonePicker()
    {
        TextWorkspacePane& view = pane();
        // isHidden() asks about the widget's own flag. isVisible() would be false for every child
        // here, because the pane itself has not been shown.
        for (const TextWorkspacePane::Toolbar* bar : {&view.wideToolbar(), &view.narrowToolbar()})
            QVERIFY(bar->toneGroup->isHidden());

        m_model->setMode(Mode::write);
        // One mode change on the model has to reach the pickers of both toolbars, including the
        // one not in use, or a later resize would bring up an outdated picker.
        for (const TextWorkspacePane::Toolbar* bar : {&view.wideToolbar(), &view.narrowToolbar()}) {
            QVERIFY(!bar->toneGroup->isHidden());
            QCOMPARE(items(bar->tone), (QStringList{L("Natural"), L("Professional"), L("Friendly"), L("Concise"),
                                                    L("Polite"), L("Customer support")}));
        }
        // A stored keigo tone shows as natural outside Japanese.
        m_model->setTone(Tone::japaneseBusiness);
        QCOMPARE(view.toolbar().tone->currentText(), L("Natural"));

        // Changing the language refills the list and brings back the stored tone: six tones become
        // seven, with the new one at index 5, between "Polite" and "Customer support". The picker
        // showed "Natural" before, but the model's tone had not been overwritten.
        AppSettings::shared().setWritingLanguageCode(QStringLiteral("ja"));
        const QStringList tones = items(view.toolbar().tone);
        QCOMPARE(tones.size(), 7);
        QCOMPARE(tones.at(5), L("Japanese business"));
        QCOMPARE(view.toolbar().tone->currentText(), L("Japanese business"));

        // The target picker follows the mode's own preference.
        QCOMPARE(view.toolbar().target->currentData().toString(), QStringLiteral("ja"));
        // QComboBox emits activated() only for a choice made by the user, so the test emits it by
        // hand; setCurrentIndex() would not reach a slot connected to it. findData() looks the
        // entry up by its language code.
        view.toolbar().target->activated(view.toolbar().target->findData(QStringLiteral("ko")));
        QCOMPARE(AppSettings::shared().writingLanguageCode(), QStringLiteral("ko"));
        // The choice was made in writing mode, so only the writing code may change. Going back to
        // reading must show the untouched reading target.
        QCOMPARE(AppSettings::shared().targetLanguageCode(), QStringLiteral("zh-Hans"));
        m_model->setMode(Mode::read);
        QCOMPARE(view.toolbar().target->currentData().toString(), QStringLiteral("zh-Hans"));
    }

    // "Clear" needs either text; the copy and reuse buttons take an output of blanks, the swap
    // does not.
    void enablement()
    {
        TextWorkspacePane& view = pane();
        QVERIFY(!view.clearButton()->isEnabled());
        QVERIFY(!view.mainButton()->isEnabled());
        QVERIFY(!view.copyButton()->isEnabled());

        // A result without a source: there is something to clear but nothing to translate, so the
        // two buttons must differ.
        m_model->load(QString(), QStringLiteral("only a result"));
        QVERIFY(view.clearButton()->isEnabled());
        QVERIFY(!view.mainButton()->isEnabled());
        QTest::mouseClick(view.clearButton(), Qt::LeftButton);
        QCOMPARE(m_model->output(), QString());
        QVERIFY(!view.clearButton()->isEnabled());

        // Both texts are blank but not empty. Copy and reuse ask only whether there is an output,
        // while the swap and the main button need something besides blanks, in line with the
        // model, which refuses such a swap or start.
        m_model->load(QStringLiteral("  \n"), QStringLiteral(" \n "));
        QVERIFY(view.copyButton()->isEnabled());
        QVERIFY(view.reuseButton()->isEnabled());
        QVERIFY(!view.toolbar().swap->isEnabled());
        QVERIFY(!view.mainButton()->isEnabled());

        // While busy: everything that edits is off, "Cancel" shows.
        m_env.engine->held = true;
        // A real source and result turn the swap on first, so that the disabled controls below can
        // be put down to the running request.
        m_model->load(QStringLiteral("Hello"), QStringLiteral("Hallo"));
        QVERIFY(view.toolbar().swap->isEnabled());
        m_model->start();
        // Read straight after start(), without waiting: the pane has to follow the busy state
        // within the call, or a second click could get in before the button is disabled.
        QVERIFY(!view.mainButton()->isEnabled());
        QCOMPARE(view.mainButton()->text(), L("Translation in progress…"));
        QVERIFY(!view.cancelButton()->isHidden());
        QVERIFY(!view.editor()->isEnabled());
        QVERIFY(!view.toolbar().mode->isEnabled());
        QVERIFY(!view.copyButton()->isEnabled());
        QVERIFY(!view.clearButton()->isEnabled());
        // The engine still holds the request, so the pane has to leave the busy state through the
        // cancel itself and not through an answer.
        QTest::mouseClick(view.cancelButton(), Qt::LeftButton);
        QVERIFY(view.cancelButton()->isHidden());
        QCOMPARE(view.statusLabel()->text(), L("Canceled, entry retained."));
        m_env.engine->held = false;
    }

    // The count says words and counts words: not the 43 characters of this 8-word sentence.
    void wordCount()
    {
        TextWorkspacePane& view = pane();
        m_model->setSource(QStringLiteral("The quick brown fox jumps over the dog."));
        QCOMPARE(view.countLabel()->text(), Lf("%1$@ words", 8));
        m_model->setSource(QStringLiteral("café 中文"));
        // An accented letter does not split a word, and Chinese needs no spaces to be counted:
        // "café" as one word and the two characters of "中文" as one each give 3.
        QCOMPARE(view.countLabel()->text(), Lf("%1$@ words", 3));
    }

    // The output card's buttons show whole titles at the workbench's default and minimum widths.
    void outputButtonsWhole_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("width");
        // Five languages at two widths make ten rows. The language is part of the row name, so a
        // failure says which translation is too long.
        for (const char* code : {"en", "zh-Hans", "zh-Hant", "ja", "ko"}) {
            QTest::addRow("%s default", code) << QString::fromLatin1(code) << 920;
            QTest::addRow("%s minimum", code) << QString::fromLatin1(code) << 620;
        }
    }
    void outputButtonsWhole()
    {
        QFETCH(QString, language);
        QFETCH(int, width);
        // The language is in force only while the pane is built and goes back to "en" before the
        // first check that could end the test early. The test thus relies on the titles being
        // picked up during construction.
        Localization::setCurrentLanguage(language);
        TextWorkspacePane& view = pane(width);
        Localization::setCurrentLanguage(QStringLiteral("en"));
        view.show();
        // The row's geometry is meaningful only after the layout has run, which an exposed window
        // ensures.
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        auto* buttons = view.findChild<QWidget*>(QStringLiteral("outputCardButtons"));
        QVERIFY(buttons && buttons->isVisible());
        QStringList cut = ElidedTitles::under(buttons);
        // A title can be whole while its button lies partly outside the row, so positions are
        // checked as well. Only direct children are taken, because geometry() is relative to the
        // parent and can be compared with this rect() only for them.
        for (const VeltoButton* button : buttons->findChildren<VeltoButton*>(Qt::FindDirectChildrenOnly)) {
            if (!buttons->rect().contains(button->geometry()))
                cut << button->text();
        }
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral(" | "))));
        // Saved only after the check has passed; a failing row names the cut titles in its message
        // instead.
        view.grab().save(TestFiles::artifactPath(QStringLiteral("text-pane-%1-%2.png").arg(language).arg(width)));
    }

    // Ctrl+Return starts a request only while the main button could.
    void ctrlReturnFollowsTheMainButton()
    {
        TextWorkspacePane& view = pane();
        showActive(view);
        view.editor()->setFocus();
        // Blanks leave the main button disabled, so the shortcut must do nothing either. Events
        // are processed before the check, in case a start was only queued.
        m_model->setSource(QStringLiteral("   "));
        QTest::keyClick(view.editor(), Qt::Key_Return, Qt::ControlModifier);
        QCoreApplication::processEvents();
        QVERIFY(m_env.engine->calls.isEmpty());
        QVERIFY(!m_model->isBusy());

        m_model->setSource(QStringLiteral("Hello"));
        QTest::keyClick(view.editor(), Qt::Key_Return, Qt::ControlModifier);
        QTRY_COMPARE(m_env.engine->calls.size(), 1);
        // The shortcut must be consumed: if the key also reached the text editor, a line break
        // would be added to the source.
        QCOMPARE(view.editor()->toPlainText(), QStringLiteral("Hello"));
    }

    void openSettings_data()
    {
        QTest::addColumn<int>("engine");
        QTest::addColumn<int>("tab");
        QTest::newRow("custom model: backend") << int(EngineMode::customBYOK) << int(AppState::SettingsTab::backend);
        QTest::newRow("managed cloud: account") << int(EngineMode::managedCloud) << int(AppState::SettingsTab::account);
    }
    // The error card's button opens the settings on the tab of the engine in use.
    void openSettings()
    {
        QFETCH(int, engine);
        QFETCH(int, tab);
        TextWorkspacePane& view = pane();
        QVERIFY(view.errorCard()->isHidden());
        // The failure has to be in place before start(), as it is what brings up the error card.
        m_env.engine->failure = QStringLiteral("refused");
        m_model->setSource(QStringLiteral("Hello"));
        m_model->start();
        QTRY_VERIFY(!m_model->isBusy());
        QVERIFY(!view.errorCard()->isHidden());
        QVERIFY(view.wideError().text->text().contains(QStringLiteral("refused")));

        // The engine mode changes only after the error has appeared. The button must therefore
        // choose the tab when it is clicked and not when the card was filled.
        AppSettings::shared().setEngineMode(EngineMode::Value(engine));
        QTest::mouseClick(view.wideError().openSettings, Qt::LeftButton);
        QCOMPARE(AppState::shared().settingsTab(), AppState::SettingsTab(AppState::SettingsTab::Value(tab)));
        QCOMPARE(AppState::shared().mainPane(), AppState::MainPane(AppState::MainPane::settings));
    }

    // A narrow pane stacks the toolbar into two rows and the error card into a column; writing
    // adds the tone picker to either.
    void narrowArrangements()
    {
        // Wide enough for the one-row toolbar and the wide error card even with the long message;
        // the later resize to 560 must then change both.
        TextWorkspacePane& view = pane(1200);
        view.show();
        m_env.engine->failure = longError();
        m_model->setSource(QStringLiteral("Hello"));
        m_model->start();
        QTRY_VERIFY(!m_model->isBusy());
        // A resize or a changed text is laid out through posted events, so these must run before
        // current() tells which arrangement is in place.
        QApplication::processEvents();
        QCOMPARE(view.toolbarLayout()->current(), view.wideToolbar().arrangement);
        QCOMPARE(view.errorLayout()->current(), view.wideError().arrangement);

        // Measured in reading mode, so that the wider hint after the mode change can only come
        // from the tone picker.
        const int wideToolbar = view.wideToolbar().arrangement->sizeHint().width();
        m_model->setMode(Mode::write);
        QVERIFY(view.wideToolbar().arrangement->sizeHint().width() > wideToolbar);

        view.resize(560, 800);
        QApplication::processEvents();
        QCOMPARE(view.toolbarLayout()->current(), view.narrowToolbar().arrangement);
        QCOMPARE(view.errorLayout()->current(), view.narrowError().arrangement);
        // isVisible() works here, unlike in tonePicker(), because the pane has been shown and this
        // arrangement is now the one on screen.
        QVERIFY(view.narrowToolbar().toneGroup->isVisible());
        // Nothing spills beyond the pane.
        QWidget* content = view.findChild<QWidget*>(QStringLiteral("textWorkspaceContent"));
        QVERIFY2(content->width() <= 560, qPrintable(QString::number(content->width())));
    }

    // Edits made while the pane is on screen arm the automatic start; an entry loaded while it
    // is away does not, nor does the text it finds when it comes on screen.
    void onlyVisibleEditsArm()
    {
        m_model->setAutoTranslate(true);
        TextWorkspacePane& view = pane();
        m_model->setMode(Mode::read);
        // The pane exists but is hidden, so its editor takes over the text while automatic
        // translation is on. That programmatic change must not count as an edit.
        m_model->load(QStringLiteral("Loaded from the history"), QStringLiteral("自历史载入"));
        QVERIFY(!m_model->isAutoTranslatePending());
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QCOMPARE(view.editor()->toPlainText(), QStringLiteral("Loaded from the history"));
        // Coming on screen is checked separately from loading: the pane must not treat the text it
        // already holds as new input. The 2000 ms then rule out a start that was armed without
        // being reported.
        QVERIFY(!m_model->isAutoTranslatePending());
        m_env.clock->advance(2000);
        QVERIFY(m_env.engine->calls.isEmpty());

        // Puts the cursor behind the loaded text, so that the typed character is appended and the
        // expected source is known.
        view.editor()->moveCursor(QTextCursor::End);
        QTest::keyClicks(view.editor(), QStringLiteral("!"));
        QCOMPARE(m_model->source(), QStringLiteral("Loaded from the history!"));
        QVERIFY(m_model->isAutoTranslatePending());
        m_env.clock->advance(750);
        QTRY_COMPARE(m_env.engine->calls.size(), 1);
        // The reuse button is disabled while a request runs, so the result has to be there before
        // the click.
        QTRY_VERIFY(!m_model->isBusy());

        // "Use as original text" edits the source on screen too.
        QTest::mouseClick(view.reuseButton(), Qt::LeftButton);
        QVERIFY(m_model->isAutoTranslatePending());
    }

    // U+2325 is the Option key symbol of Mac keyboards and must not appear in the hint. The panel
    // hint has to follow a changed hotkey in a pane that already exists, while the input hint
    // stays as it was.
    void hints()
    {
        TextWorkspacePane& view = pane();
        QCOMPARE(view.inputHint()->text(), TextWorkspacePane::inputHintText());
        QVERIFY(!view.inputHint()->text().contains(QChar(0x2325)));
        const HotkeySpec changed{0, HotkeySpec::commandMask | HotkeySpec::shiftMask};
        AppSettings::shared().setHotkeyPanel(changed);
        QCOMPARE(view.panelHint()->text(), Lf("Word translation: %1$@", changed.nativeText()));
        QCOMPARE(view.inputHint()->text(), TextWorkspacePane::inputHintText());
    }

    void cardTitleTracking_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<double>("tracking");
        QTest::newRow("en") << "en" << -0.15;
        QTest::newRow("zh-Hans") << "zh-Hans" << 0.0;
        QTest::newRow("zh-Hant") << "zh-Hant" << 0.0;
        QTest::newRow("ja") << "ja" << 0.0;
        QTest::newRow("ko") << "ko" << 0.0;
    }
    // Card titles are tightened, except in Chinese, Japanese and Korean.
    void cardTitleTracking()
    {
        QFETCH(QString, language);
        QFETCH(double, tracking);
        AppSettings::shared().setInterfaceLanguageCode(language);
        TextWorkspacePane& view = pane();
        // The title keeps the exact value, while the font rounds it. For -0.15 the nearest step is
        // -10/64, or -0.15625, which is off by 0.00625 and within the tolerance of 1/64, about
        // 0.0156.
        QCOMPARE(view.sourceTitle()->letterSpacing(), tracking);
        QCOMPARE(view.outputTitle()->letterSpacing(), tracking);
        // The font keeps its spacing in 1/64 of a point.
        QVERIFY(std::abs(view.sourceTitle()->textFont().letterSpacing() - tracking) < 1.0 / 64);
        // Puts the interface language back to English, so that later tests comparing English texts
        // do not depend on the last row.
        AppSettings::shared().setInterfaceLanguageCode(QStringLiteral("en"));
    }

    // One row for each appearance. The suffix goes into the file names, so the dark renders do not
    // overwrite the light ones.
    void renders_data()
    {
        QTest::addColumn<Appearance>("appearance");
        QTest::newRow("light") << Appearance::Light;
        QTest::newRow("dark") << Appearance::Dark;
    }
    void renders()
    {
        QFETCH(Appearance, appearance);
        const QString suffix = appearance == Appearance::Dark ? QStringLiteral("dark") : QStringLiteral("light");
        TextWorkspacePane& view = pane();
        // Set before the pane is shown, so that it is painted in the chosen appearance from the
        // start, whatever the system uses.
        VeltoTheme::setForcedAppearance(&view, appearance);
        view.show();

        m_model->setSource(QStringLiteral("A more open world builds a brighter future."));
        m_model->start();
        QTRY_VERIFY(!m_model->isBusy());
        render(view, 900, QStringLiteral("text-workspace-reading-result-%1.png").arg(suffix));

        m_model->setMode(Mode::write);
        m_model->example();
        *m_env.composer.held = true;
        m_model->start();
        // The composer is held so that the busy state lasts through the render; an answer arriving
        // meanwhile would change the picture.
        QVERIFY(m_model->isBusy());
        render(view, 900, QStringLiteral("text-workspace-writing-busy-%1.png").arg(suffix));
        // Cancelled before the composer is released, so the late answer is dropped and cannot
        // alter the state that the next render shows.
        m_model->cancel();
        *m_env.composer.held = false;

        m_env.engine->failure = longError();
        m_model->setMode(Mode::read);
        m_model->setSource(QStringLiteral("The quarterly report is attached."));
        m_model->start();
        QTRY_VERIFY(!m_model->isBusy());
        // The pane was built 900 wide, so only this render at 560 can have caused the narrow error
        // card checked next.
        const QImage image = render(view, 560, QStringLiteral("text-workspace-narrow-error-%1.png").arg(suffix));
        QCOMPARE(view.errorLayout()->current(), view.narrowError().arrangement);
        QVERIFY(!image.isNull());
    }
};

QTEST_MAIN(TestTextWorkspacePane)
#include "tst_TextWorkspacePane.moc"
