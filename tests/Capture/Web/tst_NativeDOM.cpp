// The call scripts the program sends to a page, as exact texts: arguments travel only as Base64
// of UTF-8, the reply of each form, and the collect builder refusing a ticket that could break out
// of its quotes.
#include "Capture/Web/BrowserScriptCapture.h"
#include "Capture/Web/NativeDOM.h"
#include "Platform/Fakes/FakeBrowserBridge.h"
#include "Platform/Fakes/FakeWorkspace.h"
#include "Platform/Services.h"
#include "Translate/TranslateError.h"
#include "Util/Async/CancelToken.h"
#include "Util/Localization.h"

#include "support/AwaitTask.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

#include <cmath>
#include <optional>

// Makes std::optional<double> usable as a test data column, as
// fractionOnlyWhenGivenAndInRange_data needs. The macro has to stand at global scope, so it comes
// before the anonymous namespace.
Q_DECLARE_METATYPE(std::optional<double>)

namespace {

// atob gives one character per byte, so the function spells the bytes as %XX and lets
// decodeURIComponent read them as UTF-8. The zero padding matters: byte 10 becomes '00a', cut to
// '0a', giving %0a. Without it a byte below 16 would yield a broken escape. The text is spelled
// out here, so a change in NativeDOM::decoder() shows up as a failure.
const QString decoder = QStringLiteral(
    "function(b){return decodeURIComponent(Array.prototype.map.call(atob(b),function(c){return "
    "'%'+('00'+c.charCodeAt(0).toString(16)).slice(-2);}).join(''));}");

QJsonObject decoded(const QString& base64)
{
    // Text that is not valid JSON gives a null document and so an empty object, which then fails
    // the comparison in the calling test.
    return QJsonDocument::fromJson(QByteArray::fromBase64(base64.toLatin1())).object();
}

// The Base64 argument of a call script: the text between "decode('" and the next quote.
QString argumentOf(const QString& script, int which = 0)
{
    // Starting at -1 makes the first search begin at index 0. A later one begins one character
    // after the previous hit, so it finds the next call and not the same one.
    qsizetype at = -1;
    for (int i = 0; i <= which; ++i)
        at = script.indexOf(QLatin1String("decode('"), at + 1);
    // Without a match the caller gets an empty string, which decoded() turns into an empty object.
    if (at < 0)
        return {};
    // Skips the 8 characters of "decode('". The next quote ends the argument, since the Base64
    // alphabet has no quote of its own.
    at += 8;
    return script.mid(at, script.indexOf(QLatin1Char('\''), at) - at);
}

} // namespace

