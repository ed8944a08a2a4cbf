// The clipboard history on the desktop's real CLIPBOARD, with other programs as its owners.
#include "App/Clipboard/ClipboardHistoryStore.h"
#include "Platform/Linux/LinuxPasteboard.h"
#include "Platform/Linux/LinuxWorkspace.h"

#include "support/DesktopApps.h"
#include "support/TestImages.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A file that cannot be opened gives the same empty array as an empty file, so a missing image
// shows up as a mismatch in the caller's comparison.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Long enough for two polls of the store.
constexpr int twoPollsMs = 2 * ClipboardHistoryStore::pollIntervalMs + 300;

} // namespace

// The tests share one desktop: one CLIPBOARD, one front window and one set of helper programs,
// whose state carries over from test to test. Each test builds its own store on the history folder
// that init() has removed, and waits for changeCount to move away from a value taken beforehand,
// because the count itself is not reset.
class TestClipboardMonitorX11 : public QObject {
    Q_OBJECT

private:
    TestSupport::DesktopApps m_apps;
    QTemporaryDir m_dir;
    // Empty until initTestCase() has brought the fixture window to the front. recordsText()
    // dereferences it without a check, which holds because Qt Test skips the test functions when
    // initTestCase() fails.
    std::optional<Platform::RunningApplication> m_front;

    // xclip takes CLIPBOARD with one target; true once our clipboard sees the change.
    bool copyWithXclip(const QByteArray& bytes, const QString& target = QStringLiteral("text/plain"))
    {
        // Read before xclip starts. Taken later, the count could already include the change, and
        // the wait would run to its end without seeing a difference.
        const qint64 before = m_apps.board->changeCount();
        // With -quiet xclip stays in the foreground instead of forking, so the process started
        // here is the one that owns the selection and serves its bytes.
        m_apps.start(QStringLiteral("xclip"), {QStringLiteral("-quiet"), QStringLiteral("-selection"),
                                               QStringLiteral("clipboard"), QStringLiteral("-t"), target},
                     bytes);
        return QTest::qWaitFor([&] { return m_apps.board->changeCount() != before; }, 5000);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_apps.install();
        QProcess* front = m_apps.start(QStringLiteral(VELTORA_TEXT_FIXTURE),
                                       {QStringLiteral("--class"), QStringLiteral("veltora-clip-source")});
        // The predicate assigns m_front on every try, so the wait ends with the application that
        // did reach the front and keeps it for the source checks in recordsText().
        QVERIFY(QTest::qWaitFor([&] { return (m_front = m_apps.bringForward(front)).has_value(); }, 10000));
        // Without a name here, a recorded item that lacks its source name could still compare
        // equal to m_front.
        QVERIFY(m_front->localizedName);
    }

    // Runs before each test function. The stores share this path, and the tests count items from
    // zero, so items left by the previous test would break their counts.
    void init()
    {
        QDir(m_dir.filePath(QStringLiteral("history"))).removeRecursively();
    }

    // Recorded within a poll, with the front window's application as its source; twice is once.
    // The look follows the X server's news of a new owner: an untouched clipboard is not polled.
    void recordsText()
    {
        ClipboardHistoryStore store(m_dir.filePath(QStringLiteral("history")));
        store.startMonitoring();
        QVERIFY(store.pollTimer() && !store.pollTimer()->isActive());
        QVERIFY(copyWithXclip("copied in another program"));
        // Checked at once, because the timer runs only for a while after a change; by the end of
        // this test it is at rest again.
        QVERIFY(store.pollTimer()->isActive());
        QTRY_COMPARE_WITH_TIMEOUT(store.items().size(), 1, twoPollsMs);
        const ClipboardItem item = store.items()[0];
        QCOMPARE(item.text, QStringLiteral("copied in another program"));
        QCOMPARE(item.sourceAppName, m_front->localizedName);
        QCOMPARE(item.sourceAppBundleID, m_front->bundleIdentifier);

        // The same text but for the white space around it. copyWithXclip() confirms that the
        // clipboard did change, so a count of one afterwards means the repeat was recognised, not
        // missed.
        QVERIFY(copyWithXclip("  copied in another program\n"));
        // The count is already 1, so a QTRY check would pass before the store had looked. The
        // fixed wait gives it time for two polls, and waitForRecordings() then lets unfinished
        // recordings end.
        QTest::qWait(twoPollsMs);
        store.waitForRecordings();
        QCOMPARE(store.items().size(), 1);
        QCOMPARE(store.items()[0].id, item.id);
        QVERIFY(!store.pollTimer()->isActive());
        store.stopMonitoring();
    }

