// The composer and the in-place translation against a real application in the desktop session:
// the Qt fixture read and written through AT-SPI, the global hotkeys and keys from xdotool, the
// chat engine on a loopback server, and the user's clipboard held by xclip.
#include "App/AppSettings.h"
#include "App/History/TranslationHistoryStore.h"
#include "App/QuickActionStatus.h"
#include "Hotkey/HotkeyCenter.h"
#include "Hotkey/HotkeyRegistration.h"
#include "Platform/LanguageRecognizer.h"
#include "Platform/Linux/LinuxAccessibility.h"
#include "Platform/Linux/LinuxGlobalHotkeys.h"
#include "Platform/Linux/LinuxInputMonitor.h"
#include "Platform/Linux/LinuxPasteboard.h"
#include "Platform/Linux/LinuxSyntheticKeys.h"
#include "Platform/Linux/LinuxWorkspace.h"
#include "Platform/PrivacyAccess.h"
#include "Platform/ScreenGeometry.h"
#include "Platform/Screens.h"
#include "Platform/Services.h"
#include "Translate/TranslationCache.h"
#include "UI/DesignSystem/VeltoTheme.h"
#include "UI/Selection/ComposerCardView.h"
#include "UI/Selection/InputComposerController.h"
#include "support/ChatCompletionFixtures.h"
#include "support/DesktopApps.h"
#include "support/DesktopWindows.h"
#include "support/LoopbackHttpServer.h"
#include "support/PreferencesSandbox.h"
#include "support/ProgramsUnderTest.h"
#include "support/TestFiles.h"

#include <QJsonArray>
#include <QProcess>
#include <QTest>

using namespace Platform;

namespace {

// Held as HTML rather than plain text, so a restore that kept only the words would fail
// usersClipboardIsBack().
const QByteArray usersHtml = "<b>the user's</b> clipboard";
const QString draft = QStringLiteral("Bonjour à tous, je serai en retard à la réunion de demain matin parce que mon "
                                     "train a été annulé. Merci de commencer sans moi.");
const QString composed = QStringLiteral("Hello everyone, I will be late for tomorrow morning's meeting because my "
                                        "train was cancelled. Please start without me.");
// Differs from the draft on purpose in wording ("car" for "parce que", "Veuillez" for "Merci"), so
// showing the draft again can't pass for a back translation.
const QString backTranslated = QStringLiteral("Bonjour à tous, je serai en retard à la réunion de demain matin car mon "
                                              "train a été annulé. Veuillez commencer sans moi.");
const QString german = QStringLiteral("Hallo zusammen, ich komme morgen früh zu spät zur Besprechung.");

void xdotool(const QStringList& args)
{
    TestSupport::runTool(QStringLiteral("xdotool"), args);
}

QString valueOf(const AccessibleElement& element)
{
    return AX::string(Services::require<Accessibility>().attribute(element, QStringLiteral("AXValue")))
        .value_or(QStringLiteral("<none>"));
}

} // namespace

// The single test slot is one long scenario whose second half depends on the first: the in-place
// run translates the text that the composer has just written into the fixture.
class TestInputComposerDesktop : public QObject {
    Q_OBJECT

    TestSupport::DesktopApps m_desktop;
    std::shared_ptr<LinuxGlobalHotkeys> m_hotkeys;
    std::unique_ptr<HotkeyCenter> m_center;
    // Filled before installHotkeys() receives it. The callbacks reach the shared composer
    // controller through composer().
    HotkeyActions m_actions;
    LoopbackHttpServer m_server;
    // Bodies of the rewrite requests alone. Back translation and in-place requests are answered
    // without being recorded, so a count of 1 means one composing run.
    QList<QJsonObject> m_composeRequests;

    bool usersClipboardIsBack()
    {
        // xclip lists one target per line, and the split makes the match a whole name. The HTML is
        // fetched only when it is offered.
        const QList<QByteArray> targets = TestSupport::clipboardTarget(QStringLiteral("TARGETS")).split('\n');
        return targets.contains("text/html") && TestSupport::clipboardTarget(QStringLiteral("text/html")) == usersHtml;
    }

    // The fixture's focused line, once AT-SPI shows it with that value.
    static std::shared_ptr<WriteBackSession> focusedLine(const RunningApplication& app, const QString& value)
    {
        return TestSupport::DesktopApps::focusedInputShowing(app, value);
    }

    InputComposerController& composer() { return InputComposerController::shared(); }

