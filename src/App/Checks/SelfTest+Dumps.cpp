/*
 * Prints the page scripts as text, so that they can be read or run outside the application. One
 * dump holds the bare JavaScript; the other wraps the same four operations for each browser
 * dialect and ends with an escaping sample. Both build one string of sections, each under a marker
 * line, and the dump functions write it to standard output.
 */
#include "App/Checks/SelfTest.h"

#include "Capture/Web/BrowserScriptCapture.h"
#include "Capture/Web/JS.h"
#include "Capture/Web/NativeDOM.h"
#include "Translate/BrowserProfile.h"
#include "Util/Text/ScriptEscape.h"

#include <QJsonArray>
#include <QJsonObject>

#include <cstdio>

namespace {

constexpr int dumpBlocks = 400;

QString extractScript(int maxBlocks)
{
    return JS::sharedScript(true, false, maxBlocks);
}

// The payload of the AppleScript dump, encoded as the page workflows encode theirs.
QString samplePayload()
{
    // Holds text outside ASCII, so the encoding is exercised too. QJsonObject keeps its keys
    // sorted, so the payload is the same on each run.
    const QJsonObject payload{{QStringLiteral("style"), QStringLiteral("inline")},
                              {QStringLiteral("translations"),
                               QJsonArray{QStringLiteral("译文 A"), QStringLiteral("译文 B")}}};
    return NativeDOM::base64(payload);
}

// The first row of the browser table with `dialect`.
BrowserProfile firstProfile(BrowserProfile::Dialect dialect)
{
    // When no row has the dialect the first row stands in, so the table must not be empty.
    for (const BrowserProfile& profile : BrowserProfile::all()) {
        if (profile.dialect == dialect)
            return profile;
    }
    return BrowserProfile::all().first();
}

// One print of the item and a line feed after it, as the scripts carry their own line breaks.
void appendItem(QString& out, const QString& item)
{
    out += item;
    out += QLatin1Char('\n');
}

int print(const QString& text)
{
    // Written by byte count as UTF-8, with nothing added at the end. The 0 returned serves as the
    // exit code of the command.
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
    return 0;
}

} // namespace

QString SelfTest::javaScriptDump()
{
    QString out;
    appendItem(out, QStringLiteral("// ---- extract ----"));
    appendItem(out, extractScript(dumpBlocks));
    appendItem(out, QStringLiteral("// ---- collect ----"));
    appendItem(out, NativeDOM::diagnosticCollect(dumpBlocks));
    appendItem(out, QStringLiteral("// ---- apply ----"));
    // Left for whoever runs the script by hand to fill in.
    appendItem(out, BrowserScriptCapture::applyScript(QStringLiteral("__QX_PAYLOAD_B64__")));
    appendItem(out, QStringLiteral("// ---- restore ----"));
    appendItem(out, NativeDOM::restore());
    return out;
}

QString SelfTest::appleScriptDump()
{
    // Built once and used twice, in the apply sections and in the round trip.
    const QString apply = BrowserScriptCapture::applyScript(samplePayload());
    const struct {
        const char* operation;
        QString script;
    } operations[] = {
        {"extract", extractScript(dumpBlocks)},
        {"collect", NativeDOM::diagnosticCollect(dumpBlocks)},
        {"apply", apply},
        {"restore", NativeDOM::restore()},
    };
    const struct {
        const char* name;
        BrowserProfile::Dialect dialect;
    } browsers[] = {{"chromium", BrowserProfile::Dialect::chromium}, {"safari", BrowserProfile::Dialect::safari}};

    QString out;
    // Two browsers with four operations each give eight sections, from "chromium-extract" to
    // "safari-restore", with the round trip as the ninth.
    for (const auto& browser : browsers) {
        const BrowserScriptCapture capture{firstProfile(browser.dialect), QString()};
        for (const auto& operation : operations) {
            appendItem(out, QStringLiteral("// ---- %1-%2 ----")
                                .arg(QLatin1String(browser.name), QLatin1String(operation.operation)));
            appendItem(out, capture.scriptSource(operation.script, false));
        }
    }

    appendItem(out, QStringLiteral("// ---- roundtrip ----"));
    // Puts the characters that are awkward in a string literal side by side: quotes, a backslash,
    // a tab, a line feed, Chinese text and an emoji outside the basic plane.
    const QString sample = QStringLiteral("quotes \" backslash \\ tab\there 中文 🎉 newline\nend");
    const QString text = apply + QLatin1Char('\n') + extractScript(7) + QLatin1Char('\n') + sample;
    // The scripts and the sample become one literal in a return statement, so the value that comes
    // back can be compared with the text that went in.
    appendItem(out, QStringLiteral("return \"") + ScriptEscape::appleScript(text) + QLatin1Char('"'));
    return out;
}

int SelfTest::dumpJS()
{
    return print(javaScriptDump());
}

int SelfTest::dumpAppleScript()
{
    return print(appleScriptDump());
}
