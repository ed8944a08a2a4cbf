/*
 * Checks text lookup, placeholder filling and decimal formatting, then holds the marked strings of
 * the sources against the translation files. The behavioural tests call Localization directly with
 * fixed inputs. The last test reads the .ts files and the source tree at run time, so
 * VELTORA_SOURCE_DIR has to point at an existing checkout. L and Lf take no language and use the
 * current one, which is shared state, so cleanup sets it back to English after each test.
 */
#include "Util/Localization.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTest>
#include <QXmlStreamReader>

class TestLocalization : public QObject {
    Q_OBJECT

private:
    // Source string -> finished translation, for one table.
    static QHash<QString, QString> readTable(const QString& path)
    {
        QHash<QString, QString> table;
        QFile file(path);
        // A table that cannot be opened counts as empty, so its strings turn up later as missing
        // translations.
        if (!file.open(QIODevice::ReadOnly))
            return table;
        QXmlStreamReader xml(&file);
        QString source, translation;
        bool unfinished = false;
        while (!xml.atEnd()) {
            xml.readNext();
            // readElementText leaves the reader on the closing tag, so the next turn of the loop
            // carries on behind it. In this mode a child element inside the text is an error,
            // which ends the loop with the entries read so far.
            if (xml.isStartElement() && xml.name() == QLatin1String("source")) {
                source = xml.readElementText();
            } else if (xml.isStartElement() && xml.name() == QLatin1String("translation")) {
                // The type has to be read before readElementText moves the reader off the start
                // tag and its attributes. An entry without a type counts as finished.
                const auto type = xml.attributes().value(QLatin1String("type"));
                unfinished = type == QLatin1String("unfinished") || type == QLatin1String("vanished")
                             || type == QLatin1String("obsolete");
                translation = xml.readElementText();
            } else if (xml.isEndElement() && xml.name() == QLatin1String("message")) {
                // The pair is stored at the end of the message, once both texts and the type are
                // known. The key is the source text alone, without its context, so a later message
                // with the same source replaces the earlier one.
                if (!unfinished && !translation.trimmed().isEmpty())
                    table.insert(source, translation);
                // Reset so that a message lacking one of the elements does not inherit it from the
                // message before.
                source.clear();
                translation.clear();
                unfinished = false;
            }
        }
        return table;
    }

    static QString unescape(const QString& literal)
    {
        QString out;
        for (qsizetype i = 0; i < literal.size(); ++i) {
            const QChar c = literal.at(i);
            if (c == QLatin1Char('\\') && i + 1 < literal.size()) {
                const QChar n = literal.at(++i);
                if (n == QLatin1Char('n'))
                    out.append(QLatin1Char('\n'));
                else if (n == QLatin1Char('t'))
                    out.append(QLatin1Char('\t'));
                else if (n == QLatin1Char('u')) {
                    out.append(QChar(literal.mid(i + 1, 4).toUShort(nullptr, 16)));
                    i += 4;
                } else
                    out.append(n);
            } else {
                out.append(c);
            }
        }
        return out;
    }

private Q_SLOTS:
    void cleanup() { Localization::setCurrentLanguage(QStringLiteral("en")); }

    void lookup()
    {
        QCOMPARE(Localization::translate("Auto detect", QStringLiteral("zh-Hans")), QStringLiteral("自动检测"));
        QCOMPARE(Localization::translate("Auto detect", QStringLiteral("zh-Hant")), QStringLiteral("自動偵測"));
        QCOMPARE(Localization::translate("Auto detect", QStringLiteral("en")), QStringLiteral("Auto detect"));
        // A string without an entry, and below it a language without a table, both fall back to
        // the source text.
        QCOMPARE(Localization::translate("A string nobody translated", QStringLiteral("zh-Hans")),
                 QStringLiteral("A string nobody translated"));
        QCOMPARE(Localization::translate("Auto detect", QStringLiteral("xx")), QStringLiteral("Auto detect"));
        Localization::setCurrentLanguage(QStringLiteral("ko"));
        QCOMPARE(L("Auto detect"), QStringLiteral("자동 감지"));
        // The page toolbar's reading state reads as the page families of the regression suite expect.
        QCOMPARE(Localization::translate("Reading page…", QStringLiteral("zh-Hans")), QStringLiteral("正在读取网页…"));
    }

    void positionalPlaceholdersFollowTheTranslation()
    {
        // The number in a placeholder picks the argument, counted from 1. The Japanese text puts
        // %2$@ first, so the shortcut appears before the panel name although the arguments are
        // passed in the same order.
        const char* source = "%1$@: %2$@ is duplicated by another item, please modify the shortcut key.";
        QCOMPARE(Lf(source, QStringLiteral("Panel"), QStringLiteral("⌥⇧C")),
                 QStringLiteral("Panel: ⌥⇧C is duplicated by another item, please modify the shortcut key."));
        Localization::setCurrentLanguage(QStringLiteral("ja"));
        QCOMPARE(Lf(source, QStringLiteral("パネル"), QStringLiteral("⌥⇧C")),
                 QStringLiteral("⌥⇧C は別の項目と重複しています（パネル）。ショートカットキーを変更してください。"));
    }

