// The front Office document: its identity taken from the workspace's window focus and titles,
// whether it still matches, and what its title says of the document.

#include "Capture/Office/OfficeDocumentIdentity.h"
#include "Platform/Fakes/FakeWorkspace.h"
#include "Platform/PrivacyAccess.h"
#include "Platform/Services.h"

#include <QTest>

using namespace Platform;

namespace {

// The bundle identifier decides isWPS(), not the title or the localized name: the fixture pairs
// this bundle with LibreOffice titles and still expects isWPS() to be true.
const QString wps = QStringLiteral("com.kingsoft.wpsoffice.mac");
// Must not be 0, because noIdentity() uses window 0 to mean that nothing has the focus.
constexpr quint32 documentWindow = 0x1a00007;

// Returns an equal value on each call with the same arguments, so tests rebuild the application
// instead of sharing one. The process number has to stay in step with the 4242 given to
// setFocusedWindow().
RunningApplication office(qint64 pid = 4242, const QString& bundle = wps)
{
    RunningApplication app;
    app.processIdentifier = pid;
    app.processStartTime = 9000;
    app.bundleIdentifier = bundle;
    app.localizedName = QStringLiteral("LibreOffice");
    return app;
}

} // namespace

// init() installs a complete, valid document in Services, where capture() and matchesCurrent()
// find the fakes. A test then changes one part of it and checks that no identity is made, or that
// one captured earlier no longer matches.
class TestOfficeIdentity : public QObject {
    Q_OBJECT

    std::shared_ptr<FakeWorkspace> m_workspace;
    std::shared_ptr<FakePrivacyAccess> m_access;

private Q_SLOTS:
    // Qt Test runs this before each test function and again before each data row, so a change to
    // the fakes in one row does not reach the next.
    void init()
    {
        m_workspace = std::make_shared<FakeWorkspace>();
        m_access = std::make_shared<FakePrivacyAccess>();
        m_access->accessibilityTrusted = true;
        Services::install<Workspace>(m_workspace);
        Services::install<PrivacyAccess>(m_access);
        // A captured identity keeps matching only while its process is listed here; the tests that
        // terminate it rely on that.
        m_workspace->addRunning(office());
        m_workspace->setFocusedWindow(4242, documentWindow);
        m_workspace->setWindowTitle(documentWindow, QStringLiteral("Report.docx - LibreOffice Writer"));
        m_workspace->setWindowFrame(documentWindow, QRectF(0, 19, 1280, 781));
    }

    // Also runs after a failed row, so no fake stays installed between rows.
    void cleanup() { Services::clear(); }