// QTest runs the private slots in order of declaration, after initTestCase. A slot named like a
// test plus _data fills the table for that test, which then runs once per row and reads its values
// with QFETCH.
class TestNativeDOM : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The error texts compared below, such as "Injection failed: ", are the English ones, so the
    // language is fixed before the first test.
    void initTestCase() { Localization::setCurrentLanguage(QStringLiteral("en")); }

    void decoderAndBase64()
    {
        QCOMPARE(NativeDOM::decoder(), decoder);
        // Standard alphabet, padded, one line, of the UTF-8 bytes.
        QCOMPARE(NativeDOM::base64(QStringLiteral("zh-Hans")), QStringLiteral("emgtSGFucw=="));
        // Six Cyrillic letters of two bytes, a space, three characters for "x" in quotes and three
        // bytes for U+2028 make 19 bytes, hence 28 Base64 characters ending in two padding signs.
        QCOMPARE(NativeDOM::base64(QStringLiteral("Ошибка \"x\"\u2028")), QStringLiteral("0J7RiNC40LHQutCwICJ4IuKAqA=="));
        // 400 characters of three UTF-8 bytes give 1200 bytes and 1600 Base64 characters, long
        // enough for an encoder that wraps its lines to betray itself with a newline.
        const QString longText(400, QChar(0x4E2D));
        const QString encoded = NativeDOM::base64(longText);
        QVERIFY(!encoded.contains(QLatin1Char('\n')));
        QCOMPARE(QString::fromUtf8(QByteArray::fromBase64(encoded.toLatin1())), longText);
        // The standard alphabet, not the URL one.
        QCOMPARE(NativeDOM::base64(QStringLiteral("?\?>?\?\?")), QStringLiteral("Pz8+Pz8/"));
    }

    void pollPrepareCollect()
    {
        const QString install = NativeDOM::install();
        // The installer runs only inside the if, so polling a page that has no object yet leaves
        // it without one and gets a plain active:false reply with its address.
        QCOMPARE(NativeDOM::poll(),
                 QStringLiteral("if(window.__veltoPro){\n") + install
                     + QStringLiteral("\n}\nwindow.__veltoPro ? window.__veltoPro.poll() : "
                                      "JSON.stringify({url:location.href,active:false})"));
        // The three arguments travel as one JSON object and are handed on by name. QJsonObject
        // keeps its keys sorted, which is what makes the exact Base64 text predictable.
        QCOMPARE(NativeDOM::prepare(QStringLiteral("T"), QStringLiteral("fr"), QStringLiteral("inline")),
                 install + QStringLiteral("\n(function(){const decode=") + decoder
                     + QStringLiteral(",p=JSON.parse(decode('eyJzdHlsZSI6ImlubGluZSIsInRhcmdldCI6ImZyIiwidGlja2V0IjoiVCJ9')"
                                      ");return window.__veltoPro.prepare(p.ticket,p.target,p.style);})()"));
        const QString uuid = QStringLiteral("6F9619FF-8B86-D011-B42D-00C04FC964FF");
        // Unlike the other arguments, the ticket stands here as plain text between quotes, which
        // is why collect returns an optional and checks it first. With value_or a refusal shows as
        // a failed comparison instead of an access to an empty optional.
        QCOMPARE(NativeDOM::collect(120, uuid).value_or(QString()),
                 install + QStringLiteral("\nwindow.__veltoPro.collect(120, '") + uuid + QStringLiteral("')"));
    }

    void collectRefusesAnythingButAUuid_data()
    {
        QTest::addColumn<QString>("ticket");
        QTest::newRow("empty") << QString();
        QTest::newRow("word") << QStringLiteral("test");
        // Pasted into the script, this would end the quoted argument early and add a call of its
        // own.
        QTest::newRow("quote") << QStringLiteral("x');alert(1);('");
        // The whole string has to be a UUID. A check that only looked at its beginning would let
        // the closing quote through.
        QTest::newRow("uuid with a tail") << QStringLiteral("6F9619FF-8B86-D011-B42D-00C04FC964FF'");
        // Tickets of this form are in use as well, yet collect takes none of them.
        QTest::newRow("bar ticket") << QStringLiteral("language-1700000000000-k3j2");
    }
    void collectRefusesAnythingButAUuid()
    {
        QFETCH(QString, ticket);
        // The limit of 10 is the same in all rows, so only the ticket can cause the refusal.
        QVERIFY(!NativeDOM::collect(10, ticket));
    }

    void reopenScript()
    {
        const QString script = NativeDOM::reopenIfTranslated(QStringLiteral("ja"), QStringLiteral("blur"));
        const QStringList lines = script.split(QLatin1Char('\n'));
        QCOMPARE(lines.first(), QStringLiteral("(function(){"));
        QCOMPARE(lines.at(1), QStringLiteral("  if(!window.__veltoPro) return JSON.stringify({reopened:false});"));
        QCOMPARE(lines.at(2), QStringLiteral("  const S=window.__veltoPro;"));
        // Only the start of this line is pinned, up to the encoded style and target. What follows
        // the JSON argument is left open.
        QVERIFY(lines.at(3).startsWith(QStringLiteral("  const decode=") + decoder
                                       + QStringLiteral(",p=JSON.parse(decode('eyJzdHlsZSI6ImJsdXIiLCJ0YXJnZXQiOiJqYSJ9'")));
        QCOMPARE(lines.last(), QStringLiteral("})()"));
        // Runs from the second line to the last but one, since the opening and closing lines of
        // the function are not indented. QVERIFY2 prints the offending line.
        for (qsizetype i = 1; i + 1 < lines.size(); ++i)
            QVERIFY2(lines.at(i).startsWith(QLatin1String("  ")), qPrintable(lines.at(i)));
        // The search is case-sensitive, so window.__veltoPro does not count. Only an upper-case
        // placeholder that was never filled in would match.
        QVERIFY(!script.contains(QStringLiteral("__VELTO")));
    }

    void callForms()
    {
        const QString start = QStringLiteral("(function(){const decode=") + decoder;
        // The address holds single quotes, so putting it into the script as plain text would end
        // the string literal too soon.
        const QString url = QStringLiteral("https://example.com/a?q='x'#f");
        const QString url64 = QStringLiteral("aHR0cHM6Ly9leGFtcGxlLmNvbS9hP3E9J3gnI2Y=");
        // The call is tied to the address it was made for: if the page has moved on by the time
        // the script runs, nothing is set. The reply is 'ok' in both cases, so it does not tell
        // whether the setting was made.
        QCOMPARE(NativeDOM::setSiteAuto(url, true),
                 start + QStringLiteral(";if(window.__veltoPro && location.href===decode('") + url64
                     + QStringLiteral("'))window.__veltoPro.setSiteAuto(true);return 'ok';})()"));
        // The flag is written as a bare JavaScript literal and not through decode.
        QCOMPARE(NativeDOM::setSiteAuto(url, false).count(QStringLiteral("setSiteAuto(false)")), 1);
        QCOMPARE(NativeDOM::initializeLanguage(url, QStringLiteral("zh-Hans")),
                 start + QStringLiteral(";if(window.__veltoPro && location.href===decode('") + url64
                     + QStringLiteral("'))window.__veltoPro.initializeLanguage(decode('emgtSGFucw=='));return 'ok';})()"));
        // This form has a second condition: the object's ticket must equal the language code. A
        // late failure report for a language that is no longer current is dropped.
        QCOMPARE(NativeDOM::failLanguage(url, QStringLiteral("zh-Hans"), QStringLiteral("Ошибка \"x\"\u2028")),
                 start + QStringLiteral(";if(window.__veltoPro && location.href===decode('") + url64
                     + QStringLiteral("') && window.__veltoPro.ticket===decode('emgtSGFucw==')"
                                      ")window.__veltoPro.failLanguage(decode('0J7RiNC40LHQutCwICJ4IuKAqA=='));return "
                                      "'ok';})()"));
        // With no arguments there is nothing to decode, so the script carries no decoder. A page
        // without the object answers 'none'.
        QCOMPARE(NativeDOM::restore(), QStringLiteral("window.__veltoPro ? window.__veltoPro.restore() : 'none'"));

        // The values are matched to the fields by position: phase, text, detail, url, ticket,
        // progressOnly, fraction. Reordering the struct would mix them up, and the comparison of
        // the payload below would show it.
        NativeDOM::StatusPayload status{QStringLiteral("translating"), QStringLiteral("Translating · 3"), QString(),
                                        url, QStringLiteral("T"), true, 0.25};
        const QString push = NativeDOM::updateStatus(status);
        const QString b64 = argumentOf(push);
        // The Base64 is taken from the script itself, so this comparison covers only the frame
        // around it. The content is compared afterwards as an object, whatever the order of its
        // keys.
        QCOMPARE(push, start + QStringLiteral(";if(window.__veltoPro)window.__veltoPro.updateStatus(JSON.parse(decode('")
                           + b64 + QStringLiteral("')));return 'ok';})()"));
        const QJsonObject payload = decoded(b64);
        QCOMPARE(payload,
                 (QJsonObject{{QStringLiteral("phase"), QStringLiteral("translating")},
                              {QStringLiteral("text"), QStringLiteral("Translating · 3")},
                              {QStringLiteral("detail"), QString()},
                              {QStringLiteral("url"), url},
                              {QStringLiteral("ticket"), QStringLiteral("T")},
                              {QStringLiteral("progressOnly"), true},
                              {QStringLiteral("fraction"), 0.25}}));
    }

    void fractionOnlyWhenGivenAndInRange_data()
    {
        QTest::addColumn<std::optional<double>>("fraction");
        QTest::addColumn<bool>("sent");
        QTest::newRow("none") << std::optional<double>() << false;
        // Both ends of the range 0 to 1 belong to it.
        QTest::newRow("zero") << std::optional<double>(0.0) << true;
        QTest::newRow("one") << std::optional<double>(1.0) << true;
        // A value outside the range is left out and not clamped, so 1.3 is not sent as 1.
        QTest::newRow("above") << std::optional<double>(1.3) << false;
        QTest::newRow("below") << std::optional<double>(-0.1) << false;
        // NaN compares false with every number, so a check that only rejects values below 0 or
        // above 1 would let it pass. JSON has no form for NaN or infinity.
        QTest::newRow("nan") << std::optional<double>(std::nan("")) << false;
        QTest::newRow("infinite") << std::optional<double>(HUGE_VAL) << false;
    }
    void fractionOnlyWhenGivenAndInRange()
    {
        QFETCH(std::optional<double>, fraction);
        QFETCH(bool, sent);
        NativeDOM::StatusPayload status;
        status.phase = QStringLiteral("failed");
        status.fraction = fraction;
        const QJsonObject payload = decoded(argumentOf(NativeDOM::updateStatus(status)));
        QCOMPARE(payload.contains(QStringLiteral("fraction")), sent);
        // The default of true makes a missing key fail here, so progressOnly has to be present and
        // false even when nobody set it.
        QCOMPARE(payload.value(QStringLiteral("progressOnly")).toBool(true), false);
    }

    void applyScriptText()
    {
        const QJsonObject payload{{QStringLiteral("ticket"), QStringLiteral("T")}};
        // When the object is gone, the script answers with the same JSON error form that
        // applyReply turns into a CaptureError, as the "error" row below shows.
        QCOMPARE(BrowserScriptCapture::applyScript(payload),
                 QStringLiteral("(function(){if(!window.__veltoPro)return JSON.stringify({error:'Page changed.'});var decode=")
                     + decoder + QStringLiteral(";return window.__veltoPro.apply(JSON.parse(decode('")
                     + QStringLiteral("eyJ0aWNrZXQiOiJUIn0=") + QStringLiteral("')));})()"));
    }

    void applyReplies_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("outcome");
        // A reply that cannot be read as an object counts as nothing applied and raises no error.
        QTest::newRow("not json") << QStringLiteral("ok") << QStringLiteral("0");
        QTest::newRow("array") << QStringLiteral("[1]") << QStringLiteral("0");
        QTest::newRow("empty") << QString() << QStringLiteral("0");
        QTest::newRow("applied") << QStringLiteral("{\"applied\":7}") << QStringLiteral("7");
        // Only a whole number counts: 1.5 is not rounded or cut to 1, and the string "3" in the
        // next row is not converted.
        QTest::newRow("fraction") << QStringLiteral("{\"applied\":1.5}") << QStringLiteral("0");
        QTest::newRow("text count") << QStringLiteral("{\"applied\":\"3\"}") << QStringLiteral("0");
        // The reply carries both keys, and cancelled wins: the outcome is a CancellationError, not
        // a failure message.
        QTest::newRow("cancelled before error")
            << QStringLiteral("{\"error\":\"Page, tab, or target language changed.\",\"cancelled\":true}")
            << QStringLiteral("cancelled");
        QTest::newRow("error") << QStringLiteral("{\"error\":\"Page changed.\"}")
                               << QStringLiteral("error:Injection failed: Page changed.");
        QTest::newRow("cancelled false") << QStringLiteral("{\"cancelled\":false,\"applied\":2}") << QStringLiteral("2");
    }
    void applyReplies()
    {
        QFETCH(QString, reply);
        QFETCH(QString, outcome);
        QString got;
        // Folds the three possible endings, a count, a cancellation and an error with its text,
        // into one string, so that a single column can describe them.
        try {
            got = QString::number(BrowserScriptCapture::applyReply(reply));
        } catch (const CancellationError&) {
            got = QStringLiteral("cancelled");
        } catch (const CaptureError& e) {
            got = QStringLiteral("error:") + e.description();
        }
        QCOMPARE(got, outcome);
    }

    // What the program makes of each collect and apply reply, through a stand-in bridge.
    void collectAndApplyThroughTheBridge_data()
    {
        // One reply text serves both calls of a row, so the same answer is judged once as a
        // collect reply and once as an apply reply. "oops" is a bad response to the first and a
        // count of 0 to the second.
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("collected");
        QTest::addColumn<QString>("applied");
        QTest::newRow("cancelled") << QStringLiteral("{\"cancelled\":true}") << QStringLiteral("cancelled")
                                   << QStringLiteral("cancelled");
        QTest::newRow("page") << QStringLiteral("{\"v\":1,\"title\":\"T\",\"url\":\"https://a/\",\"blocks\":[\"x\",\"y\"],\"total\":2}")
                              << QStringLiteral("blocks:2") << QStringLiteral("0");
        QTest::newRow("cancelled is not true") << QStringLiteral("{\"cancelled\":false,\"blocks\":[\"x\"]}")
                                               << QStringLiteral("blocks:1") << QStringLiteral("0");
        QTest::newRow("not json") << QStringLiteral("oops") << QStringLiteral("bad response") << QStringLiteral("0");
        QTest::newRow("empty") << QString() << QStringLiteral("empty") << QStringLiteral("0");
        QTest::newRow("page error") << QStringLiteral("{\"error\":\"Boom\"}")
                                    << QStringLiteral("error:Page script returns error: Boom")
                                    << QStringLiteral("error:Injection failed: Boom");
        QTest::newRow("applied") << QStringLiteral("{\"applied\":4}") << QStringLiteral("blocks:0") << QStringLiteral("4");
    }
    void collectAndApplyThroughTheBridge()
    {
        QFETCH(QString, reply);
        QFETCH(QString, collected);
        QFETCH(QString, applied);
        const QString chromium = QStringLiteral("org.chromium.Chromium");
        auto bridge = std::make_shared<Platform::FakeBrowserBridge>();
        Platform::Services::install<Platform::BrowserBridge>(bridge);
        Platform::Services::install<Platform::Workspace>(std::make_shared<Platform::FakeWorkspace>());
        bridge->setDriven(chromium, 4242);
        // The lambda refers to the local reply, so it must not be called after this function has
        // returned.
        bridge->answer = [&](const Platform::FakeBrowserBridge::Call&) { return Platform::FakeBrowserBridge::string(reply); };
        const QString ticket = QStringLiteral("6F9619FF-8B86-D011-B42D-00C04FC964FF");
        const BrowserScriptCapture capture{*BrowserProfile::profile(chromium), ticket};

        // Runs the body and reduces its ending to the wording of the data table, so that collect
        // and apply can share the same comparison.
        const auto describe = [](auto&& body) -> QString {
            try {
                return body();
            } catch (const CancellationError&) {
                return QStringLiteral("cancelled");
            } catch (const CaptureError& e) {
                // An empty capture is a CaptureError like the others and is told apart only by the
                // start of its English message. Rewording that message changes this row to
                // "error:".
                if (e.description().startsWith(QLatin1String("No text was captured")))
                    return QStringLiteral("empty");
                return QStringLiteral("error:") + e.description();
            } catch (const TranslateError&) {
                return QStringLiteral("bad response");
            }
        };
        QCOMPARE(describe([&] {
                     return QStringLiteral("blocks:")
                         + QString::number(TestSupport::awaitTask(capture.collectForInjection(25)).blocks.size());
                 }),
                 collected);
        // The ticket is a valid UUID, so the optional can be dereferenced. The limit of 25 has to
        // arrive in the script unchanged.
        QCOMPARE(bridge->calls.last().script, *NativeDOM::collect(25, ticket));
        QCOMPARE(bridge->calls.last().requireWebPage, false);

        QCOMPARE(describe([&] {
                     return QString::number(TestSupport::awaitTask(capture.applyTranslations(
                         {QStringLiteral("a")}, QStringLiteral("blur"), QStringLiteral("https://a/"), std::nullopt,
                         QList<int>{3}, std::nullopt, QStringLiteral("ja"))));
                 }),
                 applied);
        // The payload carries only the keys given; the ticket defaults to the request's.
        const QString script = bridge->calls.last().script;
        // Whole objects are compared, so an additional key would fail as surely as a missing one.
        // The indices stay numbers and the translations stay strings.
        QCOMPARE(decoded(argumentOf(script)),
                 (QJsonObject{{QStringLiteral("style"), QStringLiteral("blur")},
                              {QStringLiteral("translations"), QJsonArray{QStringLiteral("a")}},
                              {QStringLiteral("url"), QStringLiteral("https://a/")},
                              {QStringLiteral("ticket"), ticket},
                              {QStringLiteral("indices"), QJsonArray{3}},
                              {QStringLiteral("targetLanguage"), QStringLiteral("ja")}}));
        // Takes the fakes out again at the end of the row, while the reply that the answer lambda
        // refers to still exists.
        Platform::Services::clear();
    }
};

QTEST_GUILESS_MAIN(TestNativeDOM)
#include "tst_NativeDOM.moc"
