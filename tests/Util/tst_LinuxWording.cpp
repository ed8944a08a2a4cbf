// The application runs on PC keyboards and Linux desktops: no text the user reads names the
// keys or the file manager of another platform. Scans every localised string of the sources, in
// English and through the compiled tables of each language, and the literals of the views.
#include "Util/Localization.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

namespace {

// The command, option and control glyphs, the other platform's file manager, its browsers that
// have no Linux build, its office suite's name where LibreOffice is meant, its menu bar where the
// tray is meant, and its permission records.
const QRegularExpression foreignWording(QStringLiteral(
    "[\\x{2318}\\x{2325}\\x{2303}]|\\bFinder\\b|\\bSafari\\b|\\bArc\\b|\\bWPS\\b|\\bmenu bar\\b|"
    "permission records of the old version"));

QString unescaped(const QString& literal)
{
    QString out;
    for (qsizetype i = 0; i < literal.size(); ++i) {
        const QChar c = literal.at(i);
        if (c != QLatin1Char('\\') || i + 1 >= literal.size()) {
            out += c;
            continue;
        }
        const QChar next = literal.at(++i);
        if (next == QLatin1Char('n'))
            out += QLatin1Char('\n');
        else if (next == QLatin1Char('t'))
            out += QLatin1Char('\t');
        else
            out += next;
    }
    return out;
}

struct Source {
    QString file;
    QString text;
};

// The string literals of `pattern`'s first group in every source file under `folder`, adjacent
// literals joined as the compiler joins them.
QList<Source> literals(const QString& folder, const QRegularExpression& pattern)
{
    static const QRegularExpression literal(QStringLiteral("\"((?:[^\"\\\\]|\\\\.)*)\""));
    QList<Source> found;
    QDirIterator it(folder, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            qFatal("cannot read %s", qPrintable(path));
        const QString code = QString::fromUtf8(file.readAll());
        for (auto match = pattern.globalMatch(code); match.hasNext();) {
            QString text;
            for (auto piece = literal.globalMatch(match.next().captured(1)); piece.hasNext();)
                text += unescaped(piece.next().captured(1));
            found.append(Source{path.mid(QStringLiteral(VELTORA_SOURCE_DIR).size() + 1), text});
        }
    }
    return found;
}

// Every text written for translation: L("..."), Lf("...", ...) and LN("...").
const QList<Source>& localised()
{
    static const QList<Source> sources = literals(
        QStringLiteral(VELTORA_SOURCE_DIR "/src"),
        QRegularExpression(QStringLiteral("\\b(?:L|Lf|LN)\\(\\s*((?:\"(?:[^\"\\\\]|\\\\.)*\"\\s*)+)")));
    return sources;
}

} // namespace

class TestLinuxWording : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void localisedTextsNameThisDesktopsKeys_data()
    {
        QTest::addColumn<QString>("language");
        for (const char* language : {"en", "zh-Hans", "zh-Hant", "ja", "ko"})
            QTest::newRow(language) << QString::fromLatin1(language);
    }

    void localisedTextsNameThisDesktopsKeys()
    {
        QFETCH(QString, language);
        QVERIFY(localised().size() > 100); // the scan reads the sources at all
        if (language != QLatin1String("en"))
            QVERIFY(Localization::hasTables(language));
        QStringList offenders;
        for (const Source& source : localised()) {
            const QString shown = language == QLatin1String("en")
                ? source.text
                : Localization::tableEntry(source.text.toUtf8().constData(), language);
            if (shown.contains(foreignWording))
                offenders << source.file + QStringLiteral(": ") + shown;
        }
        QVERIFY2(offenders.isEmpty(), qPrintable(offenders.join(QLatin1Char('\n'))));
    }

    // Texts the views show without translating them (key caps among them). The key table's own
    // display form lives outside the views.
    void viewLiteralsNameThisDesktopsKeys()
    {
        const QList<Source> shown
            = literals(QStringLiteral(VELTORA_SOURCE_DIR "/src/UI"),
                       QRegularExpression(QStringLiteral("\\b(?:QStringLiteral|QLatin1String|QString::fromUtf8)\\(\\s*((?:\"(?:[^\"\\\\]|\\\\.)*\"\\s*)+)")));
        QVERIFY(!shown.isEmpty());
        QStringList offenders;
        for (const Source& source : shown) {
            if (source.text.contains(foreignWording))
                offenders << source.file + QStringLiteral(": ") + source.text;
        }
        QVERIFY2(offenders.isEmpty(), qPrintable(offenders.join(QLatin1Char('\n'))));
    }
};

QTEST_GUILESS_MAIN(TestLinuxWording)
#include "tst_LinuxWording.moc"
