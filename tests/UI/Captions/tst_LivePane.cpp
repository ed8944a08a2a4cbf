// The Live pane offscreen over controllers in each state: what is shown and enabled, the
// same-language suggestion, issues, the record's lines and retry, the responsive groups, the
// minutes card in each state with copy, Markdown export and the hand-off to the AI assistant.
// Renders the pane in both appearances to PNG files in $VELTORA_TEST_ARTIFACTS.

#include "UI/Captions/LivePane.h"
#include "UI/Captions/CaptionTranscript.h"

#include "App/AppState.h"
#include "Platform/Fakes/FakeAudioCapture.h"
#include "Platform/PrivacyAccess.h"
#include "Platform/Services.h"
#include "UI/DesignSystem/CopyActionButton.h"
#include "UI/DesignSystem/FirstFitLayout.h"
#include "UI/DesignSystem/VeltoButton.h"
#include "UI/DesignSystem/VeltoInlineBanner.h"
#include "UI/DesignSystem/VeltoSegmentedControl.h"
#include "UI/DesignSystem/VeltoSwitch.h"
#include "UI/DesignSystem/VeltoText.h"
#include "UI/DesignSystem/VeltoTheme.h"
#include "UI/Selection/SelectionCardParts.h"
#include "UI/Workbench/AIAssistantModel.h"
#include "Util/Localization.h"
#include "Util/UserDefaults.h"

#include "CaptionsViewFixture.h"
#include "support/PreferencesSandbox.h"
#include "support/TestFiles.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

using namespace CaptionsViewFixture;
using Kind = LiveCaptionsIssue::Kind;
using Summary = Controller::SummaryState;
using State = Controller::Line::State;

// Puts a LivePane over a controller whose recognizer, translations and minutes come from the fakes
// in Engines, and reads the result back from the widgets. A test makes a controller, feeds it
// speech with run() and hear(), and lets pending answers arrive with settle(), whose number
// decides how far the work gets. init() installs fresh services before each test and cleanup()
// clears them. The save chooser and the settings availability are static on LivePane and set once
// for the run, so a test that replaces them has to put them back.
Q_DECLARE_METATYPE(Kind)

namespace {

// Every button of the pane's shown widgets with this text.
QList<QAbstractButton*> buttons(const QWidget* root, const QString& text)
{
    // Rebuilt parts choose their arrangement once laid out.
    QApplication::processEvents();
    QList<QAbstractButton*> out;
    for (QAbstractButton* button : root->findChildren<QAbstractButton*>()) {
        // isVisibleTo() leaves out buttons in hidden parts of the pane, which findChildren()
        // returns as well. Without this, an action present in a hidden part would count twice.
        if (button->text() == text && button->isVisibleTo(root->window()))
            out << button;
    }
    return out;
}

QAbstractButton* button(const QWidget* root, const QString& text)
{
    const QList<QAbstractButton*> found = buttons(root, text);
    // Gives null when nothing matches and also when several buttons do, so a test cannot press an
    // arbitrary one of them.
    return found.size() == 1 ? found.first() : nullptr;
}

// The texts of the shown labels, selectable or not.
QStringList texts(const QWidget* root)
{
    QApplication::processEvents();
    QStringList out;
    // The list follows the order of the object tree, and the row checks compare whole lists, so
    // the order in which a row creates its labels matters to them.
    for (const QWidget* widget : root->findChildren<QWidget*>()) {
        if (!widget->isVisibleTo(root->window()))
            continue;
        // Only these two label classes are collected, so the text of a button does not turn up:
        // the failed row in lineRows lists its status but not its retry button.
        if (const auto* text = qobject_cast<const VeltoText*>(widget))
            out << text->text();
        else if (const auto* label = qobject_cast<const CardParts::Text*>(widget))
            out << label->fullText();
    }
    return out;
}

QString minutesNote(const LivePane& pane)
{
    const auto* note = pane.minutesCardContent()->findChild<VeltoText*>(QStringLiteral("liveMinutesNote"));
    // A card without a note gives an empty string. The note is found by its object name, without
    // asking whether it is visible.
    return note ? note->text() : QString();
}

QStringList minutesActions(const LivePane& pane)
{
    QApplication::processEvents();
    QStringList out;
    // Only the arrangement in use is searched, because the header keeps several and the same
    // action can stand in more than one of them.
    const auto* header = pane.minutesCardContent()->findChild<FirstFitLayout*>(QStringLiteral("liveMinutesHeader"));
    for (const QAbstractButton* b : header->current()->findChildren<QAbstractButton*>())
        out << b->text() + (b->isEnabled() ? QString() : QStringLiteral(" (off)"));
    return out;
}

} // namespace

class TestLivePane : public QObject {
    Q_OBJECT

    std::shared_ptr<Engines> m_engines;
    std::shared_ptr<Platform::FakePrivacyAccess> m_privacy;
    // One directory serves the whole run, so a file left by one test is still there for the next.
    // The tests keep apart by using different file names.
    QTemporaryDir m_dir;
    // What the save chooser answers. An empty optional stands for a cancelled dialog, and init()
    // goes back to that before each test.
    std::optional<QString> m_chosenPath;
    // Counts how often the pane asked for a path, which also shows when it did not ask at all.
    int m_chooserCalls = 0;

    std::unique_ptr<LivePane> show(Controller& controller, int width = 980)
    {
        // The pane works on the caller's controller by reference. The tests declare the controller
        // first, so the pane is destroyed before it.
        auto pane = std::make_unique<LivePane>(controller);
        pane->resize(width, 900);
        pane->show();
        // Lets the layout run, so that the responsive groups have chosen their arrangement before
        // the first check.
        QApplication::processEvents();
        return pane;
    }

