// The input composer and the in-place translation on the platform's stand-ins: another
// application's input whose Edit menu acts on it, a clipboard that holds the user's contents,
// waits that take no time, and engines whose replies the test releases.
#include "App/AppSettings.h"
#include "App/AppState.h"
#include "App/History/TranslationHistoryStore.h"
#include "App/QuickActionStatus.h"
#include "Capture/LastActiveAppTracker.h"
#include "Capture/Selection/WriteBackSession.h"
#include "Platform/Fakes/FakeAccessibility.h"
#include "Platform/Fakes/FakeInputMonitor.h"
#include "Platform/Fakes/FakeLanguageRecognizer.h"
#include "Platform/Fakes/FakePasteboard.h"
#include "Platform/Fakes/FakeSyntheticKeys.h"
#include "Platform/Fakes/FakeWorkspace.h"
#include "Platform/PrivacyAccess.h"
#include "Platform/ScreenGeometry.h"
#include "Platform/Screens.h"
#include "Platform/Services.h"
#include "Translate/CaptureError.h"
#include "UI/DesignSystem/CopyActionButton.h"
#include "UI/DesignSystem/VeltoButton.h"
#include "UI/Selection/ComposerCardView.h"
#include "UI/Selection/ComposerModel.h"
#include "UI/Selection/InputComposerController.h"
#include "Util/Localization.h"
#include "support/ElidedTitles.h"
#include "support/PreferencesSandbox.h"
#include "support/TestFiles.h"

#include <QKeyEvent>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include <coroutine>

using namespace Platform;

namespace {

// The two attribute names that the fake input is read and written by. show() publishes under them
// and the onSet handler compares against them, so a different spelling in one place would make the
// input look unreadable or its selection fixed.
const QString valueName = QStringLiteral("AXValue");
const QString rangeName = QStringLiteral("AXSelectedTextRange");

// One reply of an engine, held until the test settles it; the waiting run resumes right inside
// answer() or fail(), so the test sees its effect at once.
class Reply {
public:
    // last() and count() find replies by this string, so a new kind of request needs a value of
    // its own here.
    QString kind; // "compose" or "translate"
    QString text;
    Tone tone = Tone::natural;
    // Stays empty for a compose request, and for a translate request that leaves the source
    // language open, as the in-place run does.
    std::optional<TargetLanguage> source;
    TargetLanguage target;
    // The run's own context, kept so that a test can ask after the fact whether the run was
    // cancelled, as digitsPickTones() does with the first reply.
    RequestContext context;

    void answer(const QString& value) { settle(value, nullptr); }
    // The router's answer without any text.
    void answerNothing() { settle(std::nullopt, nullptr); }
    // Settles with an exception. The empty text given along is not read, because wait() rethrows a
    // stored error before it looks at the value.
    void fail(const QString& message)
    {
        settle(QString(), std::make_exception_ptr(CaptureError::providerUnavailable(message)));
    }
    // Lets cleanup() tell the runs that are still suspended from those that have had their answer.
    bool isSettled() const { return m_settled; }

    // The awaiter behind wait(). If the reply was settled before anyone waited, await_ready() is
    // true and the coroutine goes straight on; otherwise its handle is parked in the reply until
    // settle() resumes it. The plain pointer holds because the engine's coroutine and its replies
    // list both own the reply.
    struct Settled {
        Reply* reply;
        bool await_ready() const { return reply->m_settled; }
        // There is room for one handle, so a reply can have one waiter at a time; a second one
        // would replace the first, which would then not be resumed.
        void await_suspend(std::coroutine_handle<> handle) { reply->m_waiter = handle; }
        void await_resume() const {}
    };

    // Suspends until the reply is settled, then either throws the stored error into the engine's
    // coroutine or returns the value. An empty optional is a valid outcome here: it is how
    // answerNothing() reaches translate().
    QCoro::Task<std::optional<QString>> wait()
    {
        co_await Settled{this};
        if (m_error)
            std::rethrow_exception(m_error);
        co_return m_value;
    }

private:
    // Value, error and the settled flag are all stored before the waiter resumes, since it runs
    // inside this call and reads them at once in wait().
    void settle(std::optional<QString> value, std::exception_ptr error)
    {
        m_value = std::move(value);
        m_error = std::move(error);
        m_settled = true;
        // The handle is taken out before it is resumed, so settling again would find no waiter and
        // could not resume a coroutine that has already moved on.
        if (auto waiter = std::exchange(m_waiter, {}))
            waiter.resume();
    }

    std::optional<QString> m_value;
    std::exception_ptr m_error;
    bool m_settled = false;
    std::coroutine_handle<> m_waiter;
};

// An engine that answers nothing by itself. Each request records its arguments in a Reply, appends
// it to the list and suspends on it, so the test decides when a run goes on and in which order
// overlapping runs finish.
class FakeComposerEngine final : public ComposerEngine {
public:
    // In the order of the calls, oldest first. Replies stay here after they are settled, so counts
    // and indexes cover the whole test, and an older reply can still be answered after a newer one
    // was requested.
    QList<std::shared_ptr<Reply>> replies;

    // The arguments are taken by value because the coroutine outlives the call: its frame must own
    // them while it is suspended on the reply.
    QCoro::Task<QString> compose(QString draft, Tone tone, TargetLanguage target, ProviderConfig,
                                 RequestContext context) override
    {
        auto reply = std::make_shared<Reply>();
        reply->kind = QStringLiteral("compose");
        reply->text = draft;
        reply->tone = tone;
        reply->target = target;
        reply->context = context;
        // Appended before the wait begins, so the test finds the reply as soon as the call has
        // suspended and returned.
        replies.append(reply);
        QCoro::Task<std::optional<QString>> waiting = reply->wait();
        const std::optional<QString> value = co_await waiting;
        // A compose result has no way to say "no text", so a reply settled with answerNothing()
        // comes out as an empty string.
        co_return value.value_or(QString());
    }

    QCoro::Task<TranslateRouter::Result> translate(QStringList texts, std::optional<TargetLanguage> source,
                                                   TargetLanguage target, ProviderID, bool, ProviderConfig,
                                                   RequestContext context) override
    {
        auto reply = std::make_shared<Reply>();
        reply->kind = QStringLiteral("translate");
        // Only the first text is recorded. value(0) gives an empty string for an empty list, where
        // an index would be out of range.
        reply->text = texts.value(0);
        reply->source = source;
        reply->target = target;
        reply->context = context;
        replies.append(reply);
        QCoro::Task<std::optional<QString>> waiting = reply->wait();
        const std::optional<QString> value = co_await waiting;
        TranslateRouter::Result result;
        // Without a value the list of texts is left as it was created, which is how a test plays a
        // router that returns no text at all; an empty string would instead arrive as one text.
        if (value)
            result.texts = QStringList{*value};
        co_return result;
    }

    // Searches from the newest request backwards. The null result is meaningful: tests use it to
    // show that no request of that kind was made. A test that needs an older reply has to keep it
    // before the next request goes out.
    std::shared_ptr<Reply> last(const QString& kind) const
    {
        for (auto it = replies.crbegin(); it != replies.crend(); ++it) {
            if ((*it)->kind == kind)
                return *it;
        }
        return nullptr;
    }
    int count(const QString& kind) const
    {
        return int(std::count_if(replies.cbegin(), replies.cend(), [&](const auto& r) { return r->kind == kind; }));
    }
};

// The event is returned as a fresh temporary, so it is built right in the caller's variable and no
// copy of a QKeyEvent is needed.
QKeyEvent keyPress(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = QString())
{
    return QKeyEvent(QEvent::KeyPress, key, modifiers, text);
}

// Finds a descendant by object name and type, and ends the whole test program when there is none,
// so callers can use the result without a check. Where a widget is expected to be gone, the tests
// call findChild() directly instead.
template <typename T>
T* child(const QWidget* parent, const QString& name)
{
    T* found = parent->findChild<T*>(name);
    if (!found)
        qFatal("no child %s", qPrintable(name));
    return found;
}

} // namespace

// Qt Test runs init() and cleanup() around every test function and every data row, on this one
// object. The fakes are made anew each time, but the composer, the status, the history and the
// settings are shared singletons that outlive a test. That is why many checks compare with a value
// taken at the start of the test instead of with null or zero.
class TestInputComposer : public QObject {
    Q_OBJECT

    std::shared_ptr<FakeAccessibility> m_ax;
    std::shared_ptr<FakeWorkspace> m_workspace;
    std::shared_ptr<FakePasteboard> m_board;
    std::shared_ptr<FakePrivacyAccess> m_privacy;
    std::shared_ptr<FakeSyntheticKeys> m_keys;
    std::shared_ptr<FakeScreens> m_screens;
    std::shared_ptr<FakeInputMonitor> m_monitor;
    std::shared_ptr<FakeLanguageRecognizer> m_recognizer;
    std::shared_ptr<FakeComposerEngine> m_engine;
    // The editor that the tests write into. Its process identifier is what ties the workspace
    // entry to the accessibility tree built in init().
    const RunningApplication m_app{501, 9, 0, QStringLiteral("org.example.Editor"), QStringLiteral("Editor")};
    // Carries the real process identifier of the test program, while the two other applications
    // have invented ones.
    const RunningApplication m_ourselves{QCoreApplication::applicationPid(), 3, 0,
                                         QStringLiteral("com.brannic.VeltoraPro"), QStringLiteral("Veltora Pro")};
    const RunningApplication m_other{777, 4, 0, QStringLiteral("org.example.Other"), QStringLiteral("Other")};

