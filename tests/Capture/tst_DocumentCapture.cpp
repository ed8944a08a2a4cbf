// The document name a window title gives, and the table of document applications.
#include "Capture/Documents/DocumentCapture.h"

#include <QTest>

using OptionalName = std::optional<QString>;
// Makes the optional a column type of its own in QTest's data table, so a row can expect "no name"
// (std::nullopt) as something other than an empty string.
Q_DECLARE_METATYPE(OptionalName)

class TestDocumentCapture : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void filenameFromTitle_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<OptionalName>("name");
        // The title doubles as the row's name, so a failing row is reported by the title that
        // broke it.
        auto row = [](const char* title, OptionalName name) { QTest::newRow(title) << QString::fromUtf8(title) << name; };
        row("Microsoft Word - report.docx", QStringLiteral("report.docx"));
        row("report.docx - Word", QStringLiteral("report.docx"));
        row("Q3 - plan.xlsx - Excel", QStringLiteral("plan.xlsx"));
        // An upper-case extension does not get its piece picked out of the title: the whole title
        // comes back, while plan.xlsx above is returned without its neighbours.
        row("Viewer - Report.DOCX", QStringLiteral("Viewer - Report.DOCX"));
        row("Report.DOCX", QStringLiteral("Report.DOCX"));
        row("notes.pdf and draft.docx", QStringLiteral("notes.pdf and draft.docx"));
        // The name ends where a known extension ends, even inside a longer one, so the final "x"
        // is lost here; slides.pptx below must still keep all four letters.
        row("draft.mdx", QStringLiteral("draft.md"));
        row("slides.pptx", QStringLiteral("slides.pptx"));
        row("log.txt (modified)", QStringLiteral("log.txt"));
        row("README.md - Text Editor", QStringLiteral("README.md"));
        row("letter.rtf", QStringLiteral("letter.rtf"));
        // With nothing before the separator the dash stays in the name, and only the outer space
        // is trimmed.
        row(" - a.pdf", QStringLiteral("- a.pdf"));
        row("Inbox", std::nullopt);
        row("report", std::nullopt);
        row("", std::nullopt);
        row("docx without a dot", std::nullopt);
        QTest::newRow("wide and tab spaces trimmed, line breaks kept")
            << QStringLiteral("\u3000\tdoc.pdf\n") << OptionalName(QStringLiteral("doc.pdf"));
        // The break stands before "Word" and goes away with that piece; the wide space belongs to
        // the chosen piece and is trimmed from it.
        QTest::newRow("leading line break kept") << QStringLiteral("\nWord - \u3000x.docx") << OptionalName(QStringLiteral("x.docx"));
        QTest::newRow("line break not trimmed") << QStringLiteral("\nx.docx") << OptionalName(QStringLiteral("\nx.docx"));
    }
    void filenameFromTitle()
    {
        QFETCH(QString, title);
        QFETCH(OptionalName, name);
        QCOMPARE(DocumentCapture::filenameFromTitle(title), name);
    }

    void tables()
    {
        QCOMPARE(DocumentCapture::officeBundleIDs(),
                 (QSet<QString>{QStringLiteral("com.kingsoft.wpsoffice.mac"), QStringLiteral("com.microsoft.Word"),
                                QStringLiteral("com.microsoft.Excel"), QStringLiteral("com.microsoft.Powerpoint"),
                                QStringLiteral("com.apple.iWork.Pages"), QStringLiteral("com.apple.iWork.Numbers"),
                                QStringLiteral("com.apple.iWork.Keynote"), QStringLiteral("com.apple.TextEdit"),
                                QStringLiteral("com.apple.Preview")}));
        // The lookup is case-sensitive: the table's entry is spelled with a small "p" in "point".
        QVERIFY(!DocumentCapture::officeBundleIDs().contains(QStringLiteral("com.microsoft.PowerPoint")));
    }

    void focusedWindowTitleSeam()
    {
        QCOMPARE(DocumentCapture::focusedWindowTitle(QStringLiteral("com.apple.Preview")), std::nullopt);
        DocumentCapture::setFocusedWindowTitleSource([](const QString& id) -> std::optional<QString> {
            return id == QLatin1String("empty") ? QString() : id + QStringLiteral(" window");
        });
        QCOMPARE(DocumentCapture::focusedWindowTitle(QStringLiteral("a")), QStringLiteral("a window"));
        // The source did answer here, but with an empty title, which counts as having no title.
        QCOMPARE(DocumentCapture::focusedWindowTitle(QStringLiteral("empty")), std::nullopt);
        // The source is set through a static function and would otherwise stay in place after this
        // test.
        DocumentCapture::setFocusedWindowTitleSource({});
    }
};

QTEST_GUILESS_MAIN(TestDocumentCapture)
#include "tst_DocumentCapture.moc"