    void recordsImages()
    {
        ClipboardHistoryStore store(m_dir.filePath(QStringLiteral("history")));
        store.startMonitoring();
        const QByteArray png = TestImages::png(QSize(12, 7), Qt::darkRed);
        QVERIFY(copyWithXclip(png, QStringLiteral("image/png")));
        QTRY_COMPARE_WITH_TIMEOUT(store.items().size(), 1, twoPollsMs);
        QCOMPARE(store.items()[0].kind, ClipboardItemKind::image);
        QCOMPARE(readAll(*store.imagePath(store.items()[0])), png);
        QCOMPARE(store.items()[0].text, QString::fromUtf8("Image 12×7"));

        const QByteArray tiff = TestImages::encoded(TestImages::filled(QSize(9, 4), Qt::darkGreen), "tiff");
        QVERIFY(copyWithXclip(tiff, QStringLiteral("image/tiff")));
        QTRY_COMPARE_WITH_TIMEOUT(store.items().size(), 2, twoPollsMs);
        // The newest item comes first, so index 0 is now the TIFF and the PNG has moved to index
        // 1.
        const ClipboardItem converted = store.items()[0];
        const QByteArray stored = readAll(*store.imagePath(converted));
        QVERIFY(stored.startsWith("\x89PNG"));
        // The hash covers the PNG that was stored, not the TIFF bytes that were offered.
        QCOMPARE(converted.contentHash, ClipboardHistoryStore::sha256Hex(stored));
        QCOMPARE(store.image(converted).size(), QSize(9, 4));
        store.stopMonitoring();
    }

    // Texts that come in increments: one within the limit arrives whole, in order; one past it is
    // given up part way and not recorded, and the poll goes on recording what follows.
    void largeTextsInIncrements()
    {
        ClipboardHistoryStore store(m_dir.filePath(QStringLiteral("history")));
        store.startMonitoring();
        QString within;
        // The number at the head of each line makes the lines differ, so a lost or swapped
        // increment changes the text.
        for (int i = 0; within.size() < 150000; ++i)
            within += QStringLiteral("%1 剪贴板历史记录\r\n").arg(i);
        // The cut can fall between \r and \n; trimming removes such a remnant, so the recorded
        // text can be compared in full.
        within = within.left(150000).trimmed();
        // A line with a four-digit number has 14 code units but 28 bytes in UTF-8, so 150000 units
        // make about 300000 bytes, above the 262144 required here.
        QVERIFY(within.toUtf8().size() > 256 * 1024); // past one request: INCR
        QVERIFY(copyWithXclip(within.toUtf8()));
        QTRY_COMPARE_WITH_TIMEOUT(store.items().size(), 1, 5000);
        QString expected = within;
        expected.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        // The sizes are compared first so that a lost piece shows as two numbers.
        QCOMPARE(store.items()[0].text.size(), expected.size());
        QVERIFY(store.items()[0].text == expected);

        QVERIFY(copyWithXclip(QByteArray("x").repeated(4 * 1024 * 1024)));
        QTest::qWait(twoPollsMs);
        store.waitForRecordings();
        QCOMPARE(store.items().size(), 1);

        QVERIFY(copyWithXclip("small after large"));
        QTRY_COMPARE_WITH_TIMEOUT(store.items().size(), 2, 5000);
        QCOMPARE(store.items()[0].text, QStringLiteral("small after large"));
        store.stopMonitoring();
    }