    // The writer and spreadsheet flags follow from the extension alone. Presentations are neither,
    // so the pptx and odp rows expect false twice.
    void titleExtension_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("extension");
        QTest::addColumn<bool>("writer");
        QTest::addColumn<bool>("spreadsheet");
        QTest::newRow("only the last extension") << QStringLiteral("Report.docx.xlsx") << QStringLiteral("xlsx") << false << true;
        // The suffix comes off first and the extension is then lower-cased, so DOCX is reported as
        // docx.
        QTest::newRow("upper case, WPS suffix") << QStringLiteral("Report.DOCX - WPS Office") << QStringLiteral("docx") << true << false;
        QTest::newRow("two extensions") << QStringLiteral("Report.xlsx.pptx") << QStringLiteral("pptx") << false << false;
        // An unknown last extension gives an empty result; the search does not fall back to the
        // docx before it.
        QTest::newRow("unknown last extension") << QStringLiteral("Report.docx.txt") << QString() << false << false;
        QTest::newRow("em dash, Word") << QStringLiteral("Notes.doc \u2014 Microsoft Word") << QStringLiteral("doc") << true << false;
        QTest::newRow("en dash, Excel") << QStringLiteral("Plan.xls \u2013 Microsoft Excel") << QStringLiteral("xls") << false << true;
        QTest::newRow("unsaved mark") << QStringLiteral("Letter.rtf *") << QStringLiteral("rtf") << true << false;
        // The mark stands after the application suffix, so it has to be removed before the suffix
        // can be recognised and pptx reached.
        QTest::newRow("suffix and unsaved mark") << QStringLiteral("Deck.pptx - Microsoft PowerPoint*") << QStringLiteral("pptx") << false << false;
        QTest::newRow("wps document") << QStringLiteral("Memo.wps - WPS") << QStringLiteral("wps") << true << false;
        QTest::newRow("no extension") << QStringLiteral("Quarterly report") << QString() << false << false;
        QTest::newRow("extension inside the name") << QStringLiteral("Report.docx draft") << QString() << false << false;
        // Only known application suffixes are removed. This one stays on the title, which then
        // does not end in an extension.
        QTest::newRow("another application's suffix") << QStringLiteral("Report.docx - Evince") << QString() << false << false;
        QTest::newRow("writer") << QStringLiteral("Report.docx - LibreOffice Writer") << QStringLiteral("docx") << true << false;
        QTest::newRow("calc, own format") << QStringLiteral("Sheet.ods - LibreOffice Calc") << QStringLiteral("ods") << false << true;
        QTest::newRow("writer, own format") << QStringLiteral("Essay.odt - LibreOffice Writer") << QStringLiteral("odt") << true << false;
        QTest::newRow("impress") << QStringLiteral("Talk.odp - LibreOffice Impress") << QStringLiteral("odp") << false << false;
        QTest::newRow("calc, xlsx") << QStringLiteral("Sheet.xlsx - LibreOffice Calc") << QStringLiteral("xlsx") << false << true;
        QTest::newRow("untitled") << QStringLiteral("Untitled 1 - LibreOffice Writer") << QString() << false << false;
    }
    void titleExtension()
    {
        QFETCH(QString, title);
        QFETCH(QString, extension);
        QFETCH(bool, writer);
        QFETCH(bool, spreadsheet);
        QCOMPARE(OfficeDocumentIdentity::titleExtension(title), extension);
        // Only the title is filled in, which shows that the three questions below need neither a
        // process nor a window.
        OfficeDocumentIdentity identity;
        identity.title = title;
        QCOMPARE(identity.titleExtension(), extension);
        QCOMPARE(identity.isWriter(), writer);
        QCOMPARE(identity.isSpreadsheet(), spreadsheet);
    }

    void capturesTheFocusedDocument()
    {
        const std::optional<OfficeDocumentIdentity> identity = OfficeDocumentIdentity::capture(office());
        QVERIFY(identity);
        QCOMPARE(identity->window, documentWindow);
        QCOMPARE(identity->title, QStringLiteral("Report.docx - LibreOffice Writer"));
        // The fakes are given no document address, so the captured one is absent.
        // documentAddressesCompare() builds on this.
        QCOMPARE(identity->documentURL, std::nullopt);
        QVERIFY(identity->isWPS());
        QVERIFY(identity->isWriter());
        QCOMPARE(identity->application(), office());
        QCOMPARE(AccessibleText::frame(identity->window), std::optional(QRectF(0, 19, 1280, 781)));
        QVERIFY(identity->matchesCurrent());
        // Any of the document applications, not only WPS.
        const std::optional<OfficeDocumentIdentity> word = OfficeDocumentIdentity::capture(office(4242, QStringLiteral("com.microsoft.Word")));
        // The same window and title are captured, as the process number is still 4242; just the
        // bundle differs.
        QVERIFY(word && !word->isWPS());
    }

    // Each row spoils one condition of an otherwise valid capture, so a row that yields an
    // identity points to the check that failed.
    void noIdentity_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("bundle");
        QTest::addColumn<bool>("trusted");
        QTest::addColumn<quint64>("startTime");
        QTest::addColumn<bool>("focused");
        // A missing extension is not what rules this title out: an untitled Writer document has
        // none either and still gets an identity in the page capture tests. This title and the
        // next are refused as such.
        QTest::newRow("start tab") << QStringLiteral("首页") << wps << true << quint64(9000) << true;
        QTest::newRow("open-file window") << QStringLiteral("打开文件") << wps << true << quint64(9000) << true;
        QTest::newRow("empty title") << QString() << wps << true << quint64(9000) << true;
        QTest::newRow("not a document application") << QStringLiteral("Report.docx") << QStringLiteral("org.mozilla.firefox") << true << quint64(9000) << true;
        QTest::newRow("accessibility off") << QStringLiteral("Report.docx") << wps << false << quint64(9000) << true;
        QTest::newRow("no focused window") << QStringLiteral("Report.docx") << wps << true << quint64(9000) << false;
        // A bare process number could belong to a later process by then.
        QTest::newRow("process start unknown") << QStringLiteral("Report.docx") << wps << true << quint64(0) << true;
    }
    void noIdentity()
    {
        QFETCH(QString, title);
        QFETCH(QString, bundle);
        QFETCH(bool, trusted);
        QFETCH(quint64, startTime);
        QFETCH(bool, focused);
        m_access->accessibilityTrusted = trusted;
        m_workspace->setWindowTitle(documentWindow, title);
        // The title set above stays on documentWindow, so the missing focus is the one thing wrong
        // in this row.
        if (!focused)
            m_workspace->setFocusedWindow(4242, 0);
        RunningApplication app = office(4242, bundle);
        // Changes only the value handed to capture(); the entry that init() added to the workspace
        // keeps its start time of 9000.
        app.processStartTime = startTime;
        QCOMPARE(OfficeDocumentIdentity::capture(app), std::nullopt);
    }

    void documentAddressesCompare()
    {
        std::optional<OfficeDocumentIdentity> identity = OfficeDocumentIdentity::capture(office());
        QVERIFY(identity);
        QVERIFY(identity->matchesCurrent()); // absent against absent
        // Alters the stored identity, not the workspace, so the comparison has an address on one
        // side only.
        identity->documentURL = QStringLiteral("file:///home/user/Report.docx");
        QVERIFY(!identity->matchesCurrent()); // present against the absent one a fresh capture has
    }

    void terminatedNeedsNoWindowQuestion()
    {
        const std::optional<OfficeDocumentIdentity> identity = OfficeDocumentIdentity::capture(office());
        QVERIFY(identity);
        m_workspace->terminate(office());
        // The capture above may have asked about windows itself, so the count starts again here.
        // The zero below then proves that matchesCurrent() checks the process before it asks about
        // any window.
        m_workspace->windowQueries = 0;
        QVERIFY(!identity->matchesCurrent());
        QCOMPARE(m_workspace->windowQueries, 0);
    }

    // A later process that reuses the number, with the same window id and title, is not the
    // document's application.
    void reusedProcessNumberDoesNotMatch()
    {
        const std::optional<OfficeDocumentIdentity> identity = OfficeDocumentIdentity::capture(office());
        QVERIFY(identity);
        m_workspace->terminate(office());
        RunningApplication later = office();
        // The start time, 9500 against 9000, is the only difference from the application that was
        // captured, so it alone has to end the match.
        later.processStartTime = 9500;
        m_workspace->addRunning(later);
        QVERIFY(!identity->matchesCurrent());
    }

    void changesEndTheMatch_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<quint32>("window");
        QTest::newRow("retitled") << QStringLiteral("Summary.docx - LibreOffice Writer") << documentWindow;
        // The extension and the document name are unchanged here, yet the match ends: titles are
        // compared as they stand, with suffix and mark.
        QTest::newRow("unsaved mark added") << QStringLiteral("Report.docx - LibreOffice Writer*") << documentWindow;
        QTest::newRow("another window of the process") << QStringLiteral("Report.docx - LibreOffice Writer") << quint32(0x1a00099);
    }
    void changesEndTheMatch()
    {
        QFETCH(QString, title);
        QFETCH(quint32, window);
        const std::optional<OfficeDocumentIdentity> identity = OfficeDocumentIdentity::capture(office());
        // The match is checked before the change too, so the failure at the end can only come from
        // the new focus or title.
        QVERIFY(identity && identity->matchesCurrent());
        m_workspace->setFocusedWindow(4242, window);
        // For the row with another window this gives the new window the old title, leaving the
        // window id as the only difference.
        m_workspace->setWindowTitle(window, title);
        QVERIFY(!identity->matchesCurrent());
    }
};

QTEST_GUILESS_MAIN(TestOfficeIdentity)
#include "tst_OfficeIdentity.moc"
