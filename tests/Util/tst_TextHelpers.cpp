#include "Util/Graphemes.h"
#include "Util/ReferenceDate.h"
#include "Util/Uuid.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

class TestTextHelpers : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void count_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("count");
        QTest::newRow("empty") << QString() << 0;
        QTest::newRow("ascii") << QStringLiteral("abc") << 3;
        QTest::newRow("zwj family emoji") << QStringLiteral("👨‍👩‍👧‍👦") << 1;
        QTest::newRow("flag") << QStringLiteral("🇯🇵") << 1;
        QTest::newRow("combining mark") << QStringLiteral("e\u0301") << 1;
        QTest::newRow("cjk extension b") << QString::fromUcs4(U"\U00020000") << 1;
        QTest::newRow("crlf") << QStringLiteral("\r\n") << 1;
        QTest::newRow("mixed") << QStringLiteral("a👨‍👩‍👧‍👦e\u0301中") + QString::fromUcs4(U"\U00020000") << 5;
    }
    void count()
    {
        QFETCH(QString, text);
        QFETCH(int, count);
        QCOMPARE(Graphemes::count(text), count);
        QCOMPARE(Graphemes::exceeds(text, count), false);
        QCOMPARE(Graphemes::exceeds(text, count - 1), count > 0);
    }

    void prefixSuffixMid()
    {
        const QString text = QStringLiteral("a👨‍👩‍👧‍👦e\u0301中");
        QCOMPARE(Graphemes::prefix(text, 2), QStringLiteral("a👨‍👩‍👧‍👦"));
        QCOMPARE(Graphemes::prefix(text, 0), QString());
        QCOMPARE(Graphemes::prefix(text, 99), text);
        QCOMPARE(Graphemes::suffix(text, 2), QStringLiteral("e\u0301中"));
        QCOMPARE(Graphemes::suffix(text, 99), text);
        QCOMPARE(Graphemes::mid(text, 1, 2), QStringLiteral("👨‍👩‍👧‍👦e\u0301"));
        QCOMPARE(Graphemes::mid(text, 3), QStringLiteral("中"));
        QCOMPARE(Graphemes::mid(text, 9), QString());
    }

    void referenceDates_data()
    {
        QTest::addColumn<QString>("iso");
        QTest::addColumn<double>("seconds");
        QTest::newRow("reference") << QStringLiteral("2001-01-01T00:00:00.000Z") << 0.0;
        QTest::newRow("before") << QStringLiteral("2000-12-31T23:59:59.000Z") << -1.0;
        QTest::newRow("unix epoch") << QStringLiteral("1970-01-01T00:00:00.000Z") << -978307200.0;
        QTest::newRow("with ms") << QStringLiteral("2024-03-01T12:00:00.500Z") << 730987200.5;
    }
    void referenceDates()
    {
        QFETCH(QString, iso);
        QFETCH(double, seconds);
        const QDateTime dateTime = QDateTime::fromString(iso, Qt::ISODateWithMs);
        QCOMPARE(ReferenceDate::fromDateTime(dateTime).seconds(), seconds);
        QCOMPARE(ReferenceDate(seconds).toDateTime(), dateTime);
    }

    void referenceDateSecondsSurviveAJsonRoundTrip()
    {
        // Stored files keep sub-millisecond digits; they must come back byte for byte.
        const double seconds = 787654321.1234567;
        const QByteArray json = QJsonDocument(QJsonArray{ReferenceDate(seconds).seconds()}).toJson(QJsonDocument::Compact);
        QCOMPARE(QJsonDocument::fromJson(json).array().at(0).toDouble(), seconds);
    }

    void uuids()
    {
        const QString id = Uuid::create();
        QCOMPARE(id.size(), 36);
        QCOMPARE(id, id.toUpper());
        QVERIFY(Uuid::isValid(id));
        QCOMPARE(Uuid::normalized(QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e")),
                 QStringLiteral("0F8FAD5B-D9CB-469F-A165-70867728950E"));
        QCOMPARE(Uuid::normalized(QStringLiteral("{0f8fad5b-d9cb-469f-a165-70867728950e}")), QString());
        QCOMPARE(Uuid::normalized(QStringLiteral("not-a-uuid")), QString());
    }
};

QTEST_GUILESS_MAIN(TestTextHelpers)
#include "tst_TextHelpers.moc"
