/*
 * Runs soffice in two ways: convert() starts a headless process and waits for its files, while
 * startDesktop() starts one with a window and returns early, leaving windowTitled() to find that
 * window. The document builders nest: threeParagraphDocument() passes its texts to
 * paragraphDocument(), which wraps them in a style and hands them to flatDocument() for the XML
 * frame. Their bytes go into a file that either soffice call can then open.
 */
#include "LibreOffice.h"
#include "DesktopWindows.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

namespace TestSupport::LibreOffice {

QStringList convert(const QStringList& files, const QString& format, const QString& outputFolder)
{
    // A fresh profile for each call keeps the run apart from any LibreOffice already open, which
    // would otherwise take over the files. It is deleted when the function returns.
    QTemporaryDir profile;
    QProcess soffice;
    soffice.setStandardInputFile(QProcess::nullDevice());
    soffice.setProcessChannelMode(QProcess::MergedChannels);
    soffice.start(QStringLiteral("soffice"),
                  QStringList{QStringLiteral("--headless"), QStringLiteral("--norestore"),
                              QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profile.path()).toString(),
                              QStringLiteral("--convert-to"), format, QStringLiteral("--outdir"), outputFolder}
                      + files);
    // The wait is three minutes for the whole batch. The output is read whether or not it ended in
    // time, because it goes into the failure message.
    const bool finished = soffice.waitForFinished(180000);
    const QByteArray output = soffice.readAll();
    if (!finished)
        soffice.kill();
    QStringList written;
    // Success is judged by the files on disk and not by the exit code; the first one absent ends
    // the call with an empty list.
    for (const QString& file : files) {
        // Only the last suffix is replaced, so "a.b.fodt" is looked for as "a.b.docx". `format` is
        // used as the suffix too, so it has to be a plain extension.
        const QString path = QDir(outputFolder).filePath(QFileInfo(file).completeBaseName() + QLatin1Char('.') + format);
        if (!QFileInfo(path).isFile()) {
            QTest::qFail(qPrintable(QStringLiteral("LibreOffice wrote no %1 (%2)").arg(path, QString::fromLocal8Bit(output))),
                         __FILE__, __LINE__);
            return {};
        }
        written << path;
    }
    return written;
}

QByteArray flatDocument(const QString& kind, const QString& styles, const QString& body)
{
    // The three values go in with a single arg() call, so a "%1" inside `styles` or `body` stays
    // as it is. `kind` fills the MIME type and both tags of the body element.
    const QString xml = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<office:document xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\""
        " xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\""
        " xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\""
        " xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\""
        " xmlns:draw=\"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0\""
        " xmlns:presentation=\"urn:oasis:names:tc:opendocument:xmlns:presentation:1.0\""
        " xmlns:svg=\"urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0\""
        " xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\""
        " xmlns:of=\"urn:oasis:names:tc:opendocument:xmlns:of:1.2\""
        " office:version=\"1.3\" office:mimetype=\"application/vnd.oasis.opendocument.%1\">\n"
        "%2\n<office:body><office:%1>\n%3\n</office:%1></office:body></office:document>\n")
                            .arg(kind, styles, body);
    return xml.toUtf8();
}

const QStringList& threeParagraphs()
{
    static const QStringList paragraphs{
        QStringLiteral("Quarterly results exceeded the forecast in every region."),
        QStringLiteral("Our team will present the details on Monday morning."),
        QStringLiteral("Please send your questions before the meeting."),
    };
    return paragraphs;
}

QByteArray paragraphDocument(const QStringList& paragraphs)
{
    // The bottom margin is what sets the paragraphs apart as separate blocks.
    const QString styles = QStringLiteral(
        "<office:automatic-styles><style:style style:name=\"P1\" style:family=\"paragraph\">"
        "<style:paragraph-properties fo:margin-bottom=\"0.4in\"/>"
        "<style:text-properties fo:font-family=\"'DejaVu Sans'\" fo:font-size=\"14pt\"/>"
        "</style:style></office:automatic-styles>");
    QString body;
    // The text is inserted as XML, so a caller writes an ampersand as &amp; and a less-than sign
    // as &lt;.
    for (const QString& text : paragraphs)
        body += QStringLiteral("<text:p text:style-name=\"P1\">%1</text:p>").arg(text);
    return flatDocument(QStringLiteral("text"), styles, body);
}

QByteArray threeParagraphDocument()
{
    return paragraphDocument(threeParagraphs());
}

namespace {

void prepareProfile(const QString& profile)
{
    QDir().mkpath(profile + QStringLiteral("/user"));
    QFile file(profile + QStringLiteral("/user/registrymodifications.xcu"));
    // An existing file is left alone, because LibreOffice keeps its own settings there once the
    // profile has been used.
    if (file.exists() || !file.open(QIODevice::WriteOnly))
        return;
    // Each row holds the configuration path, the property's name and its value.
    const char* items[][3] = {
        {"/org.openoffice.Office.Common/Misc", "ShowTipOfTheDay", "false"},
        {"/org.openoffice.Office.Common/Misc", "FirstRun", "false"},
        {"/org.openoffice.Setup/Office", "ooSetupInstCompleted", "true"},
    };
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<oor:items"
                     " xmlns:oor=\"http://openoffice.org/2001/registry\" xmlns:xs=\"http://www.w3.org/2001/XMLSchema\""
                     " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n";
    for (const auto& item : items)
        xml += QByteArray("<item oor:path=\"") + item[0] + "\"><prop oor:name=\"" + item[1]
               + "\" oor:op=\"fuse\"><value>" + item[2] + "</value></prop></item>\n";
    xml += "</oor:items>\n";
    file.write(xml);
}

} // namespace

bool startDesktop(QProcess& process, const QString& profile, const QString& file)
{
    prepareProfile(profile);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("SAL_USE_VCLPLUGIN"), QStringLiteral("gtk3"));
    process.setProcessEnvironment(env);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral("soffice"),
                  {QStringLiteral("--norestore"), QStringLiteral("--nologo"),
                   QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profile).toString(), file});
    // This waits for the process only, up to ten seconds. The caller keeps `process` alive, since
    // destroying a QProcess kills what it runs.
    return process.waitForStarted(10000);
}

QString windowTitled(const QString& title)
{
    // 120 attempts with half a second between them make the minute, plus the time the tool itself
    // takes.
    for (int attempt = 0; attempt < 120; ++attempt) {
        // xdotool reads the name as a regular expression, so the title is escaped, or the dot in
        // "Report.docx" would match any character. The anchors keep out windows whose titles
        // merely contain it.
        const QByteArray found = runTool(QStringLiteral("xdotool"),
                                         {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                                          QLatin1Char('^') + QRegularExpression::escape(title) + QLatin1Char('$')});
        // The tool prints one id per line, and the first is taken when several windows match.
        if (!found.isEmpty())
            return QString::fromLatin1(found.split('\n').first());
        QTest::qWait(500);
    }
    return {};
}

} // namespace TestSupport::LibreOffice
