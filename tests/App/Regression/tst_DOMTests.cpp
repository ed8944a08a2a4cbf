// The regression suite's page harness on real headless Chromium: the fixture page as the page
// tests find it, values and errors of scripts, JSON replies, fresh pages, a network that ends at
// the harness's own server, and a browser that never outlives its run.
#include "App/Regression/DOMTests.h"

#include "Translate/CaptureError.h"

#include "support/AwaitTask.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <csignal>
#include <memory>

using TestSupport::awaitTask;

namespace {

// The description of the harness error `task` throws; empty when it throws none.
template <typename T>
QString harnessError(QCoro::Task<T>&& task)
{
    // Any other std::exception comes back under a prefix instead of escaping, so a case that
    // expects an empty result also fails on an error that is not the harness's own.
    try {
        awaitTask(task);
    } catch (const DOMTestsError& error) {
        return error.description();
    } catch (const std::exception& error) {
        return QStringLiteral("not a harness error: ") + QString::fromUtf8(error.what());
    }
    // Reached only when the task ended without throwing. Its value is dropped, so callers that
    // need the value await the task themselves.
    return {};
}

// A QJsonDocument holds an array or an object at its top level, not a bare value. Wrapping the
// value in a one-element array gives scalars a text too: 2 becomes "[2]" and null becomes
// "[null]".
QString compact(const QJsonValue& value)
{
    return QString::fromUtf8(QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact));
}

// Processes whose command line or environment names one of `folders`: the browser and every
// helper it started (they all inherit the browser's TMPDIR).
QList<qint64> processesNaming(const QStringList& folders)
{
    QList<qint64> found;
    // /proc has one folder per process, named by its decimal id, beside others such as "sys". The
    // number check below drops the others.
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        if (!number)
            continue;
        // The command line names a folder passed as an argument, the environment one inherited
        // through TMPDIR. Either is enough. A file that cannot be opened, because the process has
        // just ended or belongs to another user, is passed over.
        for (const char* part : {"/cmdline", "/environ"}) {
            QFile file(QStringLiteral("/proc/") + entry + QLatin1String(part));
            if (!file.open(QIODevice::ReadOnly))
                continue;
            // Files in /proc report a size of 0, so the content has to be read to its end and not
            // by size. The match is a plain byte search: the folder may stand anywhere in an
            // argument or a variable, also as the start of a longer path.
            const QByteArray content = file.readAll();
            if (std::any_of(folders.begin(), folders.end(),
                            [&](const QString& folder) { return content.contains(QFile::encodeName(folder)); })) {
                found.append(pid);
                // One match is enough. Going on to the environment could list the same process
                // twice.
                break;
            }
        }
    }
    return found;
}

} // namespace

// The cases share one harness, and so one browser, for the whole run, while init() replaces the
// page before each case and each data row. Cases about the end of a run start a separate program
// instead, with a TMPDIR of its own, so that whatever it leaves behind can be told from this
// browser's files and processes.
class tst_DOMTests : public QObject {
    Q_OBJECT

    std::unique_ptr<DOMTests> m_dom;

    // A harness error fails the case here instead of escaping the test function.
    std::optional<QJsonValue> eval(const QString& script)
    {
        // An empty optional means that the script had no value, as with undefined. A JavaScript
        // null comes back as a filled optional holding a JSON null.
        try {
            return awaitTask(m_dom->eval(script));
        } catch (const std::exception& error) {
            // qFail records the failure but does not leave the calling case, so something still
            // has to be returned. The text below matches no expected value, and callers that
            // dereference the result find one there.
            QTest::qFail(error.what(), __FILE__, __LINE__);
            return QJsonValue(QStringLiteral("<harness error>"));
        }
    }
    bool setup()
    {
        // init() ignores the result, because a failure recorded there already makes Qt Test skip
        // the case. A case that calls setup() in its middle has to check the result itself.
        try {
            awaitTask(m_dom->setupPage());
            return true;
        } catch (const std::exception& error) {
            QTest::qFail(error.what(), __FILE__, __LINE__);
            return false;
        }
    }

private Q_SLOTS:
    void initTestCase()
    {
        // A failure here keeps Qt Test from running any case, so a missing browser gives one clear
        // message rather than one for each case.
        if (QStandardPaths::findExecutable(QStringLiteral("chromium")).isEmpty())
            QFAIL("chromium is not installed (scripts/install-deps)");
        // Constructing the harness starts no browser. Until the first setupPage() the process id
        // is 0 and the work folder empty, which scriptsBeforeSetupAreHarnessErrors checks.
        m_dom = std::make_unique<DOMTests>();
    }
    // Every case starts on a fresh page, as every page test of the suite does.
    void init() { setup(); }
    void cleanupTestCase()
    {
        // The path has to be read while the harness still exists, since its destruction is what
        // removes the folder. The check that it is not empty matters because an empty path never
        // exists, and the last check would then pass without testing anything.
        const QString work = m_dom->workFolder();
        m_dom.reset();
        QVERIFY(!work.isEmpty());
        QVERIFY(!QFileInfo::exists(work));
    }