    // Renders a second view over the live model, leaving the real panel alone. A failed QVERIFY in
    // here returns from this helper only: the failure is recorded, but the calling test carries
    // on.
    void saveCard(const std::shared_ptr<ComposerModel>& model, VeltoTheme::Appearance appearance, const QString& name)
    {
        ComposerCardView view(model, {});
        VeltoTheme::setForcedAppearance(&view, appearance);
        // Has to be set before show(). The view is then laid out without appearing on the desktop,
        // so it can't take the focus that the panel needs for the Return key later.
        view.setAttribute(Qt::WA_DontShowOnScreen);
        view.resize(int(InputComposerController::panelWidth), int(InputComposerController::shownHeight));
        view.show();
        QCoreApplication::processEvents();
        QVERIFY(view.grab().save(TestFiles::artifactPath(name)));
    }

private Q_SLOTS:
    void initTestCase()
    {
        PreferencesSandbox::reset();
        QVERIFY(m_desktop.install());
        Services::install<LanguageRecognizer>(std::make_shared<LinuxLanguageRecognizer>());

        // A translation kept from earlier could be served without a request reaching the loopback
        // server.
        TranslationCache::shared().clear();
        // Listening comes before the settings because the base URL is taken from the running
        // server.
        QVERIFY(m_server.listen());
        AppSettings& settings = AppSettings::shared();
        settings.setEngineMode(EngineMode::customBYOK);
        settings.setOpenAIBaseURL(m_server.url(QStringLiteral("/v1")).toString());
        settings.setOpenAIKey(QStringLiteral("sk-test"));
        settings.setWritingLanguageCode(QStringLiteral("en"));
        settings.setInputBackTranslationEnabled(true);
        // Tells the kinds of request apart by the system prompt in messages[0]. A body without
        // messages gives an empty prompt and falls through to the back translation answer.
        m_server.setHandler([this](const LoopbackServer::Request& request) {
            const QJsonObject body = request.json();
            const QString system
                = body.value(QStringLiteral("messages")).toArray().at(0).toObject().value(QStringLiteral("content")).toString();
            if (system.contains(QStringLiteral("Rewrite the user's draft"))) {
                m_composeRequests.append(body);
                return LoopbackServer::Response::json(ChatCompletionFixtures::reply(composed));
            }
            // The back translation goes into French, the in-place run into German.
            const bool intoGerman = system.contains(QStringLiteral("German"));
            // The lambda ignores the text it is given, so the reply depends on the target language
            // alone. What was actually sent must be checked elsewhere, as the history entry does
            // for the in-place run.
            return ChatCompletionFixtures::numberedEcho(request, [intoGerman](const QString&) {
                return intoGerman ? german : backTranslated;
            });
        });

        m_hotkeys = std::make_shared<LinuxGlobalHotkeys>();
        m_center = std::make_unique<HotkeyCenter>(m_hotkeys);
        m_actions.startInputComposer = [this] { composer().start(); };
        m_actions.translateFocusedInputInPlace = [this] { composer().translateFocusedInputInPlace(); };
        installHotkeys(*m_center, HotkeyPreferences::fromSettings(settings), m_actions);
        // A shortcut that could not be registered stops the run here with its reasons, instead of
        // surfacing later as a timeout waiting for the panel.
        QVERIFY2(m_center->registrationIssues().isEmpty(), qPrintable(m_center->registrationIssues().join('\n')));
    }

    void cleanupTestCase()
    {
        // Qt Test calls this even when initTestCase() failed, so m_center may still be null, which
        // reset() accepts. The services are cleared last, after the panel, the hotkeys and the
        // programs are done with.
        composer().hide();
        m_center.reset();
        m_desktop.programs.stopAll();
        Services::clear();
    }

