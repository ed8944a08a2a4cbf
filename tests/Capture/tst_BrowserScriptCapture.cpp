// The browser table, the automation script built around a page's JavaScript, how failures of such
// a script are classified, and the capture errors' texts.
#include "Capture/Web/BrowserScriptAccess.h"
#include "Capture/Web/BrowserScriptCapture.h"

#include <QTest>

namespace {

// The identifier must be in the table, as the lookup's optional result is used without a test.
BrowserProfile row(const char* bundleID)
{
    return *BrowserProfile::profile(QString::fromLatin1(bundleID));
}

// A failure is either a CaptureError or a ScriptRunError. The generic lambda fits both because
// each has a description().
QString describe(const BrowserScriptCapture::Failure& failure)
{
    return std::visit([](const auto& e) { return e.description(); }, failure);
}

} // namespace

// No browser is started here: the tests call the table, the script builder and the classifier
// directly and compare plain values.
class TestBrowserScriptCapture : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void browserTable()
    {
        // Each row becomes one string, such as com.apple.Safari|Safari|Safari|safari, so a single
        // comparison covers all fields and the order of the table. Adding, moving or renaming a
        // browser means changing this list too.
        QStringList order;
        for (const BrowserProfile& p : BrowserProfile::all())
            order << p.bundleID + QLatin1Char('|') + p.appleScriptName + QLatin1Char('|') + p.displayName + QLatin1Char('|')
                         + (p.dialect == BrowserProfile::Dialect::safari ? QLatin1String("safari") : QLatin1String("chromium"));
        QCOMPARE(order, (QStringList{
                            QStringLiteral("com.apple.Safari|Safari|Safari|safari"),
                            QStringLiteral("com.google.Chrome|Google Chrome|Chrome|chromium"),
                            QStringLiteral("com.google.Chrome.canary|Google Chrome Canary|Chrome Canary|chromium"),
                            QStringLiteral("com.microsoft.edgemac|Microsoft Edge|Edge|chromium"),
                            QStringLiteral("com.brave.Browser|Brave Browser|Brave|chromium"),
                            QStringLiteral("company.thebrowser.Browser|Arc|Arc|chromium"),
                            QStringLiteral("com.vivaldi.Vivaldi|Vivaldi|Vivaldi|chromium"),
                            QStringLiteral("com.operasoftware.Opera|Opera|Opera|chromium"),
                            QStringLiteral("org.mozilla.firefox|Firefox|Firefox|chromium"),
                            QStringLiteral("org.chromium.Chromium|Chromium|Chromium|chromium"),
                        }));
        // Having no identifier is an ordinary input and gives no profile, the same as an unknown
        // one.
        QCOMPARE(BrowserProfile::profile(std::nullopt), std::nullopt);
        QCOMPARE(BrowserProfile::profile(QStringLiteral("com.google.chrome")), std::nullopt); // exact comparison
        QCOMPARE(BrowserProfile::profile(QStringLiteral("org.mozilla.firefox"))->displayName, QStringLiteral("Firefox"));
    }

    void scriptText()
    {
        // Contains both characters that need escaping in an AppleScript string, the quote and the
        // backslash.
        const QString js = QStringLiteral("document.title + \"\\\"\"");
        // Every quote gets a backslash before it and every backslash is doubled, so the four
        // characters "\"" at the end become \"\\\"\". Backslashes have to be handled before
        // quotes; the other way round, those added for the quotes would be doubled as well.
        const QString escaped = QStringLiteral("\"document.title + \\\"\\\\\\\"\\\"\"");
        // With false the address check is left out. Its place in the script stays as a line of
        // four spaces, which the expected text therefore contains.
        const QString safari = BrowserScriptCapture{row("com.apple.Safari"), QString()}.scriptSource(js, false);
        QCOMPARE(safari, QStringLiteral("tell application \"Safari\"\n"
                                        "    if (count of windows) is 0 then return \"__QX_NO_WINDOW__\"\n"
                                        "    set theTab to current tab of front window\n"
                                        "    \n"
                                        "    set theResult to do JavaScript ")
                             + escaped
                             + QStringLiteral(" in theTab\n"
                                              "    if theResult is missing value then return \"\"\n"
                                              "    return theResult as text\n"
                                              "end tell"));
        // With true the script reads the tab's address first and returns a marker, before any
        // JavaScript runs, if the address is missing or is neither http nor https. The Chromium
        // dialect also names the tab and the JavaScript command differently from Safari's.
        const QString edge = BrowserScriptCapture{row("com.microsoft.edgemac"), QString()}.scriptSource(js, true);
        QCOMPARE(edge, QStringLiteral("tell application \"Microsoft Edge\"\n"
                                      "    if (count of windows) is 0 then return \"__QX_NO_WINDOW__\"\n"
                                      "    set theTab to active tab of front window\n"
                                      "    set theURL to URL of theTab\n"
                                      "if theURL is missing value then return \"__QX_NEEDS_WEB_PAGE__\"\n"
                                      "if theURL does not start with \"https://\" and theURL does not start with \"http://\" "
                                      "then return \"__QX_NEEDS_WEB_PAGE__\"\n"
                                      "    set theResult to execute theTab javascript ")
                           + escaped
                           + QStringLiteral("\n"
                                            "    if theResult is missing value then return \"\"\n"
                                            "    return theResult as text\n"
                                            "end tell"));
        // A Safari-dialect row always addresses "Safari", whatever its own name.
        BrowserProfile renamed = row("com.apple.Safari");
        // Only this copy is changed; the table keeps its own name for the row.
        renamed.appleScriptName = QStringLiteral("Safari Technology Preview");
        const BrowserScriptCapture renamedCapture{renamed, QString()};
        QVERIFY(renamedCapture.scriptSource(js, false).startsWith(QLatin1String("tell application \"Safari\"\n")));
    }

    void classify_data()
    {
        QTest::addColumn<QString>("bundleID");
        QTest::addColumn<QString>("message");
        QTest::addColumn<qint32>("code");
        QTest::addColumn<QString>("outcome"); // case name, then the payload that matters
        // Inside this function the name stands for this lambda and hides the profile lookup of the
        // same name above.
        auto row = [](const char* name, const char* bundleID, const char* message, qint32 code, const char* outcome) {
            QTest::newRow(name) << QString::fromUtf8(bundleID) << QString::fromUtf8(message) << code << QString::fromUtf8(outcome);
        };
        // Differs from the lambda before it only in taking the outcome as a QString, because these
        // texts are put together with arg().
        auto denial = [](const char* name, const char* bundleID, const char* message, qint32 code, const QString& outcome) {
            QTest::newRow(name) << QString::fromUtf8(bundleID) << QString::fromUtf8(message) << code << outcome;
        };
        // The placeholder occurs twice, and a single arg() call fills both with the browser's
        // display name.
        const QString denied = QStringLiteral("permission:Browser automation is not yet allowed for %1. Veltora Pro runs page "
                                              "scripts only in the %1 window that it opens with its own profile: choose \"Open "
                                              "Veltora Pro's browser window\" on the capsule's status card, then try web "
                                              "translation again.");
        // The code alone decides here, whatever the message says.
        denial("-1743 with any message", "com.google.Chrome", "whatever", -1743, denied.arg(QLatin1String("Chrome")));
        denial("-1744", "com.apple.Safari", "", -1744, denied.arg(QLatin1String("Safari")));
        // Code 1 says nothing about the cause, so this row and the Chinese one are recognised by
        // their message.
        denial("not authorized message", "com.brave.Browser", "Not authorized to send Apple events to Brave Browser.", 1, denied.arg(QLatin1String("Brave")));
        denial("Chinese refusal", "com.google.Chrome", "不允许发送 Apple 事件。", 1, denied.arg(QLatin1String("Chrome")));
        // The message points to the scripting switch and the code to a missing permission. The
        // permission has to be tested first, or this row would end as switchOff.
        denial("permission before switch", "com.google.Chrome", "JavaScript from Apple Events", -1743, denied.arg(QLatin1String("Chrome")));
        // Code 12 means the switch only for the Chromium dialect. The next row has the same code
        // with Safari and stays a plain execution failure.
        row("12 on chromium", "com.google.Chrome", "", 12, "switchOff:com.google.Chrome");
        row("12 on safari", "com.apple.Safari", "", 12, "executionFailed:12:");
        // The reverse case: 1751 counts for Safari alone, with either sign, and on a Chromium
        // browser it remains an execution failure.
        row("1751 on safari", "com.apple.Safari", "", 1751, "switchOff:com.apple.Safari");
        row("-1751 on safari", "com.apple.Safari", "", -1751, "switchOff:com.apple.Safari");
        row("1751 on chromium", "com.vivaldi.Vivaldi", "", 1751, "executionFailed:1751:");
        // Code 8 is not one of the known ones, so the wording of the refusal has to be enough.
        row("safari's refusal text", "com.apple.Safari", "You must enable the 'Allow JavaScript from Apple Events' option in Safari's Develop menu.", 8, "switchOff:com.apple.Safari");
        row("turned off text", "com.operasoftware.Opera", "Executing JavaScript through AppleScript is turned off.", 1, "switchOff:com.operasoftware.Opera");
        // The message is empty, so the code decides, and the text is built from the short display
        // name Edge. The next two rows reach the same result through their wording, with codes
        // that say nothing.
        row("-600", "com.microsoft.edgemac", "", -600, "unavailable:Edge is not running.");
        row("isn't running, unrelated code", "com.google.Chrome", "Google Chrome got an error: Application isn't running.", 7, "unavailable:Chrome is not running.");
        row("Chinese not running", "com.apple.Safari", "Safari 不是正在运行。", 0, "unavailable:Safari is not running.");
        // Words such as "not allowed" must not be enough for a missing permission: here the page
        // refuses the script, and the user would be sent to the wrong remedy.
        row("page forbids JavaScript", "com.google.Chrome", "JavaScript is not allowed on this page.", 1, "executionFailed:1:JavaScript is not allowed on this page.");
        // The message has to come back exactly as given, capitals included, however the classifier
        // compares it.
        row("capitalisation kept", "com.google.Chrome", "Some ERROR Text", -1, "executionFailed:-1:Some ERROR Text");
    }
    void classify()
    {
        QFETCH(QString, bundleID);
        QFETCH(QString, message);
        QFETCH(qint32, code);
        QFETCH(QString, outcome);
        // Every identifier in the rows above is in the table, which this unchecked access needs.
        const BrowserProfile profile = *BrowserProfile::profile(bundleID);
        const BrowserScriptCapture::Failure failure = BrowserScriptCapture::classify(message, code, profile);
        QString got;
        // Gives null when the variant holds the other type, so the else branch can take the
        // ScriptRunError without a further test.
        if (const auto* capture = std::get_if<CaptureError>(&failure)) {
            // Reduces each kind to a prefix and the one value that matters, so that a single
            // string comparison covers them all.
            switch (capture->kind()) {
            case CaptureError::Kind::permissionMissing: got = QStringLiteral("permission:") + capture->message(); break;
            case CaptureError::Kind::javascriptFromAppleEventsDisabled:
                got = QStringLiteral("switchOff:") + capture->profile().bundleID;
                break;
            case CaptureError::Kind::providerUnavailable: got = QStringLiteral("unavailable:") + capture->message(); break;
            // Matches no expected outcome, so an unforeseen kind fails its row.
            default: got = QStringLiteral("other capture error");
            }
        } else {
            const auto& script = std::get<ScriptRunError>(failure);
            // An empty message still leaves the second colon, as in executionFailed:12: for
            // Safari.
            got = QStringLiteral("executionFailed:%1:%2").arg(script.number()).arg(script.message());
        }
        QCOMPARE(got, outcome);
    }

    void captureErrorTexts()
    {
        QCOMPARE(CaptureError::emptyContent(QStringLiteral("Safari")).description(),
                 QStringLiteral("No text was captured from Safari, the page may be empty, rendered by canvas, or requires "
                                "scrolling to load. You can try \"OCR capture\"."));
        // These two kinds show their message unchanged, so whoever raises them must supply a
        // complete sentence for the user.
        QCOMPARE(CaptureError::permissionMissing(QStringLiteral("as given")).description(), QStringLiteral("as given"));
        QCOMPARE(CaptureError::providerUnavailable(QStringLiteral("as given")).description(), QStringLiteral("as given"));
        QCOMPARE(CaptureError::noTarget().description(), QStringLiteral("The foreground application window cannot be found."));
        const BrowserProfile edge = row("com.microsoft.edgemac");
        // The CaptureError converts to the variant that describe() takes. The expected text calls
        // instructions() as well, so only the opening sentence and the way the two are joined are
        // fixed here, not the wording of the instructions.
        QCOMPARE(describe(CaptureError::javascriptFromAppleEventsDisabled(edge, BrowserScriptAccess::instructions(edge))),
                 QStringLiteral("Browser scripting is disabled in Edge. ") + BrowserScriptAccess::instructions(edge));
    }
};

// Strings and table rows need no display, so a core application is enough.
QTEST_GUILESS_MAIN(TestBrowserScriptCapture)
#include "tst_BrowserScriptCapture.moc"
