/*
 * Feeds fixed input to the interface language choice, the Accessibility texts, the quick-action
 * status, the classification of targets and browser errors, the hotkeys and the custom selection
 * actions, and compares the answers. The tests do not depend on one another, but two of them touch
 * process-wide objects: one swaps the PrivacyAccess service and puts it back, the other starts the
 * shared LastActiveAppTracker and emits a workspace signal. Where no single comparison fits,
 * record() notes the failure in words and the test goes on or returns. A browser missing from the
 * catalogue or an action list that does not decode is raised as an exception instead.
 */
#include "App/Regression/RuntimeTests+Core.h"

#include "App/Capsule/TargetMonitor.h"
#include "App/CustomSelectionAction.h"
#include "App/Permissions.h"
#include "App/QuickActionStatus.h"
#include "App/Regression/CoreDescriptions.h"
#include "App/Regression/RegressionAssert.h"
#include "App/Regression/RegressionLog.h"
#include "Capture/LastActiveAppTracker.h"
#include "Capture/Web/BrowserScriptAccess.h"
#include "Capture/Web/BrowserScriptCapture.h"
#include "Hotkey/HotkeySpec.h"
#include "Platform/PrivacyAccess.h"
#include "Platform/Services.h"
#include "Platform/Workspace.h"
#include "Translate/BrowserProfile.h"
#include "Translate/InterfaceLanguage.h"
#include "UI/Office/OfficeReadingController.h"
#include "UI/Selection/SelectionCardController.h"
#include "UI/Selection/SelectionToolbarController.h"
#include "Util/Localization.h"
#include "Util/ProductIdentity.h"
#include "Util/Text/Uuid.h"

#include <QCoreApplication>
#include <QWidget>

#include <stdexcept>
#include <variant>

namespace {

// The settings label every interface language must translate.
const char* const interfaceLanguageKey = LN("Interface language");

// Only notes the failure. A caller whose next step needs the missing thing has to skip or return
// by itself.
void record(const QString& message) {
    RegressionLog::shared().record(message);
}

BrowserProfile catalogProfile(const QString& bundleID) {
    // The catalogue always holds the browsers the tests name; a missing row ends the run.
    return BrowserProfile::profile(bundleID).value();
}

// fromError takes an exception pointer, so the error held by the variant is wrapped in one. The
// generic lambda is instantiated for each alternative and keeps its type; wrapping the variant
// itself would hide the error's type from fromError.
BrowserScriptAccess::Check checkOf(const BrowserScriptCapture::Failure& failure) {
    return BrowserScriptAccess::Check::fromError(
        std::visit([](const auto& error) { return std::make_exception_ptr(error); }, failure));
}

// Where Accessibility is a switch of the desktop, the diagnostic explains the switch whatever
// the path. The paths are compared as data against the explanations of a system that keeps a
// permission record per application, so that system's answer stands in while the test runs.
class RecordKeepingPrivacy {
public:
    // The service in place is fetched in the initialiser list, before the body installs the fake;
    // the other way round the destructor would put the fake back.
    RecordKeepingPrivacy()
        : m_previous(Platform::Services::shared<Platform::PrivacyAccess>()) {
        auto fake = std::make_shared<Platform::FakePrivacyAccess>();
        fake->grant = Platform::PrivacyAccess::AccessibilityGrant::systemRecord;
        Platform::Services::install<Platform::PrivacyAccess>(fake);
    }
    // Runs on each way out of the test, an exception included, so later tests meet the earlier
    // service again. Nested instances must end in reverse order, because each restores what it
    // found.
    ~RecordKeepingPrivacy() { Platform::Services::install<Platform::PrivacyAccess>(m_previous); }
    Q_DISABLE_COPY_MOVE(RecordKeepingPrivacy)

private:
    // Shares ownership of the replaced service, which keeps it alive while the fake stands in its
    // place.
    std::shared_ptr<Platform::PrivacyAccess> m_previous;
};

} // namespace

