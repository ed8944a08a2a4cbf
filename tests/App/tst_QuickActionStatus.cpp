/*
 * Exercises the life of a status entry: begin() opens it and returns a token, and complete(),
 * fail() or cancel() end it when they are given the token of the entry that is still running.
 * Superseded, already used and absent tokens are passed in as well, and each is expected to change
 * nothing. A completed entry keeps a callback that performReopen() can run until the next begin()
 * drops it. One test pins the order of the change signals, which observers depend on when they
 * read several fields from one signal.
 */
#include "App/QuickActionStatus.h"
#include "Util/Localization.h"

#include <QSignalSpy>
#include <QTest>

namespace {

using Phase = QuickActionStatus::Phase;

// The order in which a status announces its field writes.
QStringList recordWrites(QuickActionStatus& status, const std::function<void()>& action)
{
    QStringList writes;
    const QList<QMetaObject::Connection> connections{
        QObject::connect(&status, &QuickActionStatus::phaseChanged, [&] { writes << "phase"; }),
        QObject::connect(&status, &QuickActionStatus::titleChanged, [&] { writes << "title"; }),
        QObject::connect(&status, &QuickActionStatus::detailChanged, [&] { writes << "detail"; }),
        QObject::connect(&status, &QuickActionStatus::resultChanged, [&] { writes << "result"; }),
        QObject::connect(&status, &QuickActionStatus::reopenTitleChanged, [&] { writes << "reopenTitle"; }),
    };
    action();
    // The connections have no receiver object to end them, and their lambdas write to the local
    // list by reference. Left connected, the next signal from the status would write to a list
    // that is gone.
    for (const QMetaObject::Connection& connection : connections)
        QObject::disconnect(connection);
    return writes;
}

} // namespace