    // The other application's input and its Edit menu.
    AccessibleElement m_application;
    AccessibleElement m_input;
    // The input's real content. The accessibility attributes are only copies of it, so a change
    // here or to the selection has to be followed by show() before the code under test can see it.
    QString m_value;
    // Start and length in UTF-16 units, the same units as QString positions, so both can be passed
    // straight to mid() and replace().
    AccessibleTextRange m_selection;
    AccessibleElement m_copy;
    AccessibleElement m_paste;
    AccessibleElement m_selectAll;
    // What the application's Copy puts on the clipboard instead of the selection, if anything.
    std::optional<QString> m_copies;
    // Makes Paste do nothing while the menu action still reports success, so the failure shows
    // only in the input's unchanged content.
    bool m_pasteIgnored = false;

    // Publishes value, range and selected text together, so a reader finds the three in agreement.
    // With the value "Bonjour" and the selection {3, 2} the selected text is "jo".
    void show()
    {
        m_ax->set(m_input, valueName, m_value);
        m_ax->set(m_input, rangeName, m_selection);
        m_ax->set(m_input, QStringLiteral("AXSelectedText"), m_value.mid(m_selection.location, m_selection.length));
    }

    // Replaces the whole content, as if the user had typed it, and leaves the caret at the end
    // with nothing selected: "Salut" gives the selection {5, 0}.
    void type(const QString& value)
    {
        m_value = value;
        m_selection = {int(value.size()), 0};
        show();
    }

    // Adds an enabled menu item with both a title and a shortcut character. The onAction handler
    // tells the items apart by the element returned here, not by either of these.
    AccessibleElement menuItem(const QString& title, const QString& key)
    {
        return m_ax->add({{QStringLiteral("AXRole"), QStringLiteral("AXMenuItem")},
                          {QStringLiteral("AXTitle"), title},
                          {QStringLiteral("AXEnabled"), true},
                          {QStringLiteral("AXMenuItemCmdChar"), key},
                          {QStringLiteral("AXMenuItemCmdModifiers"), 0.0}});
    }

    // Takes the place of a real wait. It still checks the token first, so a cancelled run ends at
    // its next wait just as it would with real time, and otherwise it finishes without returning
    // to the event loop.
    static QCoro::Task<> instant(std::chrono::nanoseconds, CancelToken token)
    {
        token.throwIfCancelled();
        co_return;
    }

    InputComposerController& composer() { return InputComposerController::shared(); }
    QuickActionStatus& status() { return QuickActionStatus::shared(); }
    // The card's model, which may still be one from an earlier test. Tests that expect no new card
    // therefore compare it with the pointer they took before.
    std::shared_ptr<ComposerModel> model() { return composer().activeModel(); }
    // A panel that does not exist counts as not shown.
    bool panelShown() { return composer().panel() && composer().panel()->isVisible(); }
    // The store is shared between tests, so only the difference between two calls says something
    // about the current one.
    int historyCount() { return int(TranslationHistoryStore::shared().entries().size()); }

    // Opens the composer on the input's text and answers its first compose request.
    std::shared_ptr<ComposerModel> openDone(const QString& draft, const QString& composed)
    {
        // With readable text the composer opens within start() itself: the request and the model
        // are looked up right after it, without turning the event loop. Texts that have to be read
        // through the clipboard need QTRY_VERIFY and cannot use this helper reliably.
        type(draft);
        composer().start();
        auto reply = m_engine->last(QStringLiteral("compose"));
        if (!reply || !model())
            qFatal("the composer did not open");
        // The suspended run resumes inside this call, so the returned model already holds the
        // composed text. With back translation switched on, a translate request may be waiting by
        // then.
        reply->answer(composed);
        return model();
    }

    // Gives the key straight to the controller as if it came from the composer's own panel. The
    // result says whether the composer took the key; false means it is left to others.
    bool shortcut(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = QString())
    {
        const QKeyEvent event = keyPress(key, modifiers, text);
        return composer().handleShortcut(event, composer().panel());
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Qt has to know the type by name before a queued connection can carry it as a signal
        // argument.
        qRegisterMetaType<Platform::InputEvent>();
    }

    // Builds the same starting point for each test: settings first, then the fakes and their
    // installation, then the editor's accessibility tree, and last the handlers and the engine.
    // type() can only be called once m_input exists, because show() writes to that element.
    void init()
    {
        PreferencesSandbox::reset();
        // Writing and target language differ on purpose. Composing and the in-place translation
        // both aim at the writing language, so a mix-up with the target would show as Chinese
        // where the tests expect English.
        AppSettings::shared().setWritingLanguageCode(QStringLiteral("en"));
        AppSettings::shared().setTargetLanguageCode(QStringLiteral("zh-Hans"));
        // Otherwise a finished composition could send a translate request of its own and disturb
        // the tests that count requests. The back translation tests switch it on themselves.
        AppSettings::shared().setInputBackTranslationEnabled(false);
        // Collapsed at the start, so that a test can tell whether a failure expanded it.
        AppState::shared().setCapsuleExpanded(false);
        // A remembered application would give the composer somewhere to read from when we are in
        // front ourselves, and the "only ourselves" case would not fail as it must.
        LastActiveAppTracker::shared().resetForTesting();

        m_ax = std::make_shared<FakeAccessibility>();
        m_workspace = std::make_shared<FakeWorkspace>();
        m_board = std::make_shared<FakePasteboard>();
        m_privacy = std::make_shared<FakePrivacyAccess>();
        m_keys = std::make_shared<FakeSyntheticKeys>();
        m_screens = std::make_shared<FakeScreens>();
        m_monitor = std::make_shared<FakeInputMonitor>();
        m_recognizer = std::make_shared<FakeLanguageRecognizer>();
        // Permission is given by default; startWithoutAccessibility() takes it away.
        m_privacy->accessibilityTrusted = true;
        Services::install<Accessibility>(m_ax);
        Services::install<Workspace>(m_workspace);
        Services::install<Pasteboard>(m_board);
        Services::install<PrivacyAccess>(m_privacy);
        Services::install<SyntheticKeys>(m_keys);
        Services::install<Screens>(m_screens);
        Services::install<InputMonitor>(m_monitor);
        Services::install<LanguageRecognizer>(m_recognizer);
        m_workspace->addRunning(m_app);
        m_workspace->addRunning(m_other);
        m_workspace->setFrontmost(m_app);
        m_keys->focused = m_app;
        // What the clipboard must hold again after a run has copied or pasted through it. Several
        // tests end by comparing with exactly this text.
        m_board->writeStringFromOtherProgram(QStringLiteral("the user's text"));
        const QRectF screen(0, 0, 1440, 900);
        // With y pointing up, a visible area of 875 in a screen of 900 leaves out the top 25 and
        // starts at the very bottom.
        m_screens->list = {Screens::Screen{QStringLiteral("main"), screen, QRectF(0, 0, 1440, 875), 1}};
        m_screens->pointer = QPointF(700, 600);

        m_input = m_ax->add({{QStringLiteral("AXRole"), QStringLiteral("AXTextArea")}});
        m_copy = menuItem(QStringLiteral("Copy"), QStringLiteral("c"));
        m_paste = menuItem(QStringLiteral("Paste"), QStringLiteral("v"));
        m_selectAll = menuItem(QStringLiteral("Select All"), QStringLiteral("a"));
        // The tree is built from the leaves up, since each parent is added with its children
        // already in hand: items, menu, menu bar entry, menu bar, application.
        const AccessibleElement menu = m_ax->add({{QStringLiteral("AXRole"), QStringLiteral("AXMenu")},
                                          {QStringLiteral("AXChildren"), QList<AccessibleElement>{m_copy, m_paste, m_selectAll}}});
        const AccessibleElement title = m_ax->add({{QStringLiteral("AXRole"), QStringLiteral("AXMenuBarItem")},
                                           {QStringLiteral("AXChildren"), QList<AccessibleElement>{menu}}});
        const AccessibleElement menuBar = m_ax->add({{QStringLiteral("AXRole"), QStringLiteral("AXMenuBar")},
                                             {QStringLiteral("AXChildren"), QList<AccessibleElement>{title}}});
        m_application = m_ax->add({{QStringLiteral("AXMenuBar"), menuBar}});
        m_ax->setApplication(m_app.processIdentifier, m_application);
        // Makes the input the focused element, reached through the application. The "nothing
        // focused" case empties just this attribute.
        m_ax->set(m_application, QStringLiteral("AXFocusedUIElement"), m_input);
        // The test object lives through all tests, so what an earlier one set for Copy and Paste
        // has to be taken back here.
        m_copies.reset();
        m_pasteIgnored = false;
        type(QStringLiteral("Bonjour à tous"));

        // The input accepts a new selection and the focus, and refuses every other write. The text
        // itself can therefore change only through Paste, or through type() when the test plays
        // the user.
        m_ax->onSet = [this](const AccessibleElement& element, const QString& name, const AXValue& value) {
            if (element == m_input && name == rangeName) {
                m_selection = *AX::range(value);
                show();
                return true;
            }
            return name == QLatin1String("AXFocused");
        };
        // Plays the three menu items. The result is true whatever happened, even for an ignored
        // Paste, so a caller can learn only from the input or the clipboard whether the action had
        // an effect.
        m_ax->onAction = [this](const AccessibleElement& item, const QString&) {
            if (item == m_selectAll) {
                m_selection = {0, int(m_value.size())};
                show();
            } else if (item == m_copy) {
                // Goes on the clipboard as another program's write, since Copy is done by the
                // editor. m_copies lets Copy deliver a text that accessibility does not show.
                m_board->writeStringFromOtherProgram(
                    m_copies.value_or(m_value.mid(m_selection.location, m_selection.length)));
            } else if (item == m_paste && !m_pasteIgnored) {
                // The clipboard is read at the moment of pasting, so the text to insert must still
                // be there then. An empty clipboard pastes an empty string, which deletes the
                // selection.
                const QString text = m_board->string().value_or(QString());
                // The text is replaced before the selection moves, because both steps need the old
                // location. Pasting "Hi" over "Salut" with the selection {0, 5} leaves "Hi" and
                // the caret at {2, 0}.
                m_value.replace(m_selection.location, m_selection.length, text);
                m_selection = {m_selection.location + int(text.size()), 0};
                show();
            }
            return true;
        };

        // The write-back and the composer wait through separate sleepers, so both are replaced;
        // cleanup() puts the real one back in both.
        WriteBackSession::setSleeper(instant);
        composer().setSleeper(instant);
        // A new engine for each test, so request counts start at zero.
        m_engine = std::make_shared<FakeComposerEngine>();
        composer().setEngine(m_engine);
        // A fresh entry that nothing of the composer's owns.
        status().begin(QStringLiteral("earlier action"), QStringLiteral("earlier"));
    }

