// `veltora-pro --wechat-selection-check` as a person runs it after selecting text: the Qt fixture
// program under the chat application's identity, read through its Copy item; one that offers
// nothing to read; and, under the editor's identity, the translate action going to the user's
// keyless chat endpoint on a loopback server that this process serves.
#include "SelectionCheckRig.h"
#include "support/ChatCompletionFixtures.h"
#include "support/LoopbackHttpServer.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

using namespace SelectionCheckRig;
using Platform::AccessibleTextRange;
using Platform::RunningApplication;

namespace {

QString probe(const RunningApplication& app, bool selection, bool copy, bool window)
{
    const auto yes = [](bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); };
    return QStringLiteral("%1: AX selection available=%2; native Copy enabled=%3; focused window available=%4")
        .arg(*app.localizedName, yes(selection), yes(copy), yes(window));
}

} // namespace

class TestChatSelectionCheck : public QObject {
    Q_OBJECT

    TestSupport::DesktopApps m_desktop;
    QProcess* m_fixture = nullptr;

    // The user's clipboard: a text and an image, offered by this process.
    static QMimeData* usersClipboard()
    {
        auto* data = new QMimeData;
        data->setData(QStringLiteral("text/plain"), "the user's text");
        data->setData(QStringLiteral("image/png"), QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
        return data;
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_desktop.install()); }

    void cleanup()
    {
        TestSupport::ProgramsUnderTest::stop(m_fixture);
        m_fixture = nullptr;
    }

    void cleanupTestCase() { m_desktop.programs.stopAll(); }

    void chatApplicationReadThroughItsCopyItem()
    {
        // Eleven UTF-16 units, eight characters as a person counts them.
        const QString text = QStringLiteral("go 👍🏽 now");
        const std::optional<RunningApplication> app = startFixture(m_desktop, m_fixture, QStringLiteral("wechat"), text);
        QVERIFY(app);
        QVERIFY(select(*app, text, AccessibleTextRange{0, text.size()}));
        QGuiApplication::clipboard()->setMimeData(usersClipboard());
        QTRY_VERIFY(QGuiApplication::clipboard()->ownsClipboard());

        const CheckRun run = runCheck({QStringLiteral("--wechat-selection-check")});
        QCOMPARE(run.errors, QByteArray());
        QCOMPARE(run.lines,
                 (QStringList{probe(*app, true, true, true),
                              QStringLiteral("PASS: WeChat selection toolbar, deferred native Copy (8 characters), "
                                             "clipboard types restored, no writeback")}));
        QCOMPARE(run.status, 0);
        // The Copy item was pressed: the clipboard changed hands to the fixture and then to the
        // check, which compared every target with what this process offered.
        QVERIFY(!QGuiApplication::clipboard()->ownsClipboard());
        // The selection and the text are as the person left them.
        QCOMPARE(inputValue(*app), std::optional<QString>(text));
    }

    // Without the accessibility bus the program offers nothing: no selection, no Copy item, no
    // focused window.
    void probeOnlyPassesWhateverTheHostOffers()
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        const QString text = QStringLiteral("nothing to read here");
        m_fixture = new QProcess(&m_desktop.programs);
        QProcessEnvironment fixtureEnvironment = environment;
        fixtureEnvironment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent"));
        fixtureEnvironment.insert(QStringLiteral("AT_SPI_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent"));
        m_fixture->setProcessEnvironment(fixtureEnvironment);
        m_fixture->start(QStringLiteral(VELTORA_TEXT_FIXTURE),
                         {QStringLiteral("--class"), QStringLiteral("wechat"), QStringLiteral("--no-menu-bar"),
                          QStringLiteral("--text"), text});
        QVERIFY(m_fixture->waitForReadyRead(15000));
        const std::optional<RunningApplication> app = m_desktop.bringForward(m_fixture);
        QVERIFY(app);

        const CheckRun run = runCheck({QStringLiteral("--wechat-selection-check"), QStringLiteral("--probe-only")});
        QCOMPARE(run.errors, QByteArray());
        QCOMPARE(run.lines, QStringList{probe(*app, false, false, false)});
        QCOMPARE(run.status, 0);

        // Past the probe the same host fails with its own text, at once.
        const CheckRun full = runCheck({QStringLiteral("--wechat-selection-check")});
        QCOMPARE(full.errors, QByteArray());
        QCOMPARE(full.lines, (QStringList{probe(*app, false, false, false),
                                          QStringLiteral("FAIL: Select ordinary text in the frontmost WeChat window first")}));
        QCOMPARE(full.status, 1);
    }

    void editorFixtureTranslatesIntoTheResultCard()
    {
        LoopbackHttpServer server;
        QVERIFY(server.listen());
        QStringList asked;
        server.setHandler([&asked](const LoopbackServer::Request& request) {
            return ChatCompletionFixtures::numberedEcho(request, [&asked](const QString& line) {
                asked.append(line);
                return QStringLiteral("项目进展顺利。");
            });
        });
        // The user's own endpoint, without a key.
        QVERIFY(ChatCompletionFixtures::storeLoopbackEngine(server.url(QStringLiteral("/v1")),
                                                             {{QStringLiteral("velto.autoDictionaryMode"), false}}));

        const QString text = QStringLiteral("The project is going well.");
        const std::optional<RunningApplication> app = startFixture(m_desktop, m_fixture, QStringLiteral("gedit"), text);
        QVERIFY(app);
        QVERIFY(select(*app, text, AccessibleTextRange{0, text.size()}));
        QGuiApplication::clipboard()->setMimeData(usersClipboard());
        QTRY_VERIFY(QGuiApplication::clipboard()->ownsClipboard());

        const CheckRun run = runCheck({QStringLiteral("--wechat-selection-check"), QStringLiteral("--native-fixture")});
        QCOMPARE(run.errors, QByteArray());
        QCOMPARE(run.lines,
                 (QStringList{probe(*app, true, true, true),
                              QStringLiteral("PASS: public native fixture selection toolbar, deferred native Copy (26 "
                                             "characters), clipboard types restored, no writeback"),
                              QStringLiteral("PASS: deferred selection action reaches the configured translation "
                                             "engine and displays the shared result card")}));
        QCOMPARE(run.status, 0);
        QCOMPARE(asked, QStringList{text});
        QCOMPARE(inputValue(*app), std::optional<QString>(text));
    }

    // The editor fixture with another text: refused before anything is presented or copied.
    void editorFixtureWithAnotherText()
    {
        const QString text = QStringLiteral("The project is going well");
        const std::optional<RunningApplication> app = startFixture(m_desktop, m_fixture, QStringLiteral("gedit"), text);
        QVERIFY(app);
        QVERIFY(select(*app, text, AccessibleTextRange{0, text.size()}));
        const CheckRun run = runCheck({QStringLiteral("--wechat-selection-check"), QStringLiteral("--native-fixture")});
        QCOMPARE(run.errors, QByteArray());
        QCOMPARE(run.lines.value(1), QStringLiteral("FAIL: Only the exact selected public text fixture is allowed"));
        QCOMPARE(run.status, 1);
    }
};

QTEST_MAIN(TestChatSelectionCheck)
#include "tst_ChatSelectionCheck.moc"