    void theFixturePageAsTestsFindIt()
    {
        QCOMPARE(eval(QStringLiteral("clicks")), QJsonValue(0));
        // Identity, not likeness: the page's variable must hold the very node that is in the
        // document.
        QCOMPARE(eval(QStringLiteral("oldButton === document.getElementById('save')")), QJsonValue(true));
        QCOMPARE(eval(QStringLiteral("location.href")), QJsonValue(DOMTests::fixtureAddress()));
        // With a ratio of 1 a CSS pixel is one picture pixel, which lets the snapshot cases
        // compare picture sizes with window sizes directly.
        QCOMPARE(eval(QStringLiteral("[innerWidth, innerHeight, devicePixelRatio]")), QJsonValue(QJsonArray{1000, 700, 1}));
        // Ten elements, with a line break after the paragraph, the editable block, the Chinese
        // paragraph and the script, and the Chinese text decoded as UTF-8.
        const QString shape = QStringLiteral(
            "Array.from(document.body.childNodes).map(n => n.nodeType === 3 ? JSON.stringify(n.data)"
            " : n.nodeName + (n.id ? '#' + n.id : '')).join(' ')");
        // Text nodes are printed as JSON, so a line break shows as "\n" in quotes, while elements
        // show their name and id. Neighbours without a quoted text between them have no white
        // space between them in the page, so reformatting the fixture would break this comparison.
        QCOMPARE(eval(shape), QJsonValue(QStringLiteral("BUTTON#save P#para \"\\n\" INPUT#input PRE DIV \"\\n\" SPAN SPAN P#cn \"\\n\" SCRIPT \"\\n\"")));
        // The bar keeps the two texts apart, so that a character moved from one element to the
        // other would show.
        QCOMPARE(eval(QStringLiteral("document.getElementById('cn').textContent + '|' + document.querySelectorAll('span')[1].textContent")),
                 QJsonValue(QStringLiteral("这是中文段落|") + DOMTests::fixtureEmail));
        // The page's own listener counts clicks.
        QCOMPARE(eval(QStringLiteral("oldButton.click(); oldButton.click(); clicks")), QJsonValue(2));
    }

