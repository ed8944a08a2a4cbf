/*
 * Packs a tiny docx, pptx and xlsx from literal XML and has the rewriter copy each one twice under
 * the same suffix. The two runs get different stub translators, so a second copy that landed on
 * the first would show up as changed bytes. The order matters: the source and the first copy are
 * read into memory before the step that might alter them, and compared afterwards. Failures to
 * build a fixture throw and end the test, while failed expectations are meant for the regression
 * log.
 */
#include "App/Regression/RuntimeTests+Office.h"

#include "App/Regression/RegressionAssert.h"
#include "App/Regression/RegressionCleanup.h"
#include "App/Regression/RegressionLog.h"
#include "Capture/Documents/OfficeRewriter.h"
#include "Translate/CaptureError.h"
#include "Util/Text/Uuid.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSaveFile>

namespace RuntimeTests {

namespace {

// The extension serves as the tree's folder name, the archive's suffix and the format given to the
// rewriter. The package holds just this one member, so the rewriter has to cope without the other
// parts a real Office file carries.
struct Fixture {
    QString ext;
    QString member;
    QString content;
};

QByteArray readAll(const QString& path) {
    QFile file(path);
    // An unreadable file throws instead of yielding empty bytes, since two empty arrays would
    // compare equal and hide the failure.
    if (!file.open(QIODevice::ReadOnly))
        throw CaptureError::providerUnavailable(QStringLiteral("Could not read ") + path);
    return file.readAll();
}

// Runs one of the system's archive tools and returns its standard output; a tool that cannot
// start or ends with a non-zero status fails the fixture.
QByteArray runTool(const QString& program, const QStringList& arguments, const QString& folder = QString()) {
    QProcess tool;
    if (!folder.isEmpty())
        tool.setWorkingDirectory(folder);
    // With the null device as input, a tool that asks a question gets end of file and cannot sit
    // waiting for an answer.
    tool.setStandardInputFile(QProcess::nullDevice());
    tool.setStandardErrorFile(QProcess::nullDevice());
    tool.start(program, arguments);
    // The wait also returns false when the tool never started or is still running after 30
    // seconds. The exit status is tested before the exit code because the code means nothing after
    // a crash.
    if (!tool.waitForFinished(30000) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
        throw CaptureError::providerUnavailable(QStringLiteral("Fixture archive failed"));
    return tool.readAllStandardOutput();
}

// The fixtures are packed by the system's zip tool, as a user's own archiver would; the
// rewriter itself never runs one.
void packFixture(const QString& tree, const QString& archive) {
    // Zipping "." from inside the tree stores names such as word/document.xml, without the tree's
    // own folder in front. The archive path must be absolute, because the tool runs in another
    // folder.
    runTool(QStringLiteral("/usr/bin/zip"), {QStringLiteral("-qr"), archive, QStringLiteral(".")}, tree);
}

QCoro::Task<QStringList> firstStub(QStringList texts) {
    // Exactly one text may arrive. For the workbook this also proves that neither the formula nor
    // its stored value 3 is offered for translation.
    XCTAssertEqual(texts, QStringList{QStringLiteral("Hello world")});
    co_return QStringList{QStringLiteral("你好世界")};
}

// The answer differs from the first stub's, otherwise an overwritten first copy could hold
// identical bytes and go unnoticed.
QCoro::Task<QStringList> secondStub(QStringList) {
    co_return QStringList{QStringLiteral("再次翻译")};
}

} // namespace

QCoro::Task<> testOfficeCopiesPreserveOriginalAndFormulas() {
    const QString path = QDir::tempPath() + QStringLiteral("/velto-regression-") + Uuid::create();
    if (!QDir().mkpath(path))
        throw CaptureError::providerUnavailable(QStringLiteral("Could not create ") + path);
    const RegressionWorkFolder work(path);

    const QList<Fixture> fixtures{
        {QStringLiteral("docx"), QStringLiteral("word/document.xml"),
         QStringLiteral("<w:document xmlns:w=\"urn:test\"><w:body><w:p><w:pPr/><w:r><w:rPr><w:b/></w:rPr><w:t>Hello "
                        "world</w:t></w:r></w:p></w:body></w:document>")},
        {QStringLiteral("pptx"), QStringLiteral("ppt/slides/slide1.xml"),
         QStringLiteral("<p:sld xmlns:p=\"urn:p\" xmlns:a=\"urn:a\"><a:p><a:r><a:t>Hello world</a:t></a:r></a:p></p:sld>")},
        {QStringLiteral("xlsx"), QStringLiteral("xl/worksheets/sheet1.xml"),
         QStringLiteral("<worksheet><sheetData><row><c r=\"A1\" t=\"inlineStr\"><is><t>Hello world</t></is></c><c "
                        "r=\"B1\"><f>SUM(C1:C2)</f><v>3</v></c></row></sheetData></worksheet>")},
    };

    for (const Fixture& fixture : fixtures) {
        const QString tree = work.path() + QLatin1Char('/') + fixture.ext;
        // For the first fixture this is docx/word/document.xml under the work folder; the parent
        // folders must exist before the file can be opened.
        const QString memberPath = tree + QLatin1Char('/') + fixture.member;
        if (!QDir().mkpath(QFileInfo(memberPath).absolutePath()))
            throw CaptureError::providerUnavailable(QStringLiteral("Could not create ") + memberPath);
        QSaveFile member(memberPath);
        const QByteArray bytes = fixture.content.toUtf8();
        // The member appears under its name only once the commit succeeds, so zip must not run
        // before this.
        if (!member.open(QIODevice::WriteOnly) || member.write(bytes) != bytes.size() || !member.commit())
            throw CaptureError::providerUnavailable(QStringLiteral("Could not write ") + memberPath);
        // The archive lies beside the tree, not in it, so zip cannot pick up its own output.
        const QString archive = work.path() + QStringLiteral("/fixture.") + fixture.ext;
        packFixture(tree, archive);
        const QByteArray source = readAll(archive);

        // Every argument is named: g++ 12 destroys temporaries of a co_await operand twice.
        const QString suffix = QStringLiteral("zh");
        const OfficeRewriter::Translate firstTranslate = firstStub;
        const OfficeRewriter::Translate secondTranslate = secondStub;
        QCoro::Task<OfficeRewriteResult> firstRun = OfficeRewriter::translatedCopy(
            archive, fixture.ext, suffix, false, std::nullopt, false, firstTranslate, {}, RequestContext{});
        const OfficeRewriteResult first = co_await firstRun;
        // Read before the second run starts; afterwards it would be too late to notice a
        // replacement.
        const QByteArray firstBytes = readAll(first.url.toLocalFile());
        QCoro::Task<OfficeRewriteResult> secondRun = OfficeRewriter::translatedCopy(
            archive, fixture.ext, suffix, false, std::nullopt, false, secondTranslate, {}, RequestContext{});
        const OfficeRewriteResult second = co_await secondRun;

        // Both runs had the same archive and suffix, so the names collide unless the rewriter
        // picks a fresh one.
        XCTAssertTrue(first.url != second.url);
        XCTAssertEqual(readAll(first.url.toLocalFile()), firstBytes);
        XCTAssertEqual(readAll(archive), source);

        // Read back by the system's unzip, not by our own package reader: a copy that only our
        // reader accepts is no copy other programs can open.
        const QString xml = QString::fromUtf8(runTool(
            QStringLiteral("/usr/bin/unzip"), {QStringLiteral("-p"), first.url.toLocalFile(), fixture.member}));
        // Recorded by hand so the entry names the format; the loop then goes on to the remaining
        // checks.
        if (!xml.contains(QStringLiteral("你好世界")))
            RegressionLog::shared().record(QStringLiteral("Missing translation in ") + fixture.ext);
        if (fixture.ext == QLatin1String("docx"))
            XCTAssertTrue(xml.contains(QStringLiteral("<w:b/>")));
        // The formula and its stored result must survive next to each other, character for
        // character.
        if (fixture.ext == QLatin1String("xlsx"))
            XCTAssertTrue(xml.contains(QStringLiteral("<f>SUM(C1:C2)</f><v>3</v>")));
    }
}

} // namespace RuntimeTests