namespace RuntimeTests {

void testInterfaceLanguageNegotiation() {
    // The region is dropped (ja-JP gives ja), an underscore separates as well as a hyphen, and
    // Chinese is resolved to a script by region: HK to Hant, CN to Hans. "korean" must give
    // nothing, which rules out matching on the first two letters.
    const std::pair<QString, std::optional<QString>> normalizations[] = {
        {QStringLiteral("ja-JP"), QStringLiteral("ja")},
        {QStringLiteral("ko_KR"), QStringLiteral("ko")},
        {QStringLiteral("zh-HK"), QStringLiteral("zh-Hant")},
        {QStringLiteral("zh-CN"), QStringLiteral("zh-Hans")},
        {QStringLiteral("korean"), std::nullopt},
    };
    for (const auto& [input, expected] : normalizations)
        XCTAssertEqual(InterfaceLanguage::normalized(input), expected);

    // The user's order decides: fr-FR has no match and is passed over, and ja-JP is taken before
    // en is reached. With de-DE alone nothing matches, and the answer is the fallback en.
    XCTAssertEqual(InterfaceLanguage::preferredCode(
                       {QStringLiteral("fr-FR"), QStringLiteral("ja-JP"), QStringLiteral("en")}),
                   QStringLiteral("ja"));
    XCTAssertEqual(InterfaceLanguage::preferredCode({QStringLiteral("de-DE")}), QStringLiteral("en"));

    // The catalogues are compiled into the executable, so they are checked on every run. English
    // is the language of the sources and has none.
    for (const QString& code : InterfaceLanguage::supported()) {
        if (code == QLatin1String("en"))
            continue;
        // Without tables the entry checks below could only fail for the same reason, so the
        // language is reported once and skipped.
        if (!Localization::hasTables(code)) {
            record(QStringLiteral("Missing bundled interface language: ") + code);
            continue;
        }
        XCTAssertTrue(!Localization::tableEntry(interfaceLanguageKey, code).isEmpty());
        // An entry may exist and still repeat the English text. For Japanese and Korean the
        // wording must differ from the key, which also catches a lookup that falls back to the
        // key.
        if (code == QLatin1String("ja") || code == QLatin1String("ko"))
            XCTAssertTrue(Localization::translate(interfaceLanguageKey, code) != QLatin1String(interfaceLanguageKey));
    }
}

void testAccessibilityDiagnosticMessages() {
    // Has to exist before the first message is requested, and stays in place until the last one
    // has been compared.
    const RecordKeepingPrivacy privacy;
    // Each path pairs with fragments the message must contain, not with the full sentence, so the
    // rest of the wording may change. The fragments speak of a temporary archive and the
    // Applications folder for the translocated copy, of Downloads and the one-click repair for the
    // second, and of an update over the old copy, the repair and a restart for the installed one.
    const std::pair<QString, QStringList> cases[] = {
        {QStringLiteral("/private/var/folders/xx/yy/T/AppTranslocation/12345678-1234/d/Veltora Pro.app"),
         {QStringLiteral("临时压缩包"), QStringLiteral("应用程序")}},
        {QStringLiteral("/Users/tester/Downloads/Veltora Pro.app"),
         {QStringLiteral("Downloads"), QStringLiteral("一键修复权限")}},
        {QStringLiteral("/Applications/Veltora Pro.app"),
         {QStringLiteral("覆盖更新"), QStringLiteral("一键修复权限"), QStringLiteral("重启 App")}},
    };
    for (const auto& [path, expected] : cases) {
        const QString message = Permissions::accessibilityDiagnosticMessage(path);
        for (const QString& text : expected)
            XCTAssertTrue(message.contains(text));
    }
}

// Each begin() hands out an identifier, and a report counts only if it carries the identifier of
// the action now running. That keeps a slow earlier action from overwriting the status of the one
// that replaced it.
void testQuickActionStatusRejectsStaleResults() {
    QuickActionStatus status;
    using Phase = QuickActionStatus::Phase;
    const QString translating = L("Translating…");
    const QString completed = L("Operation completed · Click to expand to view results");
    const QString reopenTitle = L("Open results overlay");

    const QUuid first = status.begin(QStringLiteral("Reading"), translating);
    // Makes `first` stale. The three calls below report completion, cancellation and failure under
    // it, and after each one the status must still be running.
    const QUuid second = status.begin(QStringLiteral("Writing"), translating);

    status.complete(first, completed, QStringLiteral("stale"), reopenTitle, nullptr);
    XCTAssertTrue(status.phase() == Phase::running);
    XCTAssertEqual(status.result(), QString());

    status.cancel(first);
    XCTAssertTrue(status.phase() == Phase::running);

    status.fail(first, QStringLiteral("stale failure"), QString());
    XCTAssertTrue(status.phase() == Phase::running);

    bool reopened = false;
    // The callback writes to a local variable by reference, so it may run only while this test
    // does. performReopen() must call it before returning, because the flag is read on the next
    // line.
    status.complete(second, completed, QStringLiteral("latest"), reopenTitle, [&reopened] { reopened = true; });
    XCTAssertEqual(status.result(), QStringLiteral("latest"));
    XCTAssertTrue(status.canReopen());
    status.performReopen();
    XCTAssertTrue(reopened);

    // Cancelling also retires the identifier: a completion that arrives afterwards must not revive
    // the action. The result is empty and reopening is off, so neither "latest" nor its callback
    // from the previous action shows through.
    const QUuid third = status.begin(QStringLiteral("OCR"), translating);
    status.cancel(third);
    status.complete(third, completed, QStringLiteral("late completion"), reopenTitle, nullptr);
    XCTAssertEqual(status.phase(), Phase::cancelled);
    XCTAssertEqual(status.result(), QString());
    XCTAssertFalse(status.canReopen());
}

void testContextProbeRouting() {
    struct Case {
        QString bundleID;
        QString title;
        TargetMonitor::Kind expected;
    };
    // The application outweighs the title: Chrome stays web even with a title ending in .docx. An
    // unknown identifier with a plain title, as in the last row, ends up as an ordinary
    // application.
    const Case cases[] = {
        {QStringLiteral("com.google.Chrome"), QStringLiteral("report.docx"), TargetMonitor::Kind::web},
        {QStringLiteral("com.microsoft.Word"), QStringLiteral("Report"), TargetMonitor::Kind::document},
        {QStringLiteral("com.apple.Preview"), QStringLiteral("report.pdf"), TargetMonitor::Kind::document},
        {QStringLiteral("fixture.editor"), QStringLiteral("Inbox"), TargetMonitor::Kind::application},
    };
    for (const Case& c : cases)
        XCTAssertEqual(TargetMonitor::classify(c.bundleID, c.title), c.expected);
}

void testBrowserSwitchClassification() {
    using Check = BrowserScriptAccess::Check;
    const BrowserProfile chrome = catalogProfile(QStringLiteral("com.google.Chrome"));
    const BrowserProfile edge = catalogProfile(QStringLiteral("com.microsoft.edgemac"));
    const BrowserProfile safari = catalogProfile(QStringLiteral("com.apple.Safari"));

    const auto chromeSwitchOff = BrowserScriptCapture::classify(
        QStringLiteral("Google Chrome got an error: Executing JavaScript through AppleScript is turned off."), 12, chrome);
    // get_if gives null when the failure holds another alternative, so an unexpected kind of error
    // is recorded; std::get would throw and cut the test short.
    const auto* chromeError = std::get_if<CaptureError>(&chromeSwitchOff);
    if (chromeError && chromeError->kind() == CaptureError::Kind::javascriptFromAppleEventsDisabled)
        XCTAssertEqual(*chromeError, CaptureError::javascriptFromAppleEventsDisabled(chrome, BrowserScriptAccess::instructions(chrome)));
    else
        record(QStringLiteral("Expected javascriptFromAppleEventsDisabled for Chrome JS off"));

    // The number alone has to be enough for Edge, since no message text is given here.
    XCTAssertEqual(checkOf(BrowserScriptCapture::classify(QString(), 12, edge)), Check::of(Check::Kind::switchOff));

    const auto safariSwitchOff = BrowserScriptCapture::classify(
        QStringLiteral("You must enable the 'Allow JavaScript from Apple Events' option in Safari's Develop menu."), 1751,
        safari);
    const auto* safariError = std::get_if<CaptureError>(&safariSwitchOff);
    if (safariError && safariError->kind() == CaptureError::Kind::javascriptFromAppleEventsDisabled)
        XCTAssertEqual(*safariError, CaptureError::javascriptFromAppleEventsDisabled(safari, BrowserScriptAccess::instructions(safari)));
    else
        record(QStringLiteral("Expected javascriptFromAppleEventsDisabled for Safari JS off"));

    // A refused automation request is a missing permission, not a browser switch, and the message
    // must name the browser concerned.
    const auto denial =
        BrowserScriptCapture::classify(QStringLiteral("Not authorized to send Apple events to Google Chrome."), -1743, chrome);
    const auto* denialError = std::get_if<CaptureError>(&denial);
    if (denialError && denialError->kind() == CaptureError::Kind::permissionMissing)
        XCTAssertTrue(denialError->message().contains(chrome.displayName));
    else
        record(QStringLiteral("Expected permissionMissing for -1743 automation denial"));

    XCTAssertEqual(checkOf(safariSwitchOff), Check::of(Check::Kind::switchOff));
    // A browser that is not running and one without a web page say nothing about the switch, so
    // both ask for a web page instead of reporting the switch as off.
    XCTAssertEqual(Check::fromError(std::make_exception_ptr(ScriptRunError::notRunning(QStringLiteral("Safari")))),
                   Check::of(Check::Kind::webpageRequired));
    XCTAssertEqual(Check::fromError(std::make_exception_ptr(ScriptRunError::webpageRequired())),
                   Check::of(Check::Kind::webpageRequired));

    if (checkOf(denial).kind != Check::Kind::automationDenied)
        record(QStringLiteral("An Automation denial must be reported separately from the browser switch"));

    // This text also says that JavaScript is not allowed, but about one page. Taking such words
    // for the switch would send the user to a setting that is already on.
    const auto restricted =
        BrowserScriptCapture::classify(QStringLiteral("JavaScript is not allowed on this page."), 1, chrome);
    if (checkOf(restricted).kind != Check::Kind::failed)
        record(QStringLiteral("A restricted page must not be reported as the browser switch being off"));

    // The probe scripts are pure text, so they are checked for every browser, installed or not.
    // No script compiler for them exists on this desktop: they are never compiled here.
    for (const BrowserProfile& profile : {chrome, safari, edge}) {
        // The flag decides whether the script insists on a web page: without it the marker for a
        // missing page must be absent, with it the script has to read the tab's address.
        const BrowserScriptCapture capture{profile, Uuid::create()};
        XCTAssertFalse(capture.scriptSource(QStringLiteral("1+1"), false).contains(QLatin1String("__QX_NEEDS_WEB_PAGE__")));
        XCTAssertTrue(capture.scriptSource(QStringLiteral("'veltora-browser-ready'"), true)
                          .contains(QLatin1String("URL of theTab")));
    }
}

void testWorkspaceActivationTracking() {
    LastActiveAppTracker& tracker = LastActiveAppTracker::shared();
    // The tracker has to be listening before the signal is emitted below, or it would miss the
    // activation.
    tracker.start();

    Platform::Workspace* workspace = Platform::Services::get<Platform::Workspace>();
    std::optional<Platform::RunningApplication> fixture;
    if (workspace) {
        const qint64 ownProcess = QCoreApplication::applicationPid();
        for (const Platform::RunningApplication& app : workspace->allRunningApplications()) {
            const bool family = app.bundleIdentifier && ProductIdentity::familyBundleIDs.contains(*app.bundleIdentifier);
            // The fixture must lie outside the product: this process and the family's bundle
            // identifiers are skipped. An application without an identifier cannot be matched to
            // the family and is accepted.
            if (app.processIdentifier != ownProcess && !family) {
                fixture = app;
                break;
            }
        }
    }
    // Also catches a desktop without a workspace service: a fixture can be found only through one,
    // so past this point `workspace` is not null.
    if (!fixture) {
        record(QStringLiteral("No external application for activation fixture"));
        return;
    }

    // What the desktop backend emits when the window manager activates the application.
    Q_EMIT workspace->applicationActivated(*fixture);

    const std::optional<Platform::RunningApplication> last = tracker.last();
    // The process identifier is compared as an optional, so a tracker that remembered nothing
    // fails the assertion instead of being read through.
    XCTAssertEqual(last ? std::optional<qint64>(last->processIdentifier) : std::nullopt,
                   std::optional<qint64>(fixture->processIdentifier));
}

void testQuickTriggerDetectors() {
    const HotkeySpec specs[] = {{36, 2560}, {8, 2560}, {29, 256}};
    QStringList shown;
    for (const HotkeySpec& spec : specs)
        shown.append(spec.displayString());
    // The list is compared as a whole, in the order of `specs`.
    XCTAssertEqual(shown, QStringList{QStringLiteral("⌥⇧↩"), QStringLiteral("⌥⇧C"), QStringLiteral("⌘0")});

    for (const HotkeySpec& spec : specs) {
        // The stored form is the key code, a bar and the modifier mask, both in decimal: the spec
        // shown as ⌘0 is written 29|256. Built by hand here, so a change of the format decode()
        // accepts makes the test fail.
        const QString text = QString::number(spec.keyCode) + QLatin1Char('|') + QString::number(spec.carbonModifiers);
        XCTAssertEqual(HotkeySpec::decode(text), std::optional<HotkeySpec>(spec));
        XCTAssertFalse(spec.isMailSendShortcut());
    }
}

void testCustomSelectionActionsRoundTrip() {
    const QList<CustomSelectionAction>& actions = CustomSelectionAction::defaultActions();
    const auto decoded = CustomSelectionAction::listFromJsonData(CustomSelectionAction::listToJsonData(actions));
    // Dereferencing an empty result would be undefined behaviour, so a list that does not decode
    // ends the test here.
    if (!decoded)
        throw std::runtime_error("The built-in custom selection actions did not decode from their own JSON.");
    // List equality covers number and order as well as content, so an action dropped or moved by
    // the JSON form is noticed.
    XCTAssertEqual(*decoded, actions);
    // The toolbar's base size: a selection that cannot be written back, no custom action shown.
    XCTAssertEqual(QSizeF(SelectionToolbarController::wantedWidth(false, 0), SelectionToolbarController::height),
                   QSizeF(424, 46));
}

} // namespace RuntimeTests