    void composesAndInsertsIntoTheFixture()
    {
        QProcess* fixture = m_desktop.programs.start(QStringLiteral(VELTORA_TEXT_FIXTURE), {QStringLiteral("--text"), draft});
        fixture->waitForReadyRead(15000);
        const QString window = TestSupport::windowOfProcess(fixture->processId());
        QVERIFY(!window.isEmpty() && TestSupport::activateWindow(window));
        // With no frontmost application the default value stands in, and the process id comparison
        // below fails.
        const RunningApplication app = m_desktop.workspace->frontmostApplication().value_or(RunningApplication{});
        QCOMPARE(app.processIdentifier, fixture->processId());
        // Kept for the whole test: the same element is read again after the insertion and after
        // the in-place run.
        const auto line = focusedLine(app, draft);
        QVERIFY(line && line->originalValue() == draft);
        QVERIFY(m_desktop.holdUsersClipboard(usersHtml));
        // The pointer is parked before the hotkey because the panel is placed from its position.
        // It must stay there until the expected rectangle has been computed.
        xdotool({QStringLiteral("mousemove"), QStringLiteral("400"), QStringLiteral("300")});

        // The composer hotkey (Ctrl+Alt+Return) over the French draft.
        xdotool({QStringLiteral("key"), QStringLiteral("ctrl+alt+Return")});
        // The panel may not exist yet, hence the null check ahead of isVisible() on each retry.
        QTRY_VERIFY_WITH_TIMEOUT(composer().panel() && composer().panel()->isVisible(), 10000);
        const auto model = composer().activeModel();
        QCOMPARE(model->source(), draft);
        QVERIFY(model->canInsert());
        // By the pointer, where the placement puts it.
        auto& screens = Services::require<Screens>();
        // The placement counts y upwards, while QWidget::geometry() counts it downwards from the
        // top, so the rectangle is converted before comparing.
        const QRectF expected = ScreenGeometry::fromYUp(
            InputComposerController::positionNearCursor(screens.pointerLocation(), screens.screens()),
            ScreenGeometry::primaryGeometry());
        QTRY_COMPARE(QRectF(composer().panel()->geometry()), expected);

        QTRY_COMPARE_WITH_TIMEOUT(model->state(), ComposerModel::State::done, 10000);
        QCOMPARE(model->output(), composed);
        QCOMPARE(m_composeRequests.size(), 1);
        // messages[1] carries the user's text, which must arrive unchanged.
        QCOMPARE(m_composeRequests.first().value(QStringLiteral("messages")).toArray().at(1).toObject()
                     .value(QStringLiteral("content")).toString(),
                 draft);
        // The back translation is a second request with its own loading flag, so the done state
        // doesn't mean it has arrived.
        QTRY_VERIFY_WITH_TIMEOUT(!model->backTranslationLoading(), 10000);
        QCOMPARE(model->backTranslation(), backTranslated);
        // No setting names French in this test; the only configured language is English for
        // writing.
        QCOMPARE(model->backTranslationTargetName(), QStringLiteral("French"));

        saveCard(model, VeltoTheme::Appearance::Light, QStringLiteral("composer-card-light.png"));
        saveCard(model, VeltoTheme::Appearance::Dark, QStringLiteral("composer-card-dark.png"));

        // Return in the card writes it over the draft and closes the card.
        QTRY_VERIFY_WITH_TIMEOUT(composer().panel()->isActiveWindow(), 5000);
        // xdotool types into whichever window has the focus, which is why the panel must be active
        // first.
        xdotool({QStringLiteral("key"), QStringLiteral("Return")});
        QTRY_VERIFY_WITH_TIMEOUT(!composer().panel()->isVisible(), 15000);
        QTRY_COMPARE_WITH_TIMEOUT(valueOf(line->element()), composed, 5000);
        // Checked once, without retrying: the clipboard has to be restored by the time the new
        // text is visible in the field.
        QVERIFY(usersClipboardIsBack());

        // The in-place hotkey (Ctrl+Alt+Shift+Return) translates the field into German.
        AppSettings::shared().setWritingLanguageCode(QStringLiteral("de"));
        // The in-place run works on the focused input, so the fixture must be in front again after
        // the panel closes.
        QTRY_COMPARE_WITH_TIMEOUT(m_desktop.workspace->frontmostApplication().value_or(RunningApplication{}).processIdentifier,
                                  app.processIdentifier, 5000);
        xdotool({QStringLiteral("key"), QStringLiteral("ctrl+shift+alt+Return")});
        // The phase alone could already be something other than running before the hotkey is
        // handled. Requiring the in-place title as well ties the status to this run.
        QTRY_VERIFY_WITH_TIMEOUT(QuickActionStatus::shared().phase() != QuickActionStatus::Phase::running
                                     && QuickActionStatus::shared().title() == InputComposerController::inPlaceTitle(),
                                 15000);
        // Kept apart from the wait so that a run that ended badly fails at once and prints its
        // detail.
        QVERIFY2(QuickActionStatus::shared().phase() == QuickActionStatus::Phase::ready,
                 qPrintable(QuickActionStatus::shared().detail()));
        QTRY_COMPARE_WITH_TIMEOUT(valueOf(line->element()), german, 5000);
        QTRY_VERIFY(!composer().isInPlaceRunning());
        // Entries are read newest first. value(0) on an empty list gives a default entry, so the
        // comparisons fail instead of reading out of range.
        const TranslationHistoryEntry newest = TranslationHistoryStore::shared().entries().value(0);
        QCOMPARE(newest.origin, QStringLiteral("Input In Place"));
        // The source is the English text, not the French draft, which shows that the run read what
        // the composer had inserted.
        QCOMPARE(newest.source, composed);
        QCOMPARE(newest.translation, german);
        QCOMPARE(newest.targetLanguageName, QStringLiteral("de"));
        QVERIFY(usersClipboardIsBack());
        // Reached only when every check passed; after an early return, stopAll() in
        // cleanupTestCase() ends the fixture.
        TestSupport::ProgramsUnderTest::stop(fixture);
    }
};

// The moc output is included below because the Q_OBJECT class is defined in this source file
// rather than in a header.
QTEST_MAIN(TestInputComposerDesktop)
#include "tst_InputComposerDesktop.moc"