    void valuesComeBackPlain_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("expected"); // compact JSON of [value], or "none"
        QTest::newRow("sum") << QStringLiteral("1+1") << QStringLiteral("[2]");
        QTest::newRow("text") << QStringLiteral("'ok ' + '中文'") << QStringLiteral("[\"ok 中文\"]");
        QTest::newRow("Boolean") << QStringLiteral("1 < 2") << QStringLiteral("[true]");
        // The outer parentheses make this an object; a leading brace would open a block.
        // QJsonObject keeps its keys sorted, so the expected text lists them in alphabetical order
        // whatever order the script uses.
        QTest::newRow("nested object") << QStringLiteral("({a: [1, 'b', {c: null}], d: {e: false}})")
                                       << QStringLiteral("[{\"a\":[1,\"b\",{\"c\":null}],\"d\":{\"e\":false}}]");
        // This row and the next keep two results apart: null is a value and gives "[null]", while
        // undefined is no value and gives "none".
        QTest::newRow("null") << QStringLiteral("null") << QStringLiteral("[null]");
        QTest::newRow("undefined") << QStringLiteral("undefined") << QStringLiteral("none");
        // A var statement has no completion value, so even a script that runs without error may
        // return nothing.
        QTest::newRow("statement without value") << QStringLiteral("var unused = 1;") << QStringLiteral("none");
    }
    void valuesComeBackPlain()
    {
        QFETCH(QString, script);
        QFETCH(QString, expected);
        const std::optional<QJsonValue> value = eval(script);
        // "none" cannot be mistaken for a page's text, which would appear in brackets and quotes
        // as ["none"].
        QCOMPARE(value ? compact(*value) : QStringLiteral("none"), expected);
    }

    void whatHasNoPlainFormIsAnError_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("kind");
        QTest::newRow("node") << QStringLiteral("document.getElementById('save')") << QStringLiteral("node");
        // Without the parentheses this would be a function declaration, which has no value, and
        // not an expression.
        QTest::newRow("function") << QStringLiteral("(function () { return 1; })") << QStringLiteral("function");
        QTest::newRow("symbol") << QStringLiteral("Symbol('s')") << QStringLiteral("symbol");
        // JSON has no form for a bigint, and this one is also larger than the integers a double
        // holds exactly, so turning it into a number could lose digits.
        QTest::newRow("bigint") << QStringLiteral("10n ** 20n") << QStringLiteral("bigint");
        // An object that contains itself would never end as JSON. The reason in the message is a
        // sentence here, not a type name as in the other rows.
        QTest::newRow("cycle") << QStringLiteral("const loop = {}; loop.self = loop; loop") << QStringLiteral("Object reference chain is too long");
    }
    void whatHasNoPlainFormIsAnError()
    {
        QFETCH(QString, script);
        QFETCH(QString, kind);
        // eval() of this class would fail the case on the expected error, so the task goes to
        // harnessError() directly. A script that did return a value leaves the text empty and
        // fails the search below.
        const QString error = harnessError(m_dom->eval(script));
        QVERIFY2(error.contains(QStringLiteral("unconvertible value (") + kind + QLatin1Char(')')), qPrintable(error));
    }

    void aThrowIsAnErrorAndThePageKeepsWhatRan()
    {
        // The script changes the page twice before it throws. Nothing is rolled back, so the next
        // script must find both the variable and the one counted click.
        const QString error = harnessError(
            m_dom->eval(QStringLiteral("window.before = 'kept'; oldButton.click(); throw new TypeError('no such block 7');")));
        // The comparison is exact: the error's name and message, with no stack or script position
        // added.
        QCOMPARE(error, QStringLiteral("TypeError: no such block 7"));
        QCOMPARE(eval(QStringLiteral("before + ' ' + clicks")), QJsonValue(QStringLiteral("kept 1")));
        // A thrown value that is not an Error still gives its text.
        QCOMPARE(harnessError(m_dom->eval(QStringLiteral("throw 'plain words'"))), QStringLiteral("plain words"));
    }

    void objectReadsJSONReplies()
    {
        // Declared outside the try block because it is compared after it. The case catches for
        // itself since harnessError() would drop the reply.
        QJsonObject reply;
        try {
            reply = awaitTask(m_dom->object(QStringLiteral(
                "JSON.stringify({v: 1, blocks: ['Save', 'Hello', '这是中文段落'], nested: {list: [[1, 2], []], none: null}, ok: true})")));
        } catch (const std::exception& error) {
            QFAIL(error.what());
        }
        // Equality of JSON objects ignores the order of keys but not their presence: "none" must
        // arrive as a key holding null, and the empty inner list must stay a list.
        const QJsonObject expected{{QStringLiteral("v"), 1},
                                   {QStringLiteral("blocks"), QJsonArray{QStringLiteral("Save"), QStringLiteral("Hello"), QStringLiteral("这是中文段落")}},
                                   {QStringLiteral("nested"), QJsonObject{{QStringLiteral("list"), QJsonArray{QJsonArray{1, 2}, QJsonArray{}}},
                                                                          {QStringLiteral("none"), QJsonValue::Null}}},
                                   {QStringLiteral("ok"), true}};
        QCOMPARE(reply, expected);
    }

    void objectRefusesWhatIsNotAnObjectText_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("message");
        // The rows fail at successive steps: there is no value, the value is not text, the text is
        // not JSON, and the JSON is not an object. The last row checks that the page's own error
        // comes through unchanged.
        QTest::newRow("no value") << QStringLiteral("undefined") << QStringLiteral("no value");
        QTest::newRow("not text") << QStringLiteral("({a: 1})") << QStringLiteral("not text");
        // Valid as JavaScript but not as JSON, where a key has to be quoted.
        QTest::newRow("not JSON") << QStringLiteral("'{a: 1}'") << QStringLiteral("JSON reader: ");
        QTest::newRow("a list") << QStringLiteral("'[1, 2]'") << QStringLiteral("not an object");
        QTest::newRow("a thrown error") << QStringLiteral("throw new Error('from the page')") << QStringLiteral("Error: from the page");
    }
    void objectRefusesWhatIsNotAnObjectText()
    {
        QFETCH(QString, script);
        QFETCH(QString, message);
        const QString error = harnessError(m_dom->object(script));
        QVERIFY2(error.contains(message), qPrintable(error));
    }

    void aSecondSetupGivesANewPage()
    {
        // Read before the second setup, so that the last check can tell a new page in the same
        // browser from a restarted browser.
        const qint64 browser = m_dom->browserProcessId();
        // Three kinds of leftovers, each checked below: a global variable, the state of the page's
        // own script and a change to the document.
        eval(QStringLiteral("window.leftover = 'old page'; oldButton.click(); document.body.append('added')"));
        QVERIFY(setup());
        // typeof gives "undefined" for a name that was never declared, where reading the name
        // itself would throw a ReferenceError.
        QCOMPARE(eval(QStringLiteral("typeof leftover")), QJsonValue(QStringLiteral("undefined")));
        QCOMPARE(eval(QStringLiteral("clicks")), QJsonValue(0));
        QCOMPARE(eval(QStringLiteral("document.body.textContent.includes('added')")), QJsonValue(false));
        // Same browser, and only the new tab is left of the harness's pages.
        QCOMPARE(m_dom->browserProcessId(), browser);
    }

    void scriptsBeforeSetupAreHarnessErrors()
    {
        // A second harness, because init() has already set up the shared one.
        DOMTests fresh;
        QVERIFY(harnessError(fresh.eval(QStringLiteral("1+1"))).contains(QStringLiteral("before setupPage")));
        QVERIFY(harnessError(fresh.object(QStringLiteral("'{}'"))).contains(QStringLiteral("before setupPage")));
        // The two refused scripts must not have started a browser or made a folder on the way.
        QCOMPARE(fresh.browserProcessId(), 0);
        QVERIFY(fresh.workFolder().isEmpty());
    }

    // The toolbar's window is the viewport: the page lays out at its width and the picture is
    // exactly the window.
    void snapshotsAreTheWindow_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("wide") << 1000;
        QTest::newRow("narrow") << 360;
    }
    void snapshotsAreTheWindow()
    {
        QFETCH(int, width);
        const QString path = TestFiles::artifactPath(QStringLiteral("page-harness-%1.png").arg(width));
        // A picture kept from an earlier run would otherwise pass the checks below even if nothing
        // was written now.
        QFile::remove(path);
        QCOMPARE(harnessError(m_dom->writeSnapshot(path, width)), QString());
        QImage picture(path);
        // A picture that is missing or cannot be read loads as a null image of size 0 by 0, so it
        // stops here, before any pixel is asked for.
        QCOMPARE(picture.size(), QSize(width, 430));
        // The page itself keeps the snapshot's width afterwards; the next init() gives a fresh
        // page.
        QCOMPARE(eval(QStringLiteral("innerWidth")), QJsonValue(width));
        // The page's white body and the text of its Save button at the top left: a drawn page.
        QVERIFY(picture.pixelColor(width / 2, 200) == QColor(Qt::white));
        // Looks for one pixel with a grey value below 100 in the 80 by 40 corner, and both loops
        // end at the first one found. An all-white picture would pass the check above but not this
        // one.
        bool dark = false;
        for (int y = 0; y < 40 && !dark; ++y)
            for (int x = 0; x < 80 && !dark; ++x)
                dark = qGray(picture.pixel(x, y)) < 100;
        QVERIFY2(dark, "no text drawn where the Save button stands");
    }
    void aSnapshotIntoAMissingFolderIsAnError()
    {
        QTemporaryDir folder;
        // The temporary folder exists but its subfolder is never made, so the path cannot be
        // opened for writing.
        const QString path = folder.filePath(QStringLiteral("missing/t.png"));
        const QString error = harnessError(m_dom->writeSnapshot(path, 1000));
        QVERIFY2(error.startsWith(QStringLiteral("Cannot write ") + path), qPrintable(error));
        QVERIFY(!QFileInfo::exists(path));
    }

    // The render mode as a developer runs it: a failure is one "FAIL: " line and status 1, no
    // picture, and nothing of the run is left in the temporary folder or among the processes.
    void theRenderModeFailsCleanly()
    {
        QTemporaryDir temporary;
        QTemporaryDir target;
        QVERIFY(temporary.isValid() && target.isValid());
        const QString path = target.filePath(QStringLiteral("missing/t.png"));
        QProcess render;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Child processes inherit this folder. It ties files and processes to this one run, even
        // while other browsers are open, and the checks at the end rely on that.
        environment.insert(QStringLiteral("TMPDIR"), temporary.path());
        render.setProcessEnvironment(environment);
        render.start(QStringLiteral(VELTORA_PRO_EXECUTABLE),
                     {QStringLiteral("--render-web-toolbar"), path, QStringLiteral("--status"), QStringLiteral("failed")});
        // A false result means that the program was still running after 40 seconds, so a hang
        // fails here.
        QVERIFY(render.waitForFinished(40000));
        const QString out = QString::fromUtf8(render.readAllStandardOutput());
        QCOMPARE(render.exitStatus(), QProcess::NormalExit);
        QCOMPARE(render.exitCode(), 1);
        // The line break at the end would otherwise count as a second, empty line.
        const QStringList lines = out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines.first().startsWith(QStringLiteral("FAIL: ")), qPrintable(out));
        QVERIFY(!QFileInfo::exists(path));
        // Helpers may outlive the program for a moment, hence up to 5 seconds. This comes before
        // the folder check, since a process still running could go on writing there.
        QVERIFY(QTest::qWaitFor([&] { return processesNaming({temporary.path()}).isEmpty(); }, 5000));
        // Without the Hidden flag, names that begin with a dot would go unnoticed.
        QVERIFY2(QDir(temporary.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 qPrintable(QDir(temporary.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).join(QLatin1Char(' '))));
    }

    // The toolbar as the render brings it: the page translated in place with the fake
    // translations, the bar shown, the pushed status, and minimised or with its site switch
    // focused. Read from the bar itself.
    void theToolbarTakesTheRenderedState_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("expanded");
        QTest::addColumn<QString>("phase");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<bool>("minimized");
        QTest::addColumn<QString>("focused");
        const QString failed = QStringLiteral("翻译失败");
        const QString failure = QStringLiteral("翻译服务连接超时，请检查网络后重试。");
        // Without a status the bar shows what the apply left: all four blocks translated.
        QTest::newRow("no status") << QStringList() << false << QStringLiteral("done")
                                   << QStringLiteral("Translation complete · 4 segments") << QString() << false << QString();
        QTest::newRow("failed") << QStringList{QStringLiteral("--status"), QStringLiteral("failed")} << false
                                << QStringLiteral("failed") << failed << failure << false << QString();
        QTest::newRow("reading") << QStringList{QStringLiteral("--status"), QStringLiteral("reading")} << false
                                 << QStringLiteral("reading") << QStringLiteral("正在读取网页…") << QString() << false << QString();
        // The 24 segments belong to the pushed status and are not counted from the page, which has
        // four blocks.
        QTest::newRow("another word") << QStringList{QStringLiteral("--status"), QStringLiteral("translating")} << false
                                      << QStringLiteral("translating") << QStringLiteral("正在翻译 · 24 段 → 简体中文")
                                      << QString() << false << QString();
        // The same status as in "failed", so the only difference is the focus, which must land on
        // the element whose action is "auto".
        QTest::newRow("expanded") << QStringList{QStringLiteral("--status"), QStringLiteral("failed")} << true
                                  << QStringLiteral("failed") << failed << failure << false << QStringLiteral("auto");
        // Both states are asked for at once. The capsule must win: the panel stays hidden and
        // nothing has the focus, although expanded is true.
        QTest::newRow("minimized wins") << QStringList{QStringLiteral("--minimized"), QStringLiteral("--expanded")} << true
                                        << QStringLiteral("done") << QStringLiteral("Translation complete · 4 segments")
                                        << QString() << true << QString();
    }
    void theToolbarTakesTheRenderedState()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, expanded);
        QFETCH(QString, phase);
        QFETCH(QString, text);
        QFETCH(QString, detail);
        QFETCH(bool, minimized);
        QFETCH(QString, focused);
        // A whole command line with the program's name first, so toolbarRequest() reads the
        // options as it would for the render mode.
        QStringList line{QStringLiteral("veltora-pro"), QStringLiteral("--render-web-toolbar"), QStringLiteral("t.png")};
        line += arguments;
        QCOMPARE(harnessError(m_dom->drawToolbar(DOMTests::toolbarRequest(line, expanded))), QString());

        // A hidden detail is reported as empty, so text left in it does not count. The capsule is
        // true only when the small form is shown and the full strip hidden, which catches a bar
        // that shows both or neither. An element in focus without an action gives an empty text.
        const std::optional<QJsonValue> state = eval(QStringLiteral(
            "(function(){var u=window.__veltoPro.ui;function q(s){return u.querySelector(s);}"
            "var d=q('.status-detail');"
            "return {phase:q('.status').dataset.phase,text:q('.status-text').textContent,"
            "detail:d.hidden?'':d.textContent,panel:!q('.status').hidden,"
            "capsule:!q('.mini-wrap').hidden&&q('.strip').hidden,"
            "focused:u.activeElement&&u.activeElement.dataset?(u.activeElement.dataset.action||''):'',"
            "page:[document.getElementById('save').textContent,document.getElementById('cn').textContent]};})()"));
        // After a harness error eval() returns a text, which is no object, so the case ends here
        // instead of comparing seven empty fields.
        QVERIFY(state && state->isObject());
        const QJsonObject bar = state->toObject();
        QCOMPARE(bar.value(QStringLiteral("phase")).toString(), phase);
        QCOMPARE(bar.value(QStringLiteral("text")).toString(), text);
        QCOMPARE(bar.value(QStringLiteral("detail")).toString(), detail);
        QCOMPARE(bar.value(QStringLiteral("panel")).toBool(), !minimized);
        QCOMPARE(bar.value(QStringLiteral("capsule")).toBool(), minimized);
        QCOMPARE(bar.value(QStringLiteral("focused")).toString(), focused);
        // The translation in place holds for every row, whatever status was pushed. The extra
        // parentheses keep the commas inside the braces from splitting the macro's arguments.
        QCOMPARE(bar.value(QStringLiteral("page")).toArray(),
                 (QJsonArray{QStringLiteral("译：Save"), QStringLiteral("译：这是中文段落")}));
    }

    // The render mode as a developer runs it: status 0, nothing printed, and a picture of the
    // toolbar's window. The pictures are kept with the test's artefacts to be looked at.
    void theRenderModeWritesThePicture_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QSize>("size");
        QTest::newRow("failed") << QStringList{QStringLiteral("--status"), QStringLiteral("failed")} << QSize(1000, 430);
        QTest::newRow("narrow") << QStringList{QStringLiteral("--narrow"), QStringLiteral("--status"), QStringLiteral("failed")}
                                << QSize(360, 430);
        // The capsule is much smaller than the bar, but the picture keeps the size of the window.
        QTest::newRow("capsule") << QStringList{QStringLiteral("--minimized"), QStringLiteral("--expanded")} << QSize(1000, 430);
    }
    void theRenderModeWritesThePicture()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QSize, size);
        QTemporaryDir temporary;
        QVERIFY(temporary.isValid());
        // The row's tag is part of the name, so the rows do not overwrite one another's pictures.
        const QString path = TestFiles::artifactPath(
            QStringLiteral("toolbar-render-%1.png").arg(QString::fromLatin1(QTest::currentDataTag())));
        QFile::remove(path);
        QProcess render;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("TMPDIR"), temporary.path());
        render.setProcessEnvironment(environment);
        render.start(QStringLiteral(VELTORA_PRO_EXECUTABLE), QStringList{QStringLiteral("--render-web-toolbar"), path} + arguments);
        QVERIFY(render.waitForFinished(40000));
        const QByteArray out = render.readAllStandardOutput();
        // The exit code means something only after a normal exit, so a crash is told apart first
        // and shown with the error output.
        QVERIFY2(render.exitStatus() == QProcess::NormalExit, render.readAllStandardError().constData());
        QVERIFY2(render.exitCode() == 0, out.constData());
        QCOMPARE(out, QByteArray());
        const QImage picture(path);
        QCOMPARE(picture.size(), size);
        // The page's background under the bar, which a toolbar stands out from: more than one
        // colour in the band at the top where the bar sits.
        QSet<QRgb> colours;
        // Takes every second pixel of row 30, so 500 samples at width 1000 and 180 at 360. A bare
        // background would give a single colour, and a flat box with a border only a few; more
        // than four needs something drawn there.
        for (int x = 0; x < size.width(); x += 2)
            colours.insert(picture.pixel(x, 30));
        QVERIFY(colours.size() > 4);
        QVERIFY(QTest::qWaitFor([&] { return processesNaming({temporary.path()}).isEmpty(); }, 5000));
    }

    // Another ".invalid" name over http and https, and a TEST-NET address: each fails in the page
    // and reaches nothing but the harness's server, which refuses it.
    void thePageReachesOnlyTheHarnessServer_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("refused");
        // A browser that sends plain http through a proxy puts the whole address in its request,
        // so the path shows in the refusal as well.
        QTest::newRow("http, another name") << QStringLiteral("http://elsewhere.veltora-fixtures.invalid/data")
                                            << QStringLiteral("GET http://elsewhere.veltora-fixtures.invalid/data");
        // For https the browser first asks the proxy for a tunnel to host and port. The path never
        // appears, and 443 is the scheme's default port.
        QTest::newRow("https, another name") << QStringLiteral("https://elsewhere.veltora-fixtures.invalid/data")
                                             << QStringLiteral("CONNECT elsewhere.veltora-fixtures.invalid:443");
        // A literal address needs no name lookup, so this row shows that the page is held back
        // even where no name has to be resolved.
        QTest::newRow("TEST-NET address") << QStringLiteral("http://192.0.2.1/data") << QStringLiteral("GET http://192.0.2.1/data");
        QTest::newRow("TEST-NET over https") << QStringLiteral("https://192.0.2.1/data") << QStringLiteral("CONNECT 192.0.2.1:443");
    }
    void thePageReachesOnlyTheHarnessServer()
    {
        QFETCH(QString, address);
        QFETCH(QString, refused);
        const QString start = QStringLiteral("window.outcome = ''; fetch(%1).then(r => { outcome = 'answered ' + r.status; },"
                                             " e => { outcome = 'failed ' + e.name; }); 'started'")
                                  .arg(QString::fromUtf8(QJsonDocument(QJsonArray{address}).toJson(QJsonDocument::Compact)).mid(1).chopped(1));
        QCOMPARE(eval(start), QJsonValue(QStringLiteral("started")));
        QString outcome;
        // The fetch ends later, in a callback of the page, so its result is polled from a
        // variable. The variable starts empty, and both callbacks write a text that is not.
        QVERIFY(QTest::qWaitFor([&] {
            outcome = eval(QStringLiteral("outcome"))->toString();
            return !outcome.isEmpty();
        }, 15000));
        // fetch rejects with a TypeError when the connection fails and also when an answer from
        // another origin lacks CORS permission. The refusal list below is what proves where the
        // request went.
        QCOMPARE(outcome, QStringLiteral("failed TypeError"));
        QVERIFY2(m_dom->refusedRequests().contains(refused), qPrintable(m_dom->refusedRequests().join(QLatin1Char('\n'))));
        // The fixture page itself is never refused (its favicon is).
        QVERIFY(!m_dom->refusedRequests().contains(QStringLiteral("GET ") + DOMTests::fixtureAddress()));
    }

    // A run that ends, and one killed by its deadline while a page test waits: no process of the
    // browser is left and its folder is gone with the run's private root.
    void theBrowserEndsWithItsRun_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("lastLine");
        QTest::newRow("finished") << QStringLiteral("finish") << 0 << QStringLiteral("PASS: ");
        // The deadline itself counts as one recorded failure, which gives the 1 in the line and
        // the exit status 1.
        QTest::newRow("deadline") << QStringLiteral("deadline") << 1 << QStringLiteral("FAIL: 1 assertions");
    }
    void theBrowserEndsWithItsRun()
    {
        QFETCH(QString, mode);
        QFETCH(int, status);
        QFETCH(QString, lastLine);
        // Two folders, because the probe's "ready" file goes into the first, while the second must
        // be empty at the end.
        QTemporaryDir work;
        QTemporaryDir temporary;
        QVERIFY(work.isValid() && temporary.isValid());
        QProcess probe;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("TMPDIR"), temporary.path());
        probe.setProcessEnvironment(environment);
        probe.start(QStringLiteral(VELTORA_DOM_PROBE), {mode, work.path()});
        QVERIFY(probe.waitForStarted());
        QVERIFY2(probe.waitForFinished(60000), "the probe did not end");
        const QString out = QString::fromUtf8(probe.readAllStandardOutput());
        QVERIFY2(probe.exitStatus() == QProcess::NormalExit, qPrintable(probe.readAllStandardError()));
        QCOMPARE(probe.exitCode(), status);
        // Trimming comes first: with a line break at the end, the last section would be empty.
        QVERIFY2(out.trimmed().section(QLatin1Char('\n'), -1).startsWith(lastLine), qPrintable(out));

        QFile readyFile(work.filePath(QStringLiteral("ready")));
        QVERIFY2(readyFile.open(QIODevice::ReadOnly), qPrintable(out));
        const QStringList ready = QString::fromUtf8(readyFile.readAll()).split(QLatin1Char('\n'));
        // The file holds the browser's process id, its folder and its temporary path, one to a
        // line. Exactly three parts also means no line break after the last.
        QCOMPARE(ready.size(), 3);
        const qint64 browser = ready.at(0).toLongLong();
        const QString folder = ready.at(1);
        const QString browserTemporary = ready.at(2);
        // Text that is no number converts to 0, and kill() with 0 addresses the caller's own
        // process group. The check below would then never see the browser gone.
        QVERIFY(browser > 0);
        // The browser's folder must lie inside the run's private root under the TMPDIR given
        // above; otherwise the check for an empty folder would say nothing about it.
        QVERIFY2(folder.startsWith(temporary.path() + QStringLiteral("/veltora-regression-")), qPrintable(folder));
        // The browser's helpers may take a moment to notice that it is gone.
        QList<qint64> left;
        // Signal 0 delivers nothing and only asks whether the process exists. It complements the
        // search in /proc: a process that has ended but was not yet collected by its parent has an
        // empty command line, yet still answers here.
        QVERIFY2(QTest::qWaitFor([&] {
            left = processesNaming({folder, browserTemporary});
            return left.isEmpty() && ::kill(pid_t(browser), 0) != 0;
        }, 5000), qPrintable(QStringLiteral("left: %1").arg(left.size())));
        QVERIFY(!QFileInfo::exists(folder));
        // Asks about the link itself, because exists() follows links and reports false for one
        // that is left behind after its target has gone.
        QVERIFY(!QFileInfo(browserTemporary).isSymLink());
        QVERIFY2(QDir(temporary.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 qPrintable(QDir(temporary.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).join(QLatin1Char(' '))));
    }
};

// Creates a QCoreApplication, so the test program needs no display of its own but still has the
// event loop that the awaited tasks and timed waits run on.
QTEST_GUILESS_MAIN(tst_DOMTests)
#include "tst_DOMTests.moc"