class TestQuickActionStatus : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The interface language is shared by the whole process, so the Korean test would otherwise
    // change the English texts expected by tests that run after it.
    void cleanup() { Localization::setCurrentLanguage(QStringLiteral("en")); }

    void initialEntry()
    {
        QuickActionStatus status;
        QCOMPARE(status.phase(), Phase::idle);
        QCOMPARE(status.title(), QStringLiteral("Current application quick translation"));
        QCOMPARE(status.detail(), QStringLiteral("Select the text or focus input box and click Action."));
        QCOMPARE(status.result(), QString());
        QCOMPARE(status.reopenTitle(), QStringLiteral("Open results overlay"));
        QVERIFY(!status.canReopen());
        // Nothing to end before the first entry, with or without a token.
        status.cancel(std::nullopt);
        status.cancel(QUuid::createUuid());
        QCOMPARE(status.phase(), Phase::idle);
    }

    // Only the holder of the current token ends an entry, and only while it runs.
    void tokenSequence()
    {
        QuickActionStatus status;
        const QUuid first = status.begin(QStringLiteral("Translating…"), QStringLiteral("Reading"));
        // Opening a second entry while the first runs replaces it without a separate cancel; from
        // here on the first token is stale.
        const QUuid second = status.begin(QStringLiteral("Translating…"), QStringLiteral("Writing"));
        QVERIFY(first != second);
        QCOMPARE(status.detail(), QStringLiteral("Writing"));

        // The stale token reaches all three ways of ending an entry in turn, and the running entry
        // must keep its phase, result and detail.
        status.complete(first, QStringLiteral("done"), QStringLiteral("stale"), QStringLiteral("Open"), [] {});
        QCOMPARE(status.phase(), Phase::running);
        QCOMPARE(status.result(), QString());
        status.cancel(first);
        status.fail(first, QStringLiteral("boom"), QString());
        QCOMPARE(status.phase(), Phase::running);
        QCOMPARE(status.detail(), QStringLiteral("Writing"));
        // A missing token does not mean "cancel whatever runs": the entry stays running.
        status.cancel(std::nullopt);
        QCOMPARE(status.phase(), Phase::running);

        int reopened = 0;
        status.complete(second, QStringLiteral("Operation completed · Click to expand to view results"),
                        QStringLiteral("latest"), QStringLiteral("Open results overlay"), [&] { ++reopened; });
        QCOMPARE(status.result(), QStringLiteral("latest"));
        QCOMPARE(status.phase(), Phase::ready);
        QCOMPARE(status.title(), QStringLiteral("Translating…"));
        QVERIFY(status.canReopen());
        // Reopening does not use up the callback or leave the ready phase, so two calls run it
        // twice.
        status.performReopen();
        status.performReopen();
        QCOMPARE(reopened, 2);
        QCOMPARE(status.phase(), Phase::ready);

        const QUuid third = status.begin(QStringLiteral("Translating…"), QStringLiteral("OCR"));
        QVERIFY(!status.canReopen());
        status.cancel(third);
        QCOMPARE(status.phase(), Phase::cancelled);
        QCOMPARE(status.detail(), QStringLiteral("Canceled, can start again."));

        // The third token is still the latest one issued, but its entry was cancelled. A late
        // completion must neither bring the entry back nor install its callback, so the count
        // stays at 2.
        status.complete(third, QStringLiteral("done"), QStringLiteral("late completion"), QStringLiteral("Open"),
                        [&] { ++reopened; });
        QCOMPARE(status.phase(), Phase::cancelled);
        QCOMPARE(status.result(), QString());
        QVERIFY(!status.canReopen());
        status.performReopen();
        QCOMPARE(reopened, 2);
    }

    void failureKeepsTitleAndClearsReopen()
    {
        QuickActionStatus status;
        QUuid token = status.begin(QStringLiteral("A"), QStringLiteral("a"));
        status.complete(token, QStringLiteral("ok"), QStringLiteral("r"), QStringLiteral("Show"), [] {});
        token = status.begin(QStringLiteral("Summarize"), QStringLiteral("Reading"));
        // The first entry had set this title to "Show"; begin() puts the default back, so nothing
        // of the old result leaks into the new entry.
        QCOMPARE(status.reopenTitle(), QStringLiteral("Open results overlay"));
        status.fail(token, QStringLiteral("No text"), QString());
        QCOMPARE(status.phase(), Phase::failed);
        QCOMPARE(status.title(), QStringLiteral("Summarize"));
        QCOMPARE(status.detail(), QStringLiteral("No text"));
        QVERIFY(!status.canReopen());
        // A second ending of the same entry changes nothing.
        status.cancel(token);
        QCOMPARE(status.phase(), Phase::failed);
    }

    // Observers see every write, equal values included, with the phase last when an entry opens
    // or ends and first when it is cancelled.
    void writeOrder()
    {
        QuickActionStatus status;
        QUuid token;
        // Because the phase comes last, a listener on phaseChanged already reads the new title and
        // detail when an entry opens.
        QCOMPARE(recordWrites(status, [&] { token = status.begin(QString(), QString()); }),
                 (QStringList{"title", "detail", "result", "reopenTitle", "phase"}));
        QCOMPARE(recordWrites(status, [&] { status.complete(token, "d", "r", "t", nullptr); }),
                 (QStringList{"result", "reopenTitle", "detail", "phase"}));
        token = status.begin(QString(), QString());
        QCOMPARE(recordWrites(status, [&] { status.fail(token, "m", ""); }), (QStringList{"detail", "result", "phase"}));
        token = status.begin(QString(), QString());
        // Cancelling leaves the title, result and reopen title unwritten. A listener on
        // phaseChanged therefore still sees the old detail here.
        QCOMPARE(recordWrites(status, [&] { status.cancel(token); }), (QStringList{"phase", "detail"}));
    }

    void textsFollowTheInterfaceLanguage()
    {
        Localization::setCurrentLanguage(QStringLiteral("ko"));
        QuickActionStatus status;
        const QUuid token = status.begin(QStringLiteral("x"), QStringLiteral("y"));
        status.cancel(token);
        QCOMPARE(status.detail(), Localization::translate("Canceled, can start again.", QStringLiteral("ko")));
        // Guards the comparison above, which would also hold if both sides fell back to the
        // English text.
        QVERIFY(status.detail() != QStringLiteral("Canceled, can start again."));
        QVERIFY(status.reopenTitle() != QStringLiteral("Open results overlay"));
    }
};

// These tests need an event-capable application object but no window system, so a core application
// is enough.
QTEST_GUILESS_MAIN(TestQuickActionStatus)
#include "tst_QuickActionStatus.moc"