    // Far enough for the pending translations and the minutes to finish in these tests. Smaller
    // numbers stop on the way on purpose: in minutesStates, 10 brings just one piece of the
    // minutes.
    void settleAll() { settle(*m_engines, 2000); }

    // A controller whose minutes streamed to the end.
    std::unique_ptr<Controller> withMinutes()
    {
        // The null is the preferences store, so nothing the controller changes here is written to
        // the user defaults.
        auto controller = make(m_engines, nullptr);
        hear(*m_engines, *controller, QStringLiteral("We ship on Friday."));
        controller->summarizeTranscript(false);
        settleAll();
        return controller;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // The chooser answers through done before it returns, so the outcome of an export can be
        // checked right after the click. A wrong file name ends the lambda at QCOMPARE, before
        // done is called.
        LivePane::setSaveChooser([this](QWidget*, const QString& name, std::function<void(std::optional<QString>)> done) {
            ++m_chooserCalls;
            QCOMPARE(name, QStringLiteral("Veltora-Meeting-Minutes.md"));
            done(m_chosenPath);
        });
        // Only these two pages count as available, which decides whether an issue gets a settings
        // button. A noMicrophone issue leads to soundInput and has one; languageUnavailable leads
        // to dictation and has none.
        LivePane::setSettingsAvailability([](Permissions::SettingsPane pane) {
            return pane == Permissions::SettingsPane::soundInput || pane == Permissions::SettingsPane::microphone;
        });
    }

    void init()
    {
        PreferencesSandbox::reset();
        Localization::setCurrentLanguage(QStringLiteral("en"));
        // New engines for each test and data row, because tests leave failing sentences, fixed
        // answers and minutes pieces in them.
        m_engines = std::make_shared<Engines>();
        m_privacy = std::make_shared<Platform::FakePrivacyAccess>();
        Platform::Services::install<Platform::PrivacyAccess>(m_privacy);
        Platform::Services::install<Platform::AudioCapture>(std::make_shared<Platform::FakeAudioCapture>());
        auto recognition = std::make_shared<Platform::FakeSpeechRecognition>();
        // The service offers the same recognizer that m_engines holds, so a test that drives
        // m_engines drives the one captions run on.
        recognition->add(m_engines->recognizer);
        Platform::Services::install<Platform::SpeechRecognition>(recognition);
        // AppState is shared by the whole process, and the minutes and hand-off tests leave it on
        // the settings or assistant pane.
        AppState::shared().setMainPane(AppState::MainPane::live);
        m_chosenPath.reset();
        m_chooserCalls = 0;
    }

    // The panes and controllers are locals of the test functions and are already destroyed here,
    // so none of them outlives the services.
    void cleanup() { Platform::Services::clear(); }

    // ---- Status card

    void idleStartingRunningAndIssue()
    {
        const auto controller = make(m_engines, nullptr);
        const auto pane = show(*controller);
        // Checks one state of the status card. The audio source and the spoken language follow
        // pickersOn, because they are locked while captions start or run. A failed QCOMPARE leaves
        // only the lambda: the test counts as failed, but its later steps still run.
        const auto check = [&](const QString& title, const QString& symbol, const QString& action, bool spinner,
                               bool pickersOn) {
            QCOMPARE(pane->statusTitle()->text(), title);
            QCOMPARE(pane->statusSymbol(), symbol);
            QCOMPARE(pane->actionButton()->text(), action);
            QCOMPARE(pane->spinner()->isVisible(), spinner);
            QCOMPARE(pane->audioPicker()->isEnabled(), pickersOn);
            QCOMPARE(pane->sourceLocalePicker()->isEnabled(), pickersOn);
            // The remaining controls stay enabled in each state checked, captions running or not.
            QVERIFY(pane->targetPicker()->isEnabled());
            QVERIFY(pane->fontSizeControl()->isEnabled());
            QVERIFY(pane->dragToggle()->isEnabled());
            QVERIFY(pane->resetButton()->isEnabled());
            QVERIFY(pane->autoSummaryToggle()->isEnabled());
        };
        check(QStringLiteral("Get ready and start listening"), QStringLiteral("waveform"),
              QStringLiteral("Turn on real-time subtitles"), false, true);
        QVERIFY(!pane->issueBox()->isVisible());

        controller->start();
        QVERIFY(controller->isStarting());
        check(QStringLiteral("Preparing for speech recognition..."), QStringLiteral("waveform"),
              QStringLiteral("Cancel startup"), true, false);
        // Pressing it while starting stops instead of starting again.
        QTest::mouseClick(pane->actionButton(), Qt::LeftButton);
        QVERIFY(!controller->isStarting());
        QVERIFY(!controller->isRunning());
        // Events still queued from the cancelled start must not bring the controller back to
        // starting or running.
        QApplication::processEvents();
        QVERIFY(!controller->isStarting() && !controller->isRunning());

        run(*m_engines, *controller);
        check(QStringLiteral("Listening to microphone"), QStringLiteral("waveform"), QStringLiteral("Stop subtitles"),
              false, false);
        // The caption language still changes while running, and the latest line is translated again.
        hear(*m_engines, *controller, QStringLiteral("Good morning."));
        QComboBox* target = pane->targetPicker();
        // Looked up by language code, so the test does not depend on where Japanese stands in the
        // list. A missing entry gives -1.
        const int japanese = target->findData(QStringLiteral("ja"));
        QVERIFY(japanese >= 0);
        target->setCurrentIndex(japanese);
        // QComboBox emits activated() only for a choice made by the user, not for
        // setCurrentIndex(), so the test sends it itself.
        Q_EMIT target->activated(japanese);
        QCOMPARE(controller->targetLanguageCode(), QStringLiteral("ja"));
        settleAll();
        QCOMPARE(controller->lines().last().targetLanguage.code, QStringLiteral("ja"));
        QTest::mouseClick(pane->actionButton(), Qt::LeftButton);
        QVERIFY(!controller->isRunning());

        // Set while captions are stopped: the issue's title replaces the usual status, the action
        // becomes a retry, and the pickers are free again so that the user can change the source
        // first.
        controller->setIssue(LiveCaptionsIssue{Kind::noSpeech, std::nullopt});
        check(controller->issue()->title(), QStringLiteral("exclamationmark.circle"), QStringLiteral("Try again"), false,
              true);
        QVERIFY(pane->issueBox()->isVisible());
    }