    // A second process offering text with a password manager's hint: nothing is recorded.
    void skipsPasswordManagerContent()
    {
        ClipboardHistoryStore store(m_dir.filePath(QStringLiteral("history")));
        store.startMonitoring();
        const qint64 before = m_apps.board->changeCount();
        m_apps.start(QStringLiteral(VELTORA_CLIPBOARD_OWNER),
                     {QStringLiteral("text/plain=correct horse battery"), QStringLiteral("x-kde-passwordManagerHint=secret")});
        QVERIFY(QTest::qWaitFor([&] { return m_apps.board->changeCount() != before; }, 5000));
        // The change of owner can be seen before the list of types, so this waits for the hint
        // itself. Otherwise an empty history would not show that the hint was the reason.
        QTRY_VERIFY_WITH_TIMEOUT(m_apps.board->types().contains(QStringLiteral("x-kde-passwordManagerHint")), 5000);
        QTest::qWait(twoPollsMs);
        store.waitForRecordings();
        QVERIFY(store.items().isEmpty());

        // The same program without the hint is recorded: the marker made the difference.
        m_apps.start(QStringLiteral(VELTORA_CLIPBOARD_OWNER), {QStringLiteral("text/plain=not a secret")});
        QTRY_COMPARE_WITH_TIMEOUT(store.items().size(), 1, 5000);
        store.stopMonitoring();
    }

    // Our own write is served to other programs and not recorded again.
    void copiesBack()
    {
        ClipboardHistoryStore store(m_dir.filePath(QStringLiteral("history")));
        store.recordText(QStringLiteral("first record"), {}, {}, QStringLiteral("clipboard"));
        store.recordText(QStringLiteral("second record"), {}, {}, QStringLiteral("clipboard"));
        store.startMonitoring();
        // Index 1 is the older text. If the store recorded its own write, a third item would
        // appear or this text would move to the top, and the checks below look for both.
        store.copyToPasteboard(store.items()[1]);

        QProcess reader;
        reader.start(QStringLiteral("xclip"), {QStringLiteral("-o"), QStringLiteral("-selection"), QStringLiteral("clipboard")});
        // The text xclip asks for comes from this very process, so the wait has to keep handling
        // events instead of blocking until the reader ends.
        QTRY_COMPARE_WITH_TIMEOUT(reader.state(), QProcess::NotRunning, 5000);
        QCOMPARE(reader.readAllStandardOutput(), QByteArray("first record"));
        QTest::qWait(twoPollsMs);
        store.waitForRecordings();
        QCOMPARE(store.items().size(), 2);
        QCOMPARE(store.items()[0].text, QStringLiteral("second record"));

        // An image goes back as its stored PNG, and in that type alone.
        const QByteArray png = TestImages::png(QSize(5, 3), Qt::darkBlue);
        const ClipboardItem image = *store.recordImage(png, {}, {}, QStringLiteral("clipboard"));
        store.copyToPasteboard(image);
        QProcess targets;
        targets.start(QStringLiteral("xclip"), {QStringLiteral("-o"), QStringLiteral("-selection"),
                                                QStringLiteral("clipboard"), QStringLiteral("-t"), QStringLiteral("TARGETS")});
        QTRY_COMPARE_WITH_TIMEOUT(targets.state(), QProcess::NotRunning, 5000);
        // The targets come one to a line; trimming drops the last newline, which would otherwise
        // add an empty type.
        const QList<QByteArray> offered = targets.readAllStandardOutput().trimmed().split('\n');
        QVERIFY2(offered.contains("image/png"), offered.join(' ').constData());
        for (const QByteArray& type : offered)
            QVERIFY2(!type.startsWith("image/") || type == "image/png", type.constData());
        QProcess bytes;
        bytes.start(QStringLiteral("xclip"), {QStringLiteral("-o"), QStringLiteral("-selection"),
                                              QStringLiteral("clipboard"), QStringLiteral("-t"), QStringLiteral("image/png")});
        QTRY_COMPARE_WITH_TIMEOUT(bytes.state(), QProcess::NotRunning, 5000);
        QCOMPARE(bytes.readAllStandardOutput(), png);
        store.stopMonitoring();
    }

    void cleanupTestCase()
    {
        m_apps.programs.stopAll();
    }
};

// QTEST_MAIN creates an application object with a display connection, which the clipboard needs;
// the guiless variant would not.
QTEST_MAIN(TestClipboardMonitorX11)
#include "tst_ClipboardMonitorX11.moc"
