/*
 * Checks the exact bytes that JsonStringWriter produces for strings, arrays and objects, because a
 * parser would accept other spellings of the same text. A table covers single strings; the
 * container test then combines them and reads an array back with Qt's own parser.
 */
#include "Util/Json/JsonStringWriter.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

class TestJsonStringWriter : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void escapesLikeTheOriginalEncoder_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("plain") << QStringLiteral("Hello, world") << QByteArray("\"Hello, world\"");
        QTest::newRow("slash") << QStringLiteral("a/b") << QByteArray("\"a\\/b\"");
        QTest::newRow("quote and backslash") << QStringLiteral("\"\\") << QByteArray("\"\\\"\\\\\"");
        QTest::newRow("short escapes") << QStringLiteral("\b\f\n\r\t") << QByteArray("\"\\b\\f\\n\\r\\t\"");
        QTest::newRow("NUL") << QString(QChar(0)) << QByteArray("\"\\u0000\"");
        QTest::newRow("low controls") << QStringLiteral("\x01\x07\x0b\x0e") << QByteArray("\"\\u0001\\u0007\\u000b\\u000e\"");
        QTest::newRow("high controls") << QStringLiteral("\x10\x1b\x1f") << QByteArray("\"\\u0010\\u001b\\u001f\"");
        QTest::newRow("DEL stays raw") << QStringLiteral("\x7f") << QByteArray("\"\x7f\"");
        QTest::newRow("non-ASCII raw") << QStringLiteral("caf\u00e9 \u4e2d\u6587") << QByteArray("\"caf\xc3\xa9 \xe4\xb8\xad\xe6\x96\x87\"");
        QTest::newRow("astral") << QStringLiteral("\U0001F600") << QByteArray("\"\xf0\x9f\x98\x80\"");
        QTest::newRow("line separator raw") << QStringLiteral("\u2028") << QByteArray("\"\xe2\x80\xa8\"");
        // Half a surrogate pair has no UTF-8 form, so it becomes U+FFFD, the bytes ef bf bd, and
        // the x after it survives.
        QTest::newRow("lone surrogate") << QString(QChar(0xD800)) + QLatin1Char('x') << QByteArray("\"\xef\xbf\xbdx\"");
        QTest::newRow("empty") << QString() << QByteArray("\"\"");
    }

    void escapesLikeTheOriginalEncoder()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, json);
        QCOMPARE(JsonStringWriter::string(text), json);
    }

    void writesCompactContainersThatReadBack()
    {
        const QStringList texts{QStringLiteral("a/b"), QStringLiteral("\x1f"), QString()};
        const QByteArray array = JsonStringWriter::array(texts);
        QCOMPARE(array, QByteArray("[\"a\\/b\",\"\\u001f\",\"\"]"));
        QCOMPARE(QJsonDocument::fromJson(array).array().toVariantList(), QVariantList({"a/b", "\x1f", ""}));
        QCOMPARE(JsonStringWriter::array({}), QByteArray("[]"));

        // The pairs are deliberately not in alphabetical order: k/1 must stay ahead of a, and keys
        // are escaped like values.
        const QByteArray object = JsonStringWriter::object(QList<QPair<QString, QString>>{{"k/1", "v\n"}, {"a", "b"}});
        QCOMPARE(object, QByteArray("{\"k\\/1\":\"v\\n\",\"a\":\"b\"}"));
        QCOMPARE(JsonStringWriter::object(QHash<QString, QString>()), QByteArray("{}"));
    }
};

QTEST_GUILESS_MAIN(TestJsonStringWriter)
#include "tst_JsonStringWriter.moc"