    void controlsWriteTheController()
    {
        UserDefaults& preferences = UserDefaults::standard();
        // The other tests pass null here. This one needs the store in order to read the written
        // draggable key back from it.
        const auto controller = make(m_engines, &preferences);
        const auto pane = show(*controller);
        QComboBox* audio = pane->audioPicker();
        QCOMPARE(audio->count(), 3);
        // Index 2 is the last of the three sources and stands for both; the order of the entries
        // is part of what is checked.
        audio->setCurrentIndex(2);
        Q_EMIT audio->activated(2);
        QCOMPARE(controller->audioSource(), Controller::AudioSource(Controller::AudioSource::both));
        QComboBox* locale = pane->sourceLocalePicker();
        QStringList locales;
        for (int i = 0; i < locale->count(); ++i)
            locales << locale->itemData(i).toString();
        QCOMPARE(locales, (QStringList{"en-US", "zh-CN", "ja-JP", "ko-KR", "fr-FR"}));
        QCOMPARE(pane->targetPicker()->count(), TargetLanguage::catalog().size());
        pane->fontSizeControl()->setSelection(QStringLiteral("large"));
        // As with the combo boxes, the selection is set first and the signal for it is then sent
        // by hand.
        Q_EMIT pane->fontSizeControl()->selectionChanged(QStringLiteral("large"));
        QCOMPARE(controller->captionFontSize(), Controller::CaptionFontSize(Controller::CaptionFontSize::large));
        // click() goes through the switch's own handling, so here no signal has to be sent by
        // hand.
        pane->dragToggle()->click();
        QVERIFY(controller->captionDraggable());
        QCOMPARE(preferences.boolValue(Controller::draggableKey), true);
        QVERIFY(!pane->autoSummaryToggle()->isChecked());
        pane->autoSummaryToggle()->click();
        QVERIFY(controller->autoSummarizeOnStop());
        // The controller's own changes come back into the controls.
        controller->setCaptionDraggable(false);
        QVERIFY(!pane->dragToggle()->isChecked());
        controller->setAudioSource(Controller::AudioSource::systemAudio);
        QCOMPARE(pane->audioPicker()->currentData().toString(), QStringLiteral("systemAudio"));
    }