    // The order matters. The card is closed first, so the failures that follow meet a closed
    // composer; then the suspended runs end and queued events are handled while the fakes are
    // still installed; only then are the services cleared.
    void cleanup()
    {
        composer().hide();
        // Whatever a test left waiting ends now, before its stand-ins go.
        for (const auto& reply : std::as_const(m_engine->replies)) {
            // A run left suspended would keep its coroutine and all it holds alive into the next
            // test. Failing the reply resumes it, so it can finish.
            if (!reply->isSettled())
                reply->fail(QStringLiteral("test over"));
        }
        QCoreApplication::processEvents();
        WriteBackSession::setSleeper(sleepFor);
        composer().setSleeper(sleepFor);
        composer().setEngine(std::make_shared<RouterComposerEngine>());
        Services::clear();
    }

    // ---- Tones, model and card ----

    void tonesOffered_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QStringList>("tones");
        const QStringList six{"natural", "business", "friendly", "concise", "polite", "support"};
        QStringList seven = six;
        // Places the extra tone before the last one, which makes it the sixth.
        // japaneseBusinessTurnsNaturalWithAnotherLanguage() picks it with the digit 6 for that
        // reason.
        seven.insert(5, QStringLiteral("japaneseBusiness"));
        QTest::newRow("ja") << "ja" << seven;
        // The extra tone goes with the exact code "ja"; a code with a region gets the common six.
        QTest::newRow("ja-JP") << "ja-JP" << six;
        QTest::newRow("en") << "en" << six;
        QTest::newRow("zh-Hans") << "zh-Hans" << six;
    }

    void tonesOffered()
    {
        QFETCH(QString, code);
        QFETCH(QStringList, tones);
        QStringList offered;
        for (const Tone tone : Tone::available(TargetLanguage{code, code, code}))
            offered.append(tone.rawValue());
        // Compares the order too, which counts because the digit keys pick tones by position.
        QCOMPARE(offered, tones);
    }

    void newModel()
    {
        // The second argument is the reason why the input cannot be written to; without one,
        // inserting is allowed.
        const ComposerModel free(QStringLiteral("draft"), std::nullopt);
        QCOMPARE(free.state(), ComposerModel::State::idle);
        QCOMPARE(free.tone(), Tone(Tone::natural));
        QCOMPARE(free.availableTones(), Tone::allCases());
        QVERIFY(free.canInsert());
        QVERIFY(!free.isPinned() && !free.isWriting() && !free.error());

        const ComposerModel blocked(QStringLiteral("draft"), QStringLiteral("cannot write"));
        QVERIFY(!blocked.canInsert());
        // Two models that have done nothing yet already differ in generation, so the number can
        // also tell a run of one card from a run of another.
        QVERIFY(free.generation() != blocked.generation());
    }

    // Drives the card through its model alone, without controller or engine. Only the first
    // callback does something, so the test can count the compose requests that the buttons make.
    void cardFollowsTheModel()
    {
        auto model = std::make_shared<ComposerModel>(QStringLiteral("Salut"), std::nullopt);
        int composes = 0;
        ComposerCardView view(model, {[&](auto) { ++composes; }, {}, {}});
        // Asks for isHidden() because the card itself is not shown in this test: isVisible() would
        // be false for every child, whatever the card had decided.
        const auto shown = [&](const QString& name) { return !child<QWidget>(&view, name)->isHidden(); };
        auto* insert = child<VeltoButton>(&view, QStringLiteral("insertButton"));
        auto* copy = child<CopyActionButton>(&view, QStringLiteral("copyButton"));
        auto* retranslate = child<VeltoButton>(&view, QStringLiteral("retranslateButton"));
        auto* tone = child<VeltoButton>(&view, QStringLiteral("tone:friendly"));

        // Idle and loading read "Rewriting…"; the tone bar stays usable while loading.
        QVERIFY(shown(QStringLiteral("rewriting")));
        model->setState(ComposerModel::State::loading);
        QVERIFY(shown(QStringLiteral("rewriting")));
        QVERIFY(!shown(QStringLiteral("failure")) && !shown(QStringLiteral("backTranslationBox")));
        QVERIFY(tone->isEnabled() && retranslate->isEnabled());
        QVERIFY(!insert->isEnabled() && !copy->isEnabled());
        // The button sets the tone in the model and calls the compose callback once. The callback
        // here only counts, so the state stays at loading.
        tone->click();
        QCOMPARE(model->tone(), Tone(Tone::friendly));
        QCOMPARE(composes, 1);

        // A failure without a message still says so.
        model->setState(ComposerModel::State::failed);
        QVERIFY(shown(QStringLiteral("failure")) && !shown(QStringLiteral("rewriting")));
        QCOMPARE(child<QLabel>(&view, QStringLiteral("failure"))->text(), QStringLiteral("Failed"));
        model->setError(QStringLiteral("The engine is down"));
        QCOMPARE(child<QLabel>(&view, QStringLiteral("failure"))->text(), QStringLiteral("The engine is down"));

        // Done with an empty output: nothing to insert or copy.
        model->setError(std::nullopt);
        model->setState(ComposerModel::State::done);
        QVERIFY(!insert->isEnabled() && !copy->isEnabled());
        // The output arrives after the state is already done, and the buttons must follow that
        // change as well.
        model->setOutput(QStringLiteral("Hello"));
        QVERIFY(insert->isEnabled() && copy->isEnabled());
        QCOMPARE(child<QLabel>(&view, QStringLiteral("output"))->text(), QStringLiteral("Hello"));

        // The back translation: loading, done, unavailable; titled with the draft's language.
        QVERIFY(!shown(QStringLiteral("backTranslationBox")));
        model->setBackTranslationTargetName(QStringLiteral("French"));
        model->setBackTranslationLoading(true);
        QVERIFY(shown(QStringLiteral("backTranslationBox")) && shown(QStringLiteral("backTranslating")));
        QCOMPARE(child<QLabel>(&view, QStringLiteral("backTranslationTitle"))->text(),
                 QStringLiteral("Back translation verification · French"));
        model->setBackTranslation(QStringLiteral("Salut"));
        model->setBackTranslationLoading(false);
        QVERIFY(!shown(QStringLiteral("backTranslating")));
        QCOMPARE(child<QLabel>(&view, QStringLiteral("backTranslation"))->text(), QStringLiteral("Salut"));
        // The earlier back translation "Salut" is still in the model, so this shows that the
        // notice takes precedence over the text.
        model->setBackTranslationUnavailable(true);
        QCOMPARE(child<QLabel>(&view, QStringLiteral("backTranslation"))->text(),
                 QStringLiteral("Back translation is unavailable."));

        // Writing: the tone bar and compose-again wait, and so does Insert.
        model->setWriting(true);
        QVERIFY(!tone->isEnabled() && !retranslate->isEnabled() && !insert->isEnabled());
        // Copying needs only the output, so a running write does not hold it up.
        QVERIFY(copy->isEnabled());

        // Pinning shows in the pin button.
        auto* pin = child<VeltoButton>(&view, QStringLiteral("pinButton"));
        QCOMPARE(pin->toolTip(), QStringLiteral("Fixed input card"));
        pin->click();
        QVERIFY(model->isPinned());
        QCOMPARE(pin->symbol(), QStringLiteral("pin.fill"));
        QCOMPARE(pin->toolTip(), QStringLiteral("Unpin"));
    }

    // At the card's width every tone shows whole inside the tone bar, which takes a second row
    // where one is too narrow, and the key hint is never cut: it takes a second line where the
    // buttons leave too little room.
    void tonesAndHintWhole_data()
    {
        QTest::addColumn<QString>("language");
        for (const char* code : {"en", "zh-Hans", "zh-Hant", "ja", "ko"})
            QTest::newRow(code) << QString::fromLatin1(code);
    }
    void tonesAndHintWhole()
    {
        QFETCH(QString, language);
        // The card takes its texts while it is being built, so the language has to be set before
        // that. It goes back to English right after, ahead of the first check that could end the
        // test early and leave the other language to the tests that follow.
        Localization::setCurrentLanguage(language);
        auto model = std::make_shared<ComposerModel>(QStringLiteral("Salut"), std::nullopt);
        ComposerCardView view(model, {});
        Localization::setCurrentLanguage(QStringLiteral("en"));
        view.resize(int(ComposerCardView::width), 410);
        view.show();
        // The checks below read real positions and sizes, which are settled only once the window
        // has been shown and laid out.
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        auto* bar = child<QWidget>(&view, QStringLiteral("toneBar"));
        const QList<VeltoButton*> tones = bar->findChildren<VeltoButton*>();
        // Without any buttons the loop below would check nothing and the test would pass.
        QVERIFY(tones.size() >= 5);
        QStringList outside;
        for (const VeltoButton* tone : tones) {
            // A button's geometry() is relative to its parent, so it can be compared with the tone
            // bar directly; for the comparison with the card it has to be mapped first.
            const QRect inCard(tone->mapTo(&view, QPoint()), tone->size());
            if (!bar->rect().contains(tone->geometry()) || !view.rect().contains(inCard))
                outside << tone->text();
            QVERIFY2(!ElidedTitles::cut(tone), qPrintable(tone->text()));
        }
        QVERIFY2(outside.isEmpty(), qPrintable(outside.join(QStringLiteral(" | "))));
        auto* hint = child<QLabel>(&view, QStringLiteral("hint"));
        QVERIFY(hint->wordWrap());
        // heightForWidth() gives the height that the wrapped text needs at the label's present
        // width. A smaller label would cut off its last line.
        QVERIFY(hint->height() >= hint->heightForWidth(hint->width()));
        // A picture for people to look at; the result of saving is not checked.
        view.grab().save(TestFiles::artifactPath(QStringLiteral("composer-") + language + QStringLiteral(".png")));
    }

    // An issue given to the model when it is made blocks inserting even with a finished output,
    // while copying stays possible.
    void cardWithAWriteIssue()
    {
        auto model = std::make_shared<ComposerModel>(QStringLiteral("Salut"), QStringLiteral("Cannot write here"));
        ComposerCardView view(model, {});
        model->setOutput(QStringLiteral("Hi"));
        model->setState(ComposerModel::State::done);
        QCOMPARE(child<QLabel>(&view, QStringLiteral("doneMessage"))->text(), QStringLiteral("Cannot write here"));
        QVERIFY(!child<VeltoButton>(&view, QStringLiteral("insertButton"))->isEnabled());
        QVERIFY(child<CopyActionButton>(&view, QStringLiteral("copyButton"))->isEnabled());
        // A write's own failure takes the place of the issue.
        model->setError(QStringLiteral("The input changed"));
        QCOMPARE(child<QLabel>(&view, QStringLiteral("doneMessage"))->text(), QStringLiteral("The input changed"));
    }

    void draftIsCutToThreeLines()
    {
        const QString longDraft = QStringList(12, QStringLiteral("A long line of the draft that goes on")).join('\n');
        auto model = std::make_shared<ComposerModel>(longDraft, std::nullopt);
        ComposerCardView view(model, {});
        view.resize(420, 410);
        auto* draft = child<QLabel>(&view, QStringLiteral("draft"));
        const QString shown = draft->text();
        // Twelve lines go in and three remain, so two line breaks are left of eleven, and the
        // ellipsis stands at the end of the third line.
        QVERIFY(shown.size() < longDraft.size());
        QVERIFY(shown.endsWith(QChar(0x2026)));
        QCOMPARE(shown.count(QLatin1Char('\n')), 2);
        // A short draft is left whole.
        const QString shortDraft = QStringLiteral("Two\nlines");
        QCOMPARE(ComposerCardView::cutToLines(shortDraft, draft->font(), 392, 3), shortDraft);
        // One long paragraph is cut too.
        const QString paragraph = QStringList(80, QStringLiteral("word")).join(' ');
        // This text has no line breaks at all, so its three lines come from wrapping at the given
        // width alone.
        const QString cut = ComposerCardView::cutToLines(paragraph, draft->font(), 200, 3);
        QVERIFY(cut.size() < paragraph.size() && cut.endsWith(QChar(0x2026)));
    }

    // ---- Opening ----

    void startStaysOutWhileBusy()
    {
        // An in-place run under way.
        type(QStringLiteral("Guten Morgen"));
        composer().translateFocusedInputInPlace();
        // The in-place run sends its request only after the event loop has turned, unlike start(),
        // so the test has to wait for it.
        QTRY_VERIFY(m_engine->last(QStringLiteral("translate")));
        QVERIFY(composer().isInPlaceRunning());
        // Created after the in-place run has begun, so that it counts only what start() would
        // report.
        QSignalSpy phases(&status(), &QuickActionStatus::phaseChanged);
        const auto before = model();
        composer().start();
        QVERIFY(model() == before && !panelShown());
        QCOMPARE(phases.count(), 0);
        m_engine->last(QStringLiteral("translate"))->answer(QStringLiteral("Good morning"));
        // The waits take no time and the reply resumes the run directly, so the writing is already
        // over when answer() returns.
        QVERIFY(!composer().isInPlaceRunning());

        // The composer writing into the input.
        auto card = openDone(QStringLiteral("Salut"), QStringLiteral("Hi"));
        // Set by hand to play a write under way. No real write will end it, so the test also has
        // to take it back.
        card->setWriting(true);
        phases.clear();
        const int requests = int(m_engine->replies.size());
        composer().start();
        QCOMPARE(model(), card);
        QCOMPARE(phases.count(), 0);
        QCOMPARE(m_engine->replies.size(), requests);
        card->setWriting(false);
    }

    void startWithoutAccessibility()
    {
        const auto before = model();
        m_privacy->accessibilityTrusted = false;
        composer().start();
        QCOMPARE(status().phase(), QuickActionStatus::Phase::failed);
        QCOMPARE(status().title(), QStringLiteral("Enter translation"));
        // The user must learn that the permission is what stands in the way, not that there is no
        // input.
        QVERIFY(status().detail() != InputComposerController::noInputMessage());
        QVERIFY(AppState::shared().capsuleExpanded());
        QCOMPARE(model(), before);
        QVERIFY(!panelShown());
    }

    void startWithOurselvesInFront()
    {
        // The user came from the editor to our own workbench.
        m_workspace->setFrontmost(m_ourselves);
        LastActiveAppTracker::shared().setLast(m_app);
        type(QStringLiteral("Salut"));
        composer().start();
        QVERIFY(model());
        QCOMPARE(model()->source(), QStringLiteral("Salut"));
        QVERIFY(panelShown());
        // The session has to aim at the editor. Our own process is in front, but the text came
        // from the remembered application.
        QCOMPARE(composer().writeSession()->app().processIdentifier, m_app.processIdentifier);
    }

    void startWithoutInput_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::newRow("no application") << "no application";
        QTest::newRow("only ourselves") << "only ourselves";
        QTest::newRow("nothing focused") << "nothing focused";
        QTest::newRow("password field") << "password";
        QTest::newRow("not a text input") << "group";
        QTest::newRow("blank value, blank copy") << "blank";
    }

    void startWithoutInput()
    {
        QFETCH(QString, situation);
        const auto before = model();
        if (situation == QLatin1String("no application")) {
            m_workspace->setFrontmost(std::nullopt);
        } else if (situation == QLatin1String("only ourselves")) {
            m_workspace->setFrontmost(m_ourselves);
        } else if (situation == QLatin1String("nothing focused")) {
            // An empty value plays an attribute that the application does not provide.
            m_ax->set(m_application, QStringLiteral("AXFocusedUIElement"), AXValue{});
        } else if (situation == QLatin1String("password")) {
            m_ax->set(m_input, QStringLiteral("AXRole"), QStringLiteral("AXSecureTextField"));
        } else if (situation == QLatin1String("group")) {
            m_ax->set(m_input, QStringLiteral("AXRole"), QStringLiteral("AXGroup"));
        } else {
            // Both ways of reading come up blank: the value holds only spaces and a line break,
            // and so does what Copy delivers.
            type(QStringLiteral(" \n "));
            m_copies = QStringLiteral("\n\t");
        }
        composer().start();
        // The blank case goes through Select All and Copy before it gives up, so the failure may
        // come later than the call.
        QTRY_COMPARE(status().phase(), QuickActionStatus::Phase::failed);
        QCOMPARE(status().detail(), InputComposerController::noInputMessage());
        QVERIFY(AppState::shared().capsuleExpanded());
        QCOMPARE(model(), before);
        QVERIFY(!panelShown());
    }

    void blankValueReadsTheClipboard()
    {
        type(QStringLiteral("   "));
        m_copies = QStringLiteral("Ciao a tutti");
        composer().start();
        QTRY_VERIFY(model());
        QCOMPARE(model()->source(), QStringLiteral("Ciao a tutti"));
        // The text came from Copy, while accessibility shows only blanks. There is nothing to
        // check a write against, so the card opens for reading and copying but gets no write
        // session.
        QCOMPARE(model()->writeIssue(), InputComposerController::unverifiableMessage());
        QVERIFY(!model()->canInsert());
        QVERIFY(!composer().writeSession());
        // The user's clipboard is back.
        QCOMPARE(m_board->string(), QStringLiteral("the user's text"));
    }

    void unreadableOrEmbeddedInputOpensWithItsIssue_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<QString>("issue");
        QTest::newRow("value unreadable, copied text")
            << "unreadable" << InputComposerController::unverifiableMessage();
        QTest::newRow("inline image") << "image" << WriteBackSession::embeddedObjectMessage();
    }

    void unreadableOrEmbeddedInputOpensWithItsIssue()
    {
        QFETCH(QString, situation);
        QFETCH(QString, issue);
        if (situation == QLatin1String("unreadable")) {
            m_ax->set(m_input, valueName, AXValue{});
            m_copies = QStringLiteral("Hola");
        } else {
            // U+FFFC is the character that stands for an embedded object within text. Writing
            // plain text over the whole input would lose that object, so inserting is blocked.
            type(QStringLiteral("See ") + QChar(0xFFFC) + QStringLiteral(" here"));
        }
        composer().start();
        QTRY_VERIFY(model());
        QCOMPARE(model()->writeIssue(), issue);
        QVERIFY(!model()->canInsert());
        QVERIFY(!composer().writeSession());
        // Even a finished output must not enable Insert or Return, because the issue belongs to
        // the input and not to the run.
        m_engine->last(QStringLiteral("compose"))->answer(QStringLiteral("Hello"));
        QVERIFY(!child<VeltoButton>(composer().view(), QStringLiteral("insertButton"))->isEnabled());
        QVERIFY(!shortcut(Qt::Key_Return));
    }

    void newerStartOrHideCancelsTheRead()
    {
        // Reads that really wait, so there is time to move on.
        composer().setSleeper(sleepFor);
        const auto before = model();
        type(QStringLiteral("  "));
        m_copies = QStringLiteral("first draft");
        composer().start();
        QVERIFY(composer().isReadingInput());
        composer().hide();
        QCOMPARE(status().phase(), QuickActionStatus::Phase::cancelled);
        // Longer than the wait after Select All and three rounds of polling the clipboard. A read
        // that had not been cancelled would have opened a card by then.
        QTest::qWait(InputComposerController::selectAllWaitMs + 3 * InputComposerController::copyPollIntervalMs);
        QCOMPARE(model(), before);
        QVERIFY(!panelShown());
        QCOMPARE(status().phase(), QuickActionStatus::Phase::cancelled);

        composer().start();
        QVERIFY(composer().isReadingInput());
        // The input now has readable text, so the second start() opens at once and overtakes the
        // read that is still waiting for the clipboard.
        type(QStringLiteral("second draft"));
        composer().start();
        QVERIFY(model());
        QCOMPARE(model()->source(), QStringLiteral("second draft"));
        const auto opened = model();
        QTest::qWait(InputComposerController::selectAllWaitMs + 3 * InputComposerController::copyPollIntervalMs);
        QCOMPARE(model(), opened);
        // The cancelled read must not touch the entry either, which by now belongs to the newer
        // run and is still waiting for its compose reply.
        QCOMPARE(status().phase(), QuickActionStatus::Phase::running);
    }

    // ---- Keys, placement, outside clicks ----

    void escapeClosesWhateverIsHeld()
    {
        for (const Qt::KeyboardModifiers modifiers :
             {Qt::KeyboardModifiers(), Qt::KeyboardModifiers(Qt::ShiftModifier), Qt::KeyboardModifiers(Qt::ControlModifier),
              Qt::KeyboardModifiers(Qt::AltModifier | Qt::MetaModifier)}) {
            type(QStringLiteral("Salut"));
            composer().start();
            QVERIFY(panelShown());
            QVERIFY(shortcut(Qt::Key_Escape, modifiers));
            QVERIFY(!panelShown());
            QVERIFY(!composer().monitorsInstalled());
        }
        // Through the application's own key handling too.
        composer().start();
        QVERIFY(composer().monitorsInstalled());
        // Sends the key as a real Qt event to the card, so this passes only if the composer also
        // sees keys that do not come through handleShortcut() from a test.
        QTest::keyClick(composer().view(), Qt::Key_Escape);
        QVERIFY(!panelShown());
        // A key in another window of ours is none of the composer's business.
        composer().start();
        // Need not be shown: the composer goes by which window the key came from, and this is not
        // its panel.
        QWidget other;
        const QKeyEvent escape = keyPress(Qt::Key_Escape);
        QVERIFY(!composer().handleShortcut(escape, &other));
        QVERIFY(panelShown());
    }

    void copyKeys_data()
    {
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("done");
        QTest::addColumn<bool>("taken");
        // The rows together give the rule: Ctrl must be held, Shift makes no difference, Alt or
        // Super turns the key away, and there must be an output to copy.
        QTest::newRow("Ctrl+C, done") << int(Qt::ControlModifier) << true << true;
        QTest::newRow("Ctrl+Shift+C, done") << int(Qt::ControlModifier | Qt::ShiftModifier) << true << true;
        QTest::newRow("Ctrl+C, still composing") << int(Qt::ControlModifier) << false << false;
        QTest::newRow("Super+C") << int(Qt::MetaModifier) << true << false;
        QTest::newRow("Ctrl+Alt+C") << int(Qt::ControlModifier | Qt::AltModifier) << true << false;
    }

    void copyKeys()
    {
        QFETCH(int, modifiers);
        QFETCH(bool, done);
        QFETCH(bool, taken);
        type(QStringLiteral("Salut"));
        composer().start();
        if (done)
            m_engine->last(QStringLiteral("compose"))->answer(QStringLiteral("Hi there"));
        QCOMPARE(shortcut(Qt::Key_C, Qt::KeyboardModifiers(modifiers)), taken);
        // A key that was not taken must leave the user's clipboard as it was.
        QCOMPARE(m_board->string(), taken ? QStringLiteral("Hi there") : QStringLiteral("the user's text"));
    }

    void returnInsertsOnlyWhenItMay()
    {
        // Still composing: nothing.
        type(QStringLiteral("Salut"));
        composer().start();
        QVERIFY(!shortcut(Qt::Key_Return));
        // A blank output: nothing.
        m_engine->last(QStringLiteral("compose"))->answer(QStringLiteral("  "));
        QVERIFY(!shortcut(Qt::Key_Enter, Qt::KeypadModifier));
        // With Ctrl held it is no insert either.
        openDone(QStringLiteral("Salut"), QStringLiteral("Hi"));
        QVERIFY(!shortcut(Qt::Key_Return, Qt::ControlModifier));
        // Keypad Enter writes the output over the whole input and closes the card.
        QVERIFY(shortcut(Qt::Key_Enter, Qt::KeypadModifier));
        // The write selects the whole of "Salut" and pastes over it. The card closes only once
        // that has succeeded.
        QTRY_VERIFY(!panelShown());
        QCOMPARE(m_value, QStringLiteral("Hi"));
        QCOMPARE(m_board->string(), QStringLiteral("the user's text"));
    }

    void digitsPickTones()
    {
        type(QStringLiteral("Salut"));
        composer().start();
        const auto card = model();
        QCOMPARE(card->availableTones().size(), 6);
        QCOMPARE(m_engine->count(QStringLiteral("compose")), 1);
        // The digit counts from one: natural, business, friendly, so 3 picks friendly. Picking a
        // tone starts a new compose request at once.
        QVERIFY(shortcut(Qt::Key_3, {}, QStringLiteral("3")));
        QCOMPARE(card->tone(), Tone(Tone::friendly));
        QCOMPARE(m_engine->count(QStringLiteral("compose")), 2);
        QCOMPARE(m_engine->last(QStringLiteral("compose"))->tone, Tone(Tone::friendly));
        // The first run was cancelled by the second.
        QVERIFY(m_engine->replies.first()->context.isCancelled());

        // Six tones are offered, so 1 to 6 are valid, and 0 and 7 lie just outside on either side.
        for (const int key : {int(Qt::Key_0), int(Qt::Key_7)})
            QVERIFY(!shortcut(key));
        QVERIFY(!shortcut(Qt::Key_2, Qt::ControlModifier));
        QVERIFY(!shortcut(Qt::Key_2, Qt::MetaModifier));
        card->setWriting(true);
        QVERIFY(!shortcut(Qt::Key_2));
        card->setWriting(false);
        QCOMPARE(card->tone(), Tone(Tone::friendly));
        QCOMPARE(m_engine->count(QStringLiteral("compose")), 2);
    }

    void placement_data()
    {
        QTest::addColumn<QPointF>("pointer");
        QTest::addColumn<QRectF>("visible");
        QTest::addColumn<QRectF>("expected");
        const QRectF visible(0, 0, 1440, 875);
        // The panel is 420 by 410 and hangs centred 16 below the pointer, with y pointing up: 700
        // - 210 = 490 and 600 - 16 - 410 = 174.
        QTest::newRow("middle") << QPointF(700, 600) << visible << QRectF(490, 174, 420, 410);
        // Centring would give 5 - 210 = -205, so the panel is held at a margin of 8. On the right
        // the limit is 1440 - 420 - 8 = 1012.
        QTest::newRow("5 from the left edge") << QPointF(5, 600) << visible << QRectF(8, 174, 420, 410);
        QTest::newRow("near the right edge") << QPointF(1430, 600) << visible << QRectF(1012, 174, 420, 410);
        // Below the pointer the panel would start at 100 - 426 = -326, under the visible area, so
        // it goes 20 above the pointer instead: 100 + 20 = 120.
        QTest::newRow("near the bottom") << QPointF(700, 100) << visible << QRectF(490, 120, 420, 410);
        // Here 430 - 426 = 4 would still be on the screen but under the visible area that begins
        // at 60, so the panel goes to 430 + 20 = 450. This tells the visible area from the full
        // frame.
        QTest::newRow("above a dock") << QPointF(700, 430) << QRectF(0, 60, 1440, 815) << QRectF(490, 450, 420, 410);
        // The panel is wider than the area, so both margins cannot be kept. The left one would
        // give 8, the right one 300 - 420 - 8 = -128, and the right one is applied last.
        QTest::newRow("too narrow: the right margin wins")
            << QPointF(150, 600) << QRectF(0, 0, 300, 875) << QRectF(-128, 174, 420, 410);
        // No screen holds the pointer, so nothing is corrected and the plain formula stands: -500
        // - 210 = -710 and 100 - 426 = -326.
        QTest::newRow("off every screen") << QPointF(-500, 100) << visible << QRectF(-710, -326, 420, 410);
    }

    void placement()
    {
        QFETCH(QPointF, pointer);
        QFETCH(QRectF, visible);
        QFETCH(QRectF, expected);
        const QRectF frame(0, 0, std::max(1440.0, visible.width()), 900);
        const QList<Screens::Screen> screens{Screens::Screen{QStringLiteral("main"), frame, visible, 1}};
        QCOMPARE(InputComposerController::positionNearCursor(pointer, screens), expected);
    }

    void placementOnTheScreenUnderThePointer()
    {
        const QList<Screens::Screen> screens{
            Screens::Screen{QStringLiteral("left"), QRectF(0, 0, 1000, 800), QRectF(0, 0, 1000, 800), 1},
            Screens::Screen{QStringLiteral("right"), QRectF(1000, 0, 1000, 800), QRectF(1000, 0, 1000, 800), 1}};
        // On the right screen's left edge the panel keeps inside that screen.
        QCOMPARE(InputComposerController::positionNearCursor(QPointF(1005, 500), screens).x(), 1008.0);
        // The shared bottom edge belongs to no screen there (y up): nothing is moved.
        QCOMPARE(InputComposerController::positionNearCursor(QPointF(5, 0), screens), QRectF(-205, -426, 420, 410));
    }

    void outsideClicksCloseAnUnpinnedCard()
    {
        type(QStringLiteral("Salut"));
        composer().start();
        // Qt gives the panel's geometry with y pointing down, while the fake pointer uses y
        // pointing up, so the frame is converted before points are taken from it.
        const QRectF frame
            = ScreenGeometry::toYUp(QRectF(composer().panel()->geometry()), ScreenGeometry::primaryGeometry());
        // The event carries only its kind and whether it is ours; the place of the click is read
        // from the pointer, which therefore has to be moved first. Events are processed
        // afterwards, so a reaction that is queued has happened by the time the test looks.
        const auto click = [&](QPointF where, InputEvent::Kind kind = InputEvent::Kind::leftMouseDown,
                               bool own = false) {
            m_screens->pointer = where;
            InputEvent event;
            event.kind = kind;
            event.isOwn = own;
            m_monitor->send(event);
            QCoreApplication::processEvents();
        };
        QVERIFY(m_monitor->isListening());
        click(frame.center());
        QVERIFY(panelShown());
        click(frame.topLeft() + QPointF(1, 1), InputEvent::Kind::rightMouseDown);
        QVERIFY(panelShown());
        // Outside the panel, but marked as our own event, so it does not count as a click
        // elsewhere.
        click(QPointF(5, 5), InputEvent::Kind::leftMouseDown, true);
        QVERIFY(panelShown());
        click(QPointF(5, 5), InputEvent::Kind::scrollWheel);
        QVERIFY(panelShown());
        model()->setPinned(true);
        click(QPointF(5, 5));
        QVERIFY(panelShown());
        model()->setPinned(false);
        // The same point as before with the pin taken off, so it was the pin that kept the card
        // open. Right clicks close it just as left ones do.
        click(QPointF(5, 5), InputEvent::Kind::rightMouseDown);
        QVERIFY(!panelShown());
    }

    // ---- Composing ----

    void writingLanguageFallbacks_data()
    {
        QTest::addColumn<QString>("writing");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("expected");
        // The writing language comes first, then the target language, then English. A code counts
        // only if it is a known one, which "xx-Nope" and "en-US" are not.
        QTest::newRow("writing language") << "fr" << "de" << "fr";
        QTest::newRow("unknown writing language") << "xx-Nope" << "de" << "de";
        QTest::newRow("neither known") << "xx-Nope" << "en-US" << "en";
    }

    void writingLanguageFallbacks()
    {
        QFETCH(QString, writing);
        QFETCH(QString, target);
        QFETCH(QString, expected);
        AppSettings::shared().setWritingLanguageCode(writing);
        AppSettings::shared().setTargetLanguageCode(target);
        type(QStringLiteral("Salut"));
        composer().start();
        QCOMPARE(m_engine->last(QStringLiteral("compose"))->target.code, expected);
        QCOMPARE(model()->targetName(), m_engine->last(QStringLiteral("compose"))->target.displayName());
    }

    void japaneseBusinessTurnsNaturalWithAnotherLanguage()
    {
        AppSettings::shared().setWritingLanguageCode(QStringLiteral("ja"));
        auto card = openDone(QStringLiteral("Hello"), QStringLiteral("こんにちは"));
        QCOMPARE(card->availableTones().size(), 7);
        QVERIFY(shortcut(Qt::Key_6, {}, QStringLiteral("6")));
        QCOMPARE(m_engine->last(QStringLiteral("compose"))->tone, Tone(Tone::japaneseBusiness));
        m_engine->last(QStringLiteral("compose"))->answer(QStringLiteral("お世話になっております"));

        // The language changes while the card is open. The next run reads the setting again, and
        // since the chosen tone is no longer offered, it falls back to natural before the request
        // goes out.
        AppSettings::shared().setWritingLanguageCode(QStringLiteral("en"));
        child<VeltoButton>(composer().view(), QStringLiteral("retranslateButton"))->click();
        QCOMPARE(card->tone(), Tone(Tone::natural));
        QCOMPARE(card->availableTones().size(), 6);
        QCOMPARE(m_engine->last(QStringLiteral("compose"))->tone, Tone(Tone::natural));
        // The old tone buttons are removed with a deferred delete, so they can still be found
        // until those events are delivered.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!composer().view()->findChild<VeltoButton*>(QStringLiteral("tone:japaneseBusiness")));

        // A tone button whose own click changes the tones offered.
        m_engine->last(QStringLiteral("compose"))->answer(QStringLiteral("Hello"));
        AppSettings::shared().setWritingLanguageCode(QStringLiteral("ja"));
        // The clicked button belongs to the bar that is rebuilt during its own click. It must
        // outlive that click, which is why the buttons may only be deleted later.
        child<VeltoButton>(composer().view(), QStringLiteral("tone:polite"))->click();
        QCOMPARE(card->tone(), Tone(Tone::polite));
        QCOMPARE(card->availableTones().size(), 7);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(composer().view()->findChild<VeltoButton*>(QStringLiteral("tone:japaneseBusiness")));
    }

    void resultAfterClosingIsDropped()
    {
        type(QStringLiteral("Salut"));
        composer().start();
        // Held by the test, so the model can still be examined after the card is closed.
        const auto card = model();
        composer().hide();
        QCOMPARE(status().phase(), QuickActionStatus::Phase::cancelled);
        const int before = historyCount();
        m_engine->last(QStringLiteral("compose"))->answer(QStringLiteral("Hi"));
        QCOMPARE(card->state(), ComposerModel::State::loading);
        QVERIFY(card->output().isEmpty());
        QCOMPARE(historyCount(), before);
        QCOMPARE(status().phase(), QuickActionStatus::Phase::cancelled);

        // A result of a card button's run after a newer run is dropped as well.
        auto fresh = openDone(QStringLiteral("Salut"), QStringLiteral("Hi"));
        child<VeltoButton>(composer().view(), QStringLiteral("retranslateButton"))->click();
        // Kept before the next key, because after it last() would return the newer request.
        const auto older = m_engine->last(QStringLiteral("compose"));
        QVERIFY(shortcut(Qt::Key_2, {}, QStringLiteral("2")));
        older->answer(QStringLiteral("stale"));
        QCOMPARE(fresh->state(), ComposerModel::State::loading);
        m_engine->last(QStringLiteral("compose"))->answer(QStringLiteral("Dear all"));
        QCOMPARE(fresh->output(), QStringLiteral("Dear all"));
    }

    void finishedCompositionIsRecordedAndReopens()
    {
        AppSettings::shared().setWritingLanguageCode(QStringLiteral("de"));
        const int before = historyCount();
        auto card = openDone(QStringLiteral("Salut tout le monde"), QStringLiteral("Hallo zusammen"));
        QCOMPARE(card->state(), ComposerModel::State::done);
        QCOMPARE(historyCount(), before + 1);
        // The store lists its newest entry first.
        const TranslationHistoryEntry newest = TranslationHistoryStore::shared().entries().value(0);
        QCOMPARE(newest.origin, QStringLiteral("Input"));
        QCOMPARE(newest.targetLanguageName, QStringLiteral("de"));
        QCOMPARE(newest.translation, QStringLiteral("Hallo zusammen"));

        QCOMPARE(status().phase(), QuickActionStatus::Phase::ready);
        QCOMPARE(status().result(), QStringLiteral("Hallo zusammen"));
        QCOMPARE(status().detail(), QStringLiteral("Operation completed · Click to expand to view results"));
        QCOMPARE(status().reopenTitle(), QStringLiteral("Open results overlay"));
        QVERIFY(status().canReopen());
        // Closing leaves the finished entry; reopening brings the card back to the front.
        composer().hide();
        // Unlike closing during a run, which cancels the entry, closing after the result leaves it
        // ready and its result available.
        QCOMPARE(status().phase(), QuickActionStatus::Phase::ready);
        status().performReopen();
        QVERIFY(panelShown());
        // A reopened card comes back without the key and click monitors that start() installs.
        QVERIFY(!composer().monitorsInstalled());
    }

    void failedCompositionShowsInTheCard()
    {
        type(QStringLiteral("Salut"));
        composer().start();
        m_engine->last(QStringLiteral("compose"))->fail(QStringLiteral("LLM API Key"));
        QCOMPARE(status().phase(), QuickActionStatus::Phase::failed);
        QCOMPARE(status().detail(), QStringLiteral("LLM API Key"));
        QVERIFY(status().result().isEmpty());
        QCOMPARE(model()->state(), ComposerModel::State::failed);
        QCOMPARE(model()->error(), QStringLiteral("LLM API Key"));
        // The open card already shows the error, so the capsule stays small. It expands for
        // failures that have no card to appear in.
        QVERIFY(!AppState::shared().capsuleExpanded());
        QVERIFY(panelShown());
    }

    void backTranslation_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("detected"); // the recogniser's language, empty for none
        QTest::addColumn<QString>("answer");   // "<fail>", "<nothing>" or the text; empty: not asked
        QTest::addColumn<QString>("shown");    // the box's text, "<none>" without a box
        QTest::newRow("switched off") << false << "fr" << "" << "<none>";
        QTest::newRow("language not detected") << true << "" << "" << "<none>";
        QTest::newRow("draft already in the writing language") << true << "en" << "" << "<none>";
        // The spaces and the line break around the answer are trimmed before it is shown.
        QTest::newRow("translated back") << true << "fr" << " Bonjour à tous \n" << "Bonjour à tous";
        QTest::newRow("router fails") << true << "fr" << "<fail>" << "Back translation is unavailable.";
        QTest::newRow("empty answer") << true << "fr" << "  " << "Back translation is unavailable.";
        QTest::newRow("no answer at all") << true << "fr" << "<nothing>" << "Back translation is unavailable.";
    }

    void backTranslation()
    {
        QFETCH(bool, enabled);
        QFETCH(QString, detected);
        QFETCH(QString, answer);
        QFETCH(QString, shown);
        AppSettings::shared().setInputBackTranslationEnabled(enabled);
        if (!detected.isEmpty())
            m_recognizer->setHypotheses({{detected, 0.9}});
        auto card = openDone(QStringLiteral("Bonjour à tous"), QStringLiteral("Hello everyone"));
        const auto request = m_engine->last(QStringLiteral("translate"));
        // An empty cell means that no request may be made at all: the setting is off, no language
        // was detected, or the draft is already in the writing language and there is nothing to
        // compare.
        if (answer.isEmpty()) {
            QVERIFY(!request);
            QVERIFY(!card->backTranslationLoading());
            QVERIFY(child<QWidget>(composer().view(), QStringLiteral("backTranslationBox"))->isHidden());
            return;
        }
        QVERIFY(request);
        QCOMPARE(request->text, QStringLiteral("Hello everyone"));
        // The check runs the other way round: from the writing language back into the language
        // detected in the draft.
        QCOMPARE(request->source->code, QStringLiteral("en"));
        QCOMPARE(request->target.code, QStringLiteral("fr"));
        QVERIFY(card->backTranslationLoading());
        QCOMPARE(card->backTranslationTargetName(), QStringLiteral("French"));
        if (answer == QLatin1String("<fail>"))
            request->fail(QStringLiteral("offline"));
        else if (answer == QLatin1String("<nothing>"))
            request->answerNothing();
        else
            request->answer(answer);
        QVERIFY(!card->backTranslationLoading());
        QCOMPARE(child<QLabel>(composer().view(), QStringLiteral("backTranslation"))->text(), shown);
        // The composed text stays whatever the check gave.
        QCOMPARE(card->output(), QStringLiteral("Hello everyone"));
        QCOMPARE(card->state(), ComposerModel::State::done);
    }

    void backTranslationOfAnOlderRunIsDropped()
    {
        AppSettings::shared().setInputBackTranslationEnabled(true);
        m_recognizer->setHypotheses({{QStringLiteral("fr"), 0.9}});
        auto card = openDone(QStringLiteral("Bonjour"), QStringLiteral("Hello"));
        const auto check = m_engine->last(QStringLiteral("translate"));
        QVERIFY(shortcut(Qt::Key_2, {}, QStringLiteral("2")));
        // The new run clears the waiting check at once, without an answer to it. The late reply
        // then belongs to an older run and must change nothing.
        QVERIFY(!card->backTranslationLoading());
        check->answer(QStringLiteral("Salut"));
        QVERIFY(card->backTranslation().isEmpty());
        QVERIFY(!card->backTranslationUnavailable());
    }

    // ---- Inserting ----

    void insertRefusedBeforeThePasteStaysAvailable()
    {
        auto card = openDone(QStringLiteral("Salut"), QStringLiteral("Hi"));
        // The user kept typing.
        type(QStringLiteral("Salut !"));
        child<VeltoButton>(composer().view(), QStringLiteral("insertButton"))->click();
        QTRY_VERIFY(!card->isWriting());
        // The input no longer holds the "Salut" that the card was opened with. The write stops
        // before anything is pasted, so the user may try again.
        QCOMPARE(card->error(), WriteBackSession::contentChangedMessage());
        QVERIFY(card->canInsert());
        QVERIFY(panelShown());
        QCOMPARE(m_value, QStringLiteral("Salut !"));
    }

    void insertFailedAfterThePasteIsNotOfferedAgain()
    {
        auto card = openDone(QStringLiteral("Salut"), QStringLiteral("Hi"));
        // The paste is sent but changes nothing. From then on the composer cannot tell whether the
        // text may still arrive, and a second insert could put it in twice, so it is no longer
        // offered.
        m_pasteIgnored = true;
        QVERIFY(shortcut(Qt::Key_Return));
        QTRY_VERIFY(!card->isWriting());
        QVERIFY(card->error());
        QVERIFY(!card->canInsert());
        QVERIFY(panelShown());
        QVERIFY(!child<VeltoButton>(composer().view(), QStringLiteral("insertButton"))->isEnabled());
        QVERIFY(child<CopyActionButton>(composer().view(), QStringLiteral("copyButton"))->isEnabled());
        QVERIFY(!shortcut(Qt::Key_Return));
        // The clipboard is given back after a failed write too.
        QCOMPARE(m_board->string(), QStringLiteral("the user's text"));
    }

    // ---- In place ----

    void inPlaceOffOrBusy()
    {
        type(QStringLiteral("Guten Morgen"));
        AppSettings::shared().setInputInPlaceEnabled(false);
        composer().translateFocusedInputInPlace();
        // The run would start from the event loop, so it is given the chance to do so before the
        // test concludes that there was no request.
        QCoreApplication::processEvents();
        QCOMPARE(m_engine->replies.size(), 0);

        AppSettings::shared().setInputInPlaceEnabled(true);
        composer().translateFocusedInputInPlace();
        QTRY_COMPARE(m_engine->replies.size(), 1);
        composer().translateFocusedInputInPlace();
        QCoreApplication::processEvents();
        QCOMPARE(m_engine->replies.size(), 1);
        m_engine->last(QStringLiteral("translate"))->answer(QStringLiteral("Good morning"));

        // The composer open on the screen keeps it out too.
        openDone(QStringLiteral("Salut"), QStringLiteral("Hi"));
        const int requests = int(m_engine->replies.size());
        composer().translateFocusedInputInPlace();
        QCoreApplication::processEvents();
        QCOMPARE(m_engine->replies.size(), requests);
    }

    void inPlaceLengths_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("translated");
        // Three emoji joined into one visible character that takes eight UTF-16 units. It shows
        // that the limits count what the user sees: 4,000 families are 32,000 units and still
        // pass.
        const QString family = QStringLiteral("👨‍👩‍👧");
        QTest::newRow("one character") << "  x \n" << false;
        QTest::newRow("two characters") << " ok " << true;
        QTest::newRow("two characters, one a family") << (QStringLiteral("a") + family) << true;
        // The line break and the two spaces make it 4,003 in all. It passes because the text is
        // trimmed before it is counted.
        QTest::newRow("4,000 characters") << ("\n" + QString(4000, QLatin1Char('a')) + "  ") << true;
        QTest::newRow("4,001 characters") << QString(4001, QLatin1Char('a')) << false;
        QTest::newRow("4,000 families") << QStringList(4000, family).join(QString()) << true;
    }

    void inPlaceLengths()
    {
        QFETCH(QString, value);
        QFETCH(bool, translated);
        type(value);
        composer().translateFocusedInputInPlace();
        // Some rows expect no request, so there is nothing to wait for; a short turn of the event
        // loop gives an unwanted one time to appear.
        QTest::qWait(1);
        QCoreApplication::processEvents();
        const auto request = m_engine->last(QStringLiteral("translate"));
        QCOMPARE(bool(request), translated);
        if (request)
            QCOMPARE(request->text, value.trimmed());
    }

    void inPlaceReplacesTheWholeInput()
    {
        type(QStringLiteral("  Guten Morgen\n"));
        const int before = historyCount();
        composer().translateFocusedInputInPlace();
        QTRY_VERIFY(m_engine->last(QStringLiteral("translate")));
        QCOMPARE(status().title(), QStringLiteral("In-place translation of input box"));
        QCOMPARE(status().detail(), QStringLiteral("Translating input box content..."));
        // The in-place run names no source language and leaves it to the engine.
        QVERIFY(!m_engine->last(QStringLiteral("translate"))->source);
        m_engine->last(QStringLiteral("translate"))->answer(QStringLiteral(" Good morning \n"));
        QTRY_VERIFY(!composer().isInPlaceRunning());
        // The answer is trimmed, and it replaces the whole input, including the spaces and the
        // line break that were around the draft.
        QCOMPARE(m_value, QStringLiteral("Good morning"));
        QCOMPARE(status().phase(), QuickActionStatus::Phase::ready);
        QCOMPARE(status().detail(), QStringLiteral("Replaced in place · Press Ctrl+Z to undo"));
        QCOMPARE(status().result(), QStringLiteral("Good morning"));
        QVERIFY(!status().canReopen());
        QCOMPARE(historyCount(), before + 1);
        const TranslationHistoryEntry newest = TranslationHistoryStore::shared().entries().value(0);
        QCOMPARE(newest.origin, QStringLiteral("Input In Place"));
        QCOMPARE(newest.targetLanguageName, QStringLiteral("en"));
        QCOMPARE(m_board->string(), QStringLiteral("the user's text"));
    }

    void inPlaceAlreadyInTheTarget()
    {
        type(QStringLiteral("Good morning"));
        const int before = historyCount();
        composer().translateFocusedInputInPlace();
        QTRY_VERIFY(m_engine->last(QStringLiteral("translate")));
        m_engine->last(QStringLiteral("translate"))->answer(QStringLiteral("Good morning"));
        QCOMPARE(status().phase(), QuickActionStatus::Phase::ready);
        // An answer equal to the input counts as nothing to do: the input is not written, no
        // history entry is made, and the run still ends as a success.
        QCOMPARE(status().detail(), QStringLiteral("The content is already English"));
        QCOMPARE(m_value, QStringLiteral("Good morning"));
        QCOMPARE(historyCount(), before);
    }

    void inPlaceFocusLostBeforeTheRun()
    {
        type(QStringLiteral("Guten Morgen"));
        QSignalSpy phases(&status(), &QuickActionStatus::phaseChanged);
        composer().translateFocusedInputInPlace();
        // The call returns before the run really begins, so the focus can be moved in between. The
        // run then ends silently, without a status entry or a request.
        m_workspace->setFrontmost(m_other);
        QTRY_VERIFY(!composer().isInPlaceRunning());
        QCOMPARE(phases.count(), 0);
        QCOMPARE(m_engine->replies.size(), 0);
    }

    void inPlaceFailures_data()
    {
        QTest::addColumn<bool>("routerFails");
        QTest::addColumn<QString>("result");
        QTest::newRow("the router fails") << true << "";
        QTest::newRow("the write fails") << false << "Good morning";
    }

    void inPlaceFailures()
    {
        QFETCH(bool, routerFails);
        QFETCH(QString, result);
        type(QStringLiteral("Guten Morgen"));
        // Set for both rows, but it matters only for the second: when the router fails, the run
        // ends before any paste.
        m_pasteIgnored = true;
        composer().translateFocusedInputInPlace();
        QTRY_VERIFY(m_engine->last(QStringLiteral("translate")));
        if (routerFails)
            m_engine->last(QStringLiteral("translate"))->fail(QStringLiteral("The engine is down"));
        else
            m_engine->last(QStringLiteral("translate"))->answer(QStringLiteral("Good morning"));
        QTRY_VERIFY(!composer().isInPlaceRunning());
        QCOMPARE(status().phase(), QuickActionStatus::Phase::failed);
        if (routerFails)
            QCOMPARE(status().detail(), QStringLiteral("The engine is down"));
        // When only the write fails, the translation stays in the entry, so the user does not lose
        // it.
        QCOMPARE(status().result(), result);
        QVERIFY(AppState::shared().capsuleExpanded());
    }

    void inPlaceUnreadableOrEmbedded()
    {
        // A value accessibility cannot give: the failure, and no translation.
        m_ax->set(m_input, valueName, AXValue{});
        composer().translateFocusedInputInPlace();
        // Checked without waiting: the value is read within the call, so the failure is already
        // there when it returns.
        QCOMPARE(status().phase(), QuickActionStatus::Phase::failed);
        QCOMPARE(status().detail(), InputComposerController::unverifiableMessage());
        QCOMPARE(m_engine->replies.size(), 0);

        // An inline image: the composer opens instead, and the input is left alone.
        const QString withImage = QStringLiteral("Voir ") + QChar(0xFFFC);
        type(withImage);
        composer().translateFocusedInputInPlace();
        // With an embedded object the call falls back to the composer, which can show a result
        // without writing it. No translate request is made.
        QVERIFY(panelShown());
        QCOMPARE(model()->source(), withImage);
        QCOMPARE(model()->writeIssue(), WriteBackSession::embeddedObjectMessage());
        QVERIFY(!composer().writeSession());
        QCOMPARE(m_engine->count(QStringLiteral("translate")), 0);
        QCOMPARE(m_value, withImage);
    }
};

// Supplies main() with the application object that the widgets need. The moc output is included
// after it because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(TestInputComposer)
#include "tst_InputComposer.moc"