    void format_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("expected");
        // The rows share the arguments 3 and 7. Plain placeholders take them in turn, numbered
        // ones pick by position, and a placeholder for a third argument stays in the text as
        // written.
        QTest::newRow("sequential") << QStringLiteral("%@ of %@") << QStringLiteral("en") << QStringLiteral("3 of 7");
        QTest::newRow("reordered") << QStringLiteral("%2$@ / %1$@") << QStringLiteral("en") << QStringLiteral("7 / 3");
        QTest::newRow("integers") << QStringLiteral("%d-%lld") << QStringLiteral("en") << QStringLiteral("3-7");
        QTest::newRow("percent") << QStringLiteral("%d%%") << QStringLiteral("en") << QStringLiteral("3%");
        QTest::newRow("missing argument kept") << QStringLiteral("%3$@") << QStringLiteral("en") << QStringLiteral("%3$@");
        QTest::newRow("trailing percent") << QStringLiteral("50%") << QStringLiteral("en") << QStringLiteral("50%");
    }
    void format()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, language);
        QFETCH(QString, expected);
        QCOMPARE(Localization::format(pattern, {3, 7}, language), expected);
    }

    void decimalsUseTheLanguagesSeparator()
    {
        // 2.25 is exact in binary and lies halfway between 2.2 and 2.3, so this row fixes the
        // rounding of ties: to the even digit.
        QCOMPARE(Localization::format(QStringLiteral("%.1f s"), {2.25}, QStringLiteral("en")), QStringLiteral("2.2 s"));
        // No grouping separator goes into the thousands.
        QCOMPARE(Localization::format(QStringLiteral("%.2f"), {1234.5}, QStringLiteral("en")), QStringLiteral("1234.50"));
        QCOMPARE(Localization::format(QStringLiteral("%.1f"), {0.5}, QStringLiteral("fr")), QStringLiteral("0,5"));
    }

    // Every string the sources mark for translation has an entry in each of the four tables.
    void everyMarkedStringIsTranslated()
    {
        // The file names use an underscore where the language codes passed to translate use a
        // hyphen.
        const QStringList tables{QStringLiteral("zh_Hans"), QStringLiteral("zh_Hant"), QStringLiteral("ja"),
                                 QStringLiteral("ko")};
        QHash<QString, QHash<QString, QString>> loaded;
        for (const QString& t : tables)
        {
            // A language may be spread over several files ending in its code; they are merged, and
            // a file read later wins for the same source text.
            QHash<QString, QString> merged;
            const QDir dir(QStringLiteral(VELTORA_SOURCE_DIR "/translations"));
            for (const QString& file : dir.entryList({QStringLiteral("*_%1.ts").arg(t)}, QDir::Files))
                merged.insert(readTable(dir.filePath(file)));
            loaded.insert(t, merged);
        }

        // Matches a marked call whose first argument is one or more adjacent literals and captures
        // the whole run. The second pattern cuts the run into pieces, so L("a " "b") is looked up
        // as "a b". A call that passes a variable, such as Lf(source, ...), does not match.
        static const QRegularExpression call(QStringLiteral("\\b(?:L|Lf|LN)\\(\\s*((?:\"(?:[^\"\\\\]|\\\\.)*\"\\s*)+)"));
        static const QRegularExpression literal(QStringLiteral("\"((?:[^\"\\\\]|\\\\.)*)\""));
        QStringList missing;
        QDirIterator it(QStringLiteral(VELTORA_SOURCE_DIR "/src"), {QStringLiteral("*.h"), QStringLiteral("*.cpp")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            if (path.endsWith(QLatin1String("Util/Localization.h")))
                continue;
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QString text = QString::fromUtf8(file.readAll());
            auto calls = call.globalMatch(text);
            while (calls.hasNext()) {
                QString source;
                auto parts = literal.globalMatch(calls.next().captured(1));
                while (parts.hasNext())
                    source += unescape(parts.next().captured(1));
                for (const QString& t : tables) {
                    if (!loaded.value(t).contains(source))
                        missing.append(t + QStringLiteral(": ") + source + QStringLiteral("  (") + path + QLatin1Char(')'));
                }
            }
        }
        // Prints the whole list before failing, so one run shows all gaps. A string marked in two
        // places is listed for both.
        if (!missing.isEmpty())
            qWarning().noquote() << "missing translations (run scripts/update-translations):\n" + missing.join(QLatin1Char('\n'));
        QVERIFY(missing.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestLocalization)
#include "tst_Localization.moc"
