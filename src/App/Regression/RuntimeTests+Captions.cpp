#include "App/Regression/RuntimeTests+Captions.h"

#include "App/Regression/CaptionDescriptions.h"
#include "App/Regression/RegressionAssert.h"
#include "Platform/SpeechRecognizer.h"
#include "UI/Captions/LiveCaptionsController.h"
#include "UI/Captions/LiveCaptionsIssue.h"
#include "Util/UserDefaults.h"

namespace RuntimeTests {

namespace {

using Platform::SpeechError;

// The domains the desktop's recognition services report in.
const QString recognitionDomain = QStringLiteral("kLSRErrorDomain");
const QString assistantDomain = QStringLiteral("kAFAssistantErrorDomain");

// An error that carries no message of its own: its description only names its domain and code.
SpeechError plainError(const QString& domain, qint64 code, std::optional<SpeechError> underlying = std::nullopt) {
    return SpeechError(domain, code, QStringLiteral("%1 error %2.").arg(domain).arg(code), std::move(underlying));
}

} // namespace

void testCaptionsFailureOffersSpecificRecovery() {
    using Kind = LiveCaptionsIssue::Kind;
    using Pane = Permissions::SettingsPane;

    // The dictation switch is off, wrapped by the assistant service in an error of its own.
    const SpeechError dictationOff(recognitionDomain, 201, QStringLiteral("Localized system message"));
    const LiveCaptionsIssue issue = LiveCaptionsIssue::recognition(plainError(assistantDomain, 203, dictationOff));
    XCTAssertEqual(issue.kind, Kind::dictationDisabled);
    XCTAssertEqual(issue.settingsPane(), std::optional<Pane>(Pane::dictation));
    XCTAssertTrue(issue.details.value_or(QString()).contains(QStringLiteral("kLSRErrorDomain (201)")));

    // Code 201 means dictation only in the recognition domain.
    XCTAssertEqual(LiveCaptionsIssue::recognition(plainError(QStringLiteral("other"), 201)).kind, Kind::interrupted);
    XCTAssertEqual(LiveCaptionsIssue::recognition(plainError(recognitionDomain, 102)).kind, Kind::languageUnavailable);
    XCTAssertEqual(LiveCaptionsIssue::recognition(plainError(assistantDomain, 1700)).settingsPane(),
                   std::optional<Pane>(Pane::speechRecognition));
    XCTAssertEqual(LiveCaptionsIssue::recognition(plainError(assistantDomain, 1110)).kind, Kind::noSpeech);

    // A controller of the test's own over the standard preferences; it starts nothing.
    LiveCaptionsController controller(&UserDefaults::standard(), std::nullopt, 1);
    XCTAssertEqual(controller.actionTitle(), QStringLiteral("开启实时字幕"));

    controller.stop(false);
    controller.setIssue(issue);
    XCTAssertFalse(controller.isRunning());
    XCTAssertFalse(controller.isStarting());
    XCTAssertEqual(controller.statusTitle(), QStringLiteral("需要开启系统听写"));
    XCTAssertEqual(controller.actionTitle(), QStringLiteral("重试"));

    // The user's stop keeps the issue on show.
    controller.stop(true);
    XCTAssertEqual(controller.issue(), std::optional<LiveCaptionsIssue>(issue));
    XCTAssertEqual(controller.statusTitle(), issue.title());
}

} // namespace RuntimeTests