    // "named" fills the %1 of the message, "offer" is the text of the button, and "written" is the
    // code the controller holds after the click. English speech is offered Chinese, and Chinese
    // speech English.
    void sameLanguageSuggestion_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("named");
        QTest::addColumn<QString>("offer");
        QTest::addColumn<QString>("written");
        QTest::newRow("English") << "en-US" << "en" << "English" << "Translated to Chinese (Simplified)" << "zh-Hans";
        QTest::newRow("Mandarin") << "zh-CN" << "zh-Hans" << "Chinese (Simplified)" << "Translated to English" << "en";
        // The unknown code is treated as Chinese (Simplified). With a zh-CN voice both sides are
        // then the same language, so the box appears and offers English.
        QTest::newRow("unknown caption language")
            << "zh-CN" << "tlh" << "Chinese (Simplified)" << "Translated to English" << "en";
    }
    void sameLanguageSuggestion()
    {
        QFETCH(QString, locale);
        QFETCH(QString, target);
        QFETCH(QString, named);
        QFETCH(QString, offer);
        QFETCH(QString, written);
        const auto controller = make(m_engines, nullptr);
        // Both languages are set before the pane exists, so the box has to come from the state the
        // pane finds, not from a change it is told about.
        controller->setSourceLocale(locale);
        controller->setTargetLanguageCode(target);
        const auto pane = show(*controller);
        QVERIFY(pane->sameLanguageBox()->isVisible());
        QCOMPARE(pane->sameLanguageMessage(),
                 QStringLiteral("The voice and subtitles are both %1, and the original subtitles are currently "
                                "displayed. Select another subtitle language to translate.")
                     .arg(named));
        QCOMPARE(pane->suggestedButton()->text(), offer);
        QTest::mouseClick(pane->suggestedButton(), Qt::LeftButton);
        QCOMPARE(controller->targetLanguageCode(), written);
        // The click changes only the caption language; the box goes because voice and captions now
        // differ.
        QVERIFY(!pane->sameLanguageBox()->isVisible());
    }

    void issueBox_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<std::optional<QString>>("details");
        QTest::addColumn<bool>("settingsButton");
        // The last column follows from two things: the page of the kind, and whether
        // initTestCase() declared that page available. Restricted and interrupted have no page at
        // all.
        QTest::newRow("no microphone, details") << Kind::noMicrophone << std::optional<QString>("pa: no source") << true;
        QTest::newRow("no speech") << Kind::noSpeech << std::optional<QString>() << true;
        QTest::newRow("restricted") << Kind::restricted << std::optional<QString>() << false;
        QTest::newRow("interrupted, details") << Kind::interrupted << std::optional<QString>("decoder ended") << false;
        // Nothing on this desktop grants dictation or speech recognition.
        QTest::newRow("language unavailable") << Kind::languageUnavailable << std::optional<QString>() << false;
    }
    void issueBox()
    {
        QFETCH(Kind, kind);
        QFETCH(std::optional<QString>, details);
        QFETCH(bool, settingsButton);
        const auto controller = make(m_engines, nullptr);
        const auto pane = show(*controller);
        const LiveCaptionsIssue issue{kind, details};
        controller->setIssue(issue);
        QApplication::processEvents();
        QVERIFY(pane->issueBox()->isVisible());
        QVERIFY(texts(pane->issueBox()).contains(issue.message()));
        // Both accessors give null when the box has no such button, so comparing with null tests
        // its presence.
        QCOMPARE(pane->issueSettingsButton() != nullptr, settingsButton);
        if (settingsButton)
            QCOMPARE(pane->issueSettingsButton()->text(), issue.settingsLabel());
        QCOMPARE(pane->errorDetailsButton() != nullptr, details.has_value());
        if (details) {
            // The details stay out of sight until their button is pressed. texts() skips hidden
            // labels, so the same call can check before and after.
            QVERIFY(!texts(pane->issueBox()).contains(*details));
            QTest::mouseClick(pane->errorDetailsButton(), Qt::LeftButton);
            QVERIFY(texts(pane->issueBox()).contains(*details));
        }
        controller->setIssue(std::nullopt);
        QVERIFY(!pane->issueBox()->isVisible());
    }

    // Without a stand-in, the button runs the desktop's sound settings found on the PATH.
    void soundSettingsOpenFromTheIssueBox()
    {
        // Kept so that the search path can be put back at the end, since the environment belongs
        // to the whole process.
        const QByteArray path = qgetenv("PATH");
        const QString marker = m_dir.filePath(QStringLiteral("opened"));
        const QString tool = m_dir.filePath(QStringLiteral("pavucontrol"));
        QFile script(tool);
        QVERIFY(script.open(QIODevice::WriteOnly));
        // The script writes its arguments to the marker file, so the marker proves that the button
        // started the program. The shell is named by its full path and is found although PATH will
        // hold only the test directory.
        script.write(QStringLiteral("#!/bin/sh\necho \"$@\" > '%1'\n").arg(marker).toUtf8());
        script.close();
        // Without the execute permission the script could not be started as a program.
        QVERIFY(script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
        // With the test directory as the only entry, the result does not depend on which sound
        // tools the machine has installed.
        qputenv("PATH", m_dir.path().toUtf8());
        // Replaces the fake from init(), because this test is about what the Linux implementation
        // finds and starts.
        Platform::Services::install<Platform::PrivacyAccess>(std::make_shared<Platform::LinuxPrivacyAccess>());
        LivePane::setSettingsAvailability({});
        const auto controller = make(m_engines, nullptr);
        const auto pane = show(*controller);
        controller->setIssue(LiveCaptionsIssue{Kind::languageUnavailable, std::nullopt});
        QVERIFY(!pane->issueSettingsButton());
        controller->setIssue(LiveCaptionsIssue{Kind::noMicrophone, std::nullopt});
        QVERIFY(pane->issueSettingsButton());
        QTest::mouseClick(pane->issueSettingsButton(), Qt::LeftButton);
        // The tool runs as a process of its own, so the marker appears some time after the click
        // and has to be polled for.
        QTRY_VERIFY(QFile::exists(marker));
        // A noSpeech issue leads to the same sound page as noMicrophone, so the missing program is
        // the only reason for the button to go. It also shows that availability is asked again for
        // a new issue.
        QFile::remove(tool);
        controller->setIssue(LiveCaptionsIssue{Kind::noSpeech, std::nullopt});
        // Nothing installed: no button that would do nothing.
        QVERIFY(!pane->issueSettingsButton());
        qputenv("PATH", path);
        // The same answer as in initTestCase(), which runs only once; the later tests count on it.
        LivePane::setSettingsAvailability([](Permissions::SettingsPane pane) {
            return pane == Permissions::SettingsPane::soundInput || pane == Permissions::SettingsPane::microphone;
        });
    }

    // ---- Record

    void lineRows()
    {
        // An answer equal to its source: the line still ends as translated, but its row must not
        // show the same sentence twice.
        m_engines->answers.insert(QStringLiteral("This stays the same."), QStringLiteral("This stays the same."));
        m_engines->failing.insert(QStringLiteral("This one is broken."));
        const auto controller = make(m_engines, nullptr);
        const auto pane = show(*controller);
        QVERIFY(pane->recordEmptyText()->isVisible());
        QVERIFY(!pane->minutesCard()->isVisible());
        QVERIFY(!pane->clearButton()->isEnabled());
        QVERIFY(!pane->copyRecordButton()->isEnabled());

        run(*m_engines, *controller);
        // One of each outcome in a single transcript: a plain translation, a sentence translated
        // to itself, and a failing one.
        hear(*m_engines, *controller, QStringLiteral("Hello there everyone. This stays the same. This one is broken."), false);
        settle(*m_engines, 8);
        QCOMPARE(controller->lines().size(), 3);
        QVERIFY(!pane->recordEmptyText()->isVisible());
        QVERIFY(pane->minutesCard()->isVisible());
        QCOMPARE(pane->lineRows().size(), 3);
        // Both helpers fetch the row by its index on each call, so they see the row as it is now,
        // even after its parts were rebuilt.
        const auto rowTexts = [&](int i) { return texts(pane->lineRows().at(i)); };
        const auto retryIn = [&](int i) { return pane->lineRows().at(i)->findChild<QAbstractButton*>(QStringLiteral("liveRetryButton")); };

        settleAll();
        QCOMPARE(controller->lines().at(0).state, State::translated);
        // The fake engine answers a sentence with itself in angle brackets unless the test gave
        // another answer or made it fail. That makes a translation easy to tell from its source.
        QCOMPARE(rowTexts(0), (QStringList{"English → Chinese (Simplified)", "Hello there everyone.", "<Hello there everyone.>"}));
        // Translated to itself: the source once, no status.
        QCOMPARE(rowTexts(1), (QStringList{"English → Chinese (Simplified)", "This stays the same."}));
        QCOMPARE(controller->lines().at(2).state, State::failed);
        QCOMPARE(rowTexts(2), (QStringList{"English → Chinese (Simplified)", "This one is broken.", "Translation not yet completed"}));
        QVERIFY(retryIn(2));
        QVERIFY(!retryIn(0) && !retryIn(1));

        // Running: clear is off, copy on, summarizing off.
        QVERIFY(!pane->clearButton()->isEnabled());
        QVERIFY(pane->copyRecordButton()->isEnabled());
        QCOMPARE(minutesActions(*pane), QStringList{"To summarize this subtitle (off)"});

        // The retry asks at once: no pause passes before the answer.
        m_engines->failing.clear();
        QTest::mouseClick(retryIn(2), Qt::LeftButton);
        settle(*m_engines, 0);
        QCOMPARE(controller->lines().at(2).state, State::translated);
        QCOMPARE(rowTexts(2).last(), QStringLiteral("<This one is broken.>"));

        // A failure stop pauses the unfinished line: status and retry.
        const auto paused = make(m_engines, nullptr);
        run(*m_engines, *paused);
        // Without an end mark the sentence stays open, so the row shows that it is still being
        // recognized and offers no retry.
        hear(*m_engines, *paused, QStringLiteral("half a sentence"), false);
        const auto pausedPane = show(*paused);
        QCOMPARE(texts(pausedPane->lineRows().at(0)).last(), QStringLiteral("Recognizing, translate the entire sentence after a pause..."));
        QVERIFY(!pausedPane->lineRows().at(0)->findChild<QAbstractButton*>(QStringLiteral("liveRetryButton")));
        paused->stop(false);
        QCOMPARE(texts(pausedPane->lineRows().at(0)).last(), QStringLiteral("The original text has been retained"));
        QVERIFY(pausedPane->lineRows().at(0)->findChild<QAbstractButton*>(QStringLiteral("liveRetryButton")));

        // Same language: the original-subtitles form, no status, no retry.
        const auto same = make(m_engines, nullptr, QStringLiteral("en"));
        hear(*m_engines, *same, QStringLiteral("Hello there."));
        QCOMPARE(same->lines().first().state, State::sourceOnly);
        const auto samePane = show(*same);
        QCOMPARE(texts(samePane->lineRows().at(0)), (QStringList{"English · Original subtitles", "Hello there."}));
    }

    // Rows follow their line: a partial result changes the text of its own row and leaves every
    // other row, and the minutes card, as they were; the oldest line leaving a full record takes
    // its row with it and the order stays the record's.
    void rowsKeepTheirLine()
    {
        const auto controller = make(m_engines, nullptr);
        run(*m_engines, *controller);
        // Gives three lines: two finished sentences and an open third one whose text can still
        // grow.
        hear(*m_engines, *controller, QStringLiteral("First one. Second one. A third is under"), false);
        const auto pane = show(*controller);
        const QList<QWidget*> before = pane->lineRows();
        QCOMPARE(before.size(), 3);
        QWidget* minutes = pane->minutesCardContent();
        // A QPointer turns null when its widget is deleted, so the check further down shows
        // whether a label in an untouched row was rebuilt.
        QPointer<QWidget> firstText = before.at(0)->findChildren<CardParts::Text*>().value(1);

        // A partial result repeats the whole transcript so far. Only the end differs here, so only
        // the third row has something to change.
        controller->receiveTranscript(QStringLiteral("First one. Second one. A third is under way"));
        QApplication::processEvents();
        // Compares pointers: the rows have to be the same widgets, not new ones with equal texts.
        QCOMPARE(pane->lineRows(), before);
        QCOMPARE(texts(before.at(2)).value(1), QStringLiteral("A third is under way"));
        QVERIFY(firstText);
        QCOMPARE(pane->minutesCardContent(), minutes);

        // A translation changes the row's shape: the same row shows source, translation and no status.
        settleAll();
        QCOMPARE(pane->lineRows(), before);
        QCOMPARE(texts(before.at(0)), (QStringList{"English → Chinese (Simplified)", "First one.", "<First one.>"}));

        QStringList many;
        // Two sentences more than the record holds, so the earliest lines have to drop out, among
        // them the one whose row is before.at(0).
        for (int i = 1; i <= CaptionTranscript::maximumUtterances + 2; ++i)
            many << QStringLiteral("Sentence %1.").arg(i);
        hear(*m_engines, *controller, many.join(QLatin1Char(' ')), false);
        const QList<Controller::Line> lines = controller->lines();
        // The record itself gives the expected count and the expected first and last line, so the
        // test needs no arithmetic on how many were dropped.
        QCOMPARE(pane->lineRows().size(), lines.size());
        QCOMPARE(texts(pane->lineRows().first()).value(1), lines.first().source);
        QCOMPARE(texts(pane->lineRows().last()).value(1), lines.last().source);
        QVERIFY(!pane->lineRows().contains(before.at(0)));
        // A row released with deleteLater() stays a child of the pane until its delete event is
        // handled, and processEvents() does not do that at this loop level. Sending the event here
        // leaves only the living rows to count.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(pane->findChildren<QWidget*>(QStringLiteral("liveLineRow")).size(), lines.size());
    }

    void recordCopyAndClear()
    {
        m_engines->failing.insert(QStringLiteral("Second one."));
        const auto controller = make(m_engines, nullptr);
        hear(*m_engines, *controller, QStringLiteral("First one. Second one."));
        const auto pane = show(*controller);
        // Each line gives its source and then its translation, with an empty line between entries.
        // The second sentence failed, so its source stands alone.
        QCOMPARE(pane->recordText(), QStringLiteral("First one.\n<First one.>\n\nSecond one."));
        pane->copyRecordButton()->performCopy();
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("First one.\n<First one.>\n\nSecond one."));
        QVERIFY(pane->clearButton()->isEnabled());
        QTest::mouseClick(pane->clearButton(), Qt::LeftButton);
        QVERIFY(controller->lines().isEmpty());
        QVERIFY(pane->recordEmptyText()->isVisible());
        QVERIFY(pane->lineRows().isEmpty());
        // Clearing leaves neither lines nor minutes, so the card has nothing to offer and goes as
        // well.
        QVERIFY(!pane->minutesCard()->isVisible());
    }

    void narrowWidthsStackEveryGroup()
    {
        const auto controller = make(m_engines, nullptr);
        controller->setSourceLocale(QStringLiteral("en-US"));
        // Voice and captions in the same language bring up the suggestion box, so its group is
        // laid out too. Its long message is the reason for the width of 1500 below.
        controller->setTargetLanguageCode(QStringLiteral("en"));
        hear(*m_engines, *controller, QStringLiteral("Hello there."));
        // The same-language message is one line of text at its ideal width.
        const auto pane = show(*controller, 1500);
        const QList<FirstFitLayout*> groups = pane->responsiveGroups();
        QCOMPARE(groups.size(), 4);
        // The arrangements run from the widest to the stacked one, so at full width each group has
        // to use its first.
        for (FirstFitLayout* group : groups)
            QVERIFY2(group->current() == group->arrangements().first(), qPrintable(QString::number(groups.indexOf(group))));
        pane->resize(380, 900);
        QApplication::processEvents();
        // The page is no narrower than its stacked rows; the record header stacks only below that.
        for (FirstFitLayout* group : groups.mid(0, 3))
            QVERIFY2(group->current() == group->arrangements().last(), qPrintable(QString::number(groups.indexOf(group))));
        // arrangementFor() tells what would be chosen at a width without resizing, which reaches
        // 300 although the page does not get that narrow.
        QCOMPARE(groups.last()->arrangementFor(300), groups.last()->arrangements().last());
        const auto* header = pane->minutesCardContent()->findChild<FirstFitLayout*>(QStringLiteral("liveMinutesHeader"));
        // At a pane width of 380 the minutes header still fits its first arrangement, and it
        // changes only at a smaller width.
        QCOMPARE(header->current(), header->arrangements().first());
        QCOMPARE(header->arrangementFor(300), header->arrangements().last());
        // The controls reached are those shown.
        QVERIFY(pane->audioPicker()->isVisible());
        QVERIFY(pane->dragToggle()->isVisible());
    }

    // ---- Minutes

    void minutesStates()
    {
        // One controller goes through the summary states in turn, so each step starts from what
        // the one before left behind. A step moved or removed changes what the following ones
        // find.
        const auto controller = make(m_engines, nullptr);
        const auto pane = show(*controller);
        // No lines and nothing summarised: no card.
        QVERIFY(!pane->minutesCard()->isVisible());

        // The last words have no end mark, so a translation is still outstanding when the summary
        // is asked for.
        hear(*m_engines, *controller, QStringLiteral("We ship on Friday. and the rest"), false);
        QVERIFY(pane->minutesCard()->isVisible());
        QCOMPARE(minutesNote(*pane), QStringLiteral("Click \"Summary this subtitle\", or turn on the switch above to "
                                                    "automatically extract key points after stopping subtitles."));
        QCOMPARE(minutesActions(*pane), QStringList{"To summarize this subtitle"});

        // With true the summary waits for the outstanding translation. After the cancel and a long
        // settle the translations are done, and the next call goes straight to summarizing.
        controller->summarizeTranscript(true);
        QCOMPARE(controller->summaryState(), Summary::waitingForTranslations);
        QCOMPARE(minutesNote(*pane), QStringLiteral("Waiting for the last few sentences to be translated, and then "
                                                    "the summary will be automatically generated..."));
        QCOMPARE(minutesActions(*pane), QStringList{"Cancel"});
        controller->cancelSummary();
        settle(*m_engines, 2000);

        controller->summarizeTranscript(false);
        QCOMPARE(controller->summaryState(), Summary::summarizing);
        QCOMPARE(minutesNote(*pane), QStringLiteral("Summarizing the main points of this subtitle..."));
        // Each step of 10 brings one piece: first the heading, then the line about Friday.
        settle(*m_engines, 10);
        QCOMPARE(controller->summaryText(), QStringLiteral("## Decisions"));
        auto* text = pane->minutesCardContent()->findChild<CardParts::Text*>(QStringLiteral("liveMinutesText"));
        QVERIFY(text);
        QCOMPARE(text->fullText(), QStringLiteral("## Decisions"));
        QCOMPARE(minutesActions(*pane), QStringList{"Cancel"});
        settle(*m_engines, 10);
        // Reads the same label again, so the text has to grow in place. A card rebuilt for each
        // piece would leave this pointer dangling.
        QCOMPARE(text->fullText(), QStringLiteral("## Decisions\n- ship on Friday"));

        // Cancelled after a part arrived: ready with that part.
        QTest::mouseClick(button(pane->minutesCardContent(), QStringLiteral("Cancel")), Qt::LeftButton);
        QCOMPARE(controller->summaryState(), Summary::ready);
        QCOMPARE(minutesActions(*pane), (QStringList{"Copy summary", "Export Markdown",
                                                     "Continue to ask questions in the AI assistant", "Re-summarize"}));
        // Looked up again because the change to ready can replace the content of the card, and the
        // earlier pointer with it.
        text = pane->minutesCardContent()->findChild<CardParts::Text*>(QStringLiteral("liveMinutesText"));
        QCOMPARE(text->fullText(), QStringLiteral("## Decisions\n- ship on Friday"));
        pane->minutesCardContent()->findChild<CopyActionButton*>(QStringLiteral("liveCopySummary"))->performCopy();
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("## Decisions\n- ship on Friday"));

        // Re-summarize is off while captions run.
        run(*m_engines, *controller);
        QCOMPARE(minutesActions(*pane).last(), QStringLiteral("Re-summarize (off)"));
        controller->stop(false);

        // A failure: its message, "Try again" and the way to the engine settings.
        m_engines->minutesFailure = TranslateError::http(401, QStringLiteral("bad key"));
        QTest::mouseClick(button(pane->minutesCardContent(), QStringLiteral("Re-summarize")), Qt::LeftButton);
        settleAll();
        QCOMPARE(controller->summaryState(), Summary::failed);
        const auto* error = pane->minutesCardContent()->findChild<CardParts::Text*>(QStringLiteral("liveMinutesError"));
        QVERIFY(error);
        QCOMPARE(error->fullText(), *controller->summaryError());
        QCOMPARE(minutesActions(*pane).first(), QStringLiteral("To summarize this subtitle"));
        QTest::mouseClick(button(pane->minutesCardContent(), QStringLiteral("Open backend settings")), Qt::LeftButton);
        // The way to the engine settings takes two changes: the tab inside the settings, and the
        // main pane that shows them.
        QCOMPARE(AppState::shared().settingsTab(), AppState::SettingsTab(AppState::SettingsTab::backend));
        QCOMPARE(AppState::shared().mainPane(), AppState::MainPane(AppState::MainPane::settings));
        // Without this, "Try again" would run into the same failure instead of staying in
        // summarizing.
        m_engines->minutesFailure.reset();
        QTest::mouseClick(button(pane->minutesCardContent(), QStringLiteral("Try again")), Qt::LeftButton);
        QCOMPARE(controller->summaryState(), Summary::summarizing);
        // Cancelled before any text: idle again.
        controller->cancelSummary();
        QCOMPARE(controller->summaryState(), Summary::idle);
        QVERIFY(minutesNote(*pane).startsWith(QStringLiteral("Click")));
    }

    void exportWritesTheFile()
    {
        // A single piece of text keeps the expected file short enough to compare byte for byte.
        m_engines->minutesPieces = {QStringLiteral("Decided")};
        const auto controller = withMinutes();
        const auto pane = show(*controller);
        QCOMPARE(controller->summaryState(), Summary::ready);
        const QString path = m_dir.filePath(QStringLiteral("minutes.md"));

        // Cancelled: nothing written, nothing shown.
        QTest::mouseClick(button(pane->minutesCardContent(), QStringLiteral("Export Markdown")), Qt::LeftButton);
        QCOMPARE(m_chooserCalls, 1);
        QVERIFY(!QFile::exists(path));
        QVERIFY(!pane->exportError());

        // Into a folder that does not exist: the banner, the minutes untouched.
        m_chosenPath = m_dir.filePath(QStringLiteral("gone/minutes.md"));
        // Calls the export directly, on the same path as the button pressed before, including the
        // question for a file name.
        pane->exportMinutes();
        QVERIFY(pane->exportError());
        const auto* banner = pane->minutesCardContent()->findChild<VeltoInlineBanner*>(QStringLiteral("liveExportError"));
        QVERIFY(banner);
        QCOMPARE(banner->message(), *pane->exportError());
        QCOMPARE(controller->summaryState(), Summary::ready);

        // The next export that works removes it.
        m_chosenPath = path;
        pane->exportMinutes();
        QVERIFY(!pane->exportError());
        QVERIFY(!pane->minutesCardContent()->findChild<VeltoInlineBanner*>());
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The file holds a title, an empty line, the minutes and a closing line break.
        QCOMPARE(file.readAll(), QByteArray("# Meeting minutes\n\nDecided\n"));

        // Only ready minutes are exported.
        controller->clearHistory();
        pane->exportMinutes();
        // The three calls are the cancelled, the failed and the successful export. After clearing,
        // the pane returns before it asks for a path.
        QCOMPARE(m_chooserCalls, 3);
    }

    void handOffToTheAssistant()
    {
        // Minutes of white space only, kept by a cancel after they arrived.
        m_engines->minutesPieces = {QStringLiteral("   "), QStringLiteral("never")};
        const auto controller = make(m_engines, nullptr);
        hear(*m_engines, *controller, QStringLiteral("We ship on Friday."));
        controller->summarizeTranscript(false);
        // Lets only the first piece arrive, so the cancel keeps the three spaces and "never" does
        // not get into the text.
        settle(*m_engines, 10);
        controller->cancelSummary();
        // The state is ready because some text arrived, even though it is blank. The hand-off
        // therefore has to deal with minutes that have nothing to say.
        QCOMPARE(controller->summaryState(), Summary::ready);
        QCOMPARE(controller->summaryText(), QStringLiteral("   "));
        const auto pane = show(*controller);
        // An older conversation is loaded first, so an empty message list afterwards shows that it
        // was replaced and not merely never filled.
        AIAssistantModel::shared().loadConversationContext(QStringLiteral("old"), QStringLiteral("old answer"));
        QTest::mouseClick(button(pane->minutesCardContent(), QStringLiteral("Continue to ask questions in the AI assistant")),
                          Qt::LeftButton);
        // The assistant gets the text the summary was made from as its subject. Blank minutes add
        // no message to it.
        QCOMPARE(AIAssistantModel::shared().subject(), controller->summaryInputText());
        QVERIFY(AIAssistantModel::shared().subject().contains(QStringLiteral("We ship on Friday.")));
        QVERIFY(AIAssistantModel::shared().messages().isEmpty());
        QCOMPARE(AppState::shared().mainPane(), AppState::MainPane(AppState::MainPane::ai));

        m_engines->minutesPieces = {QStringLiteral("## Decided")};
        controller->summarizeTranscript(false);
        settleAll();
        pane->handOffToAssistant();
        // Minutes with content come over as one message. A count of 1 also shows that nothing was
        // appended to an earlier conversation.
        QCOMPARE(AIAssistantModel::shared().messages().size(), 1);
        QCOMPARE(AIAssistantModel::shared().messages().first().text, QStringLiteral("## Decided"));
    }

    // ---- Renders

    void renders_data()
    {
        QTest::addColumn<VeltoTheme::Appearance>("appearance");
        QTest::newRow("light") << VeltoTheme::Appearance::Light;
        QTest::newRow("dark") << VeltoTheme::Appearance::Dark;
    }
    void renders()
    {
        QFETCH(VeltoTheme::Appearance, appearance);
        const QString suffix = appearance == VeltoTheme::Appearance::Dark ? QStringLiteral("dark") : QStringLiteral("light");
        // Renders one state to a file such as live-pane-idle-dark.png. The appearance is forced on
        // the pane before the layout is measured and the image taken.
        const auto save = [&](LivePane& pane, const QString& name, int width = 900) {
            VeltoTheme::setForcedAppearance(&pane, appearance);
            // The first resize fixes the width of the page. Texts wrap, so the height the page
            // needs can be asked for only once that width is known.
            pane.resize(width, 600);
            QApplication::processEvents();
            // As tall as the whole page, so that nothing is scrolled away.
            pane.resize(width, pane.page()->layout()->totalHeightForWidth(pane.page()->width()) + 4);
            QApplication::processEvents();
            // Grabs the page and not the pane, so the image holds the content without the scroll
            // area around it.
            const QImage image = pane.page()->grab().toImage();
            QVERIFY(image.save(TestFiles::artifactPath(QStringLiteral("live-pane-%1-%2.png").arg(name, suffix))));
        };
        // Gives the running render a failed line next to a translated one and an open one.
        m_engines->failing.insert(QStringLiteral("This one is broken."));
        const auto controller = make(m_engines, nullptr);
        auto pane = show(*controller, 900);
        save(*pane, QStringLiteral("idle"));

        run(*m_engines, *controller);
        hear(*m_engines, *controller, QStringLiteral("Hello there everyone. This one is broken. And we are still"), false);
        settle(*m_engines, 8);
        save(*pane, QStringLiteral("running"));
        controller->stop(false);
        // Captions are stopped before the issue is set, so the render shows the status card
        // offering another try.
        controller->setIssue(LiveCaptionsIssue{Kind::noMicrophone, QStringLiteral("pa_stream_connect_record: No such entity")});
        save(*pane, QStringLiteral("issue"));
        // Removes the issue box again, so that the minutes renders show only their own state.
        controller->setIssue(std::nullopt);

        controller->summarizeTranscript(false);
        // Taken before the first piece has arrived. The next two renders follow after one piece
        // and after the end of the stream.
        save(*pane, QStringLiteral("minutes-summarizing"));
        settle(*m_engines, 10);
        save(*pane, QStringLiteral("minutes-streaming"));
        settleAll();
        save(*pane, QStringLiteral("minutes-ready"));
        // Has to be set before the summary starts, so that this run of it fails.
        m_engines->minutesFailure = TranslateError::http(500, QStringLiteral("down"));
        controller->summarizeTranscript(false);
        settleAll();
        save(*pane, QStringLiteral("minutes-failed"));
        // The failed state once more at the width where the groups stack, so the narrow layout is
        // rendered with the most recent content.
        save(*pane, QStringLiteral("narrow"), 380);
    }
};

// Widgets, fonts and the clipboard need a full QApplication, which this macro creates. The tests
// run in the order they are declared.
QTEST_MAIN(TestLivePane)
#include "tst_LivePane.moc"
