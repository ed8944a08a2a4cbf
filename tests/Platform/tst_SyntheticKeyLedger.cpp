// The record of injected keys that tells our own key events from the user's: an event is ours
// only when it matches the oldest entry of the last second.
#include "Platform/SyntheticKeys.h"

#include <QTest>

using Platform::SyntheticKeyLedger;

class TestSyntheticKeyLedger : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void matchesOnlyTheOldestRecentEntry()
    {
        SyntheticKeyLedger ledger;
        ledger.record(37, true, 1000); // Ctrl down
        ledger.record(54, true, 1000); // C down
        ledger.record(54, false, 1000);
        ledger.record(37, false, 1000);

        QVERIFY(!ledger.consume(54, true, 1005)); // out of order: the user's
        QVERIFY(!ledger.consume(37, false, 1005)); // a release is not a press
        QVERIFY(ledger.consume(37, true, 1005));
        QVERIFY(ledger.consume(54, true, 1006));
        QVERIFY(ledger.consume(54, false, 1006));
        QVERIFY(!ledger.consume(54, false, 1007)); // used up
        QVERIFY(ledger.consume(37, false, 1007));
        QVERIFY(ledger.isEmpty());
    }

    void entriesThatWereNeverSeenExpire()
    {
        SyntheticKeyLedger ledger;
        ledger.record(54, true, 1000);
        // A second later the same key is the user's, and the stale entry is gone.
        QVERIFY(!ledger.consume(54, true, 2001));
        QVERIFY(ledger.isEmpty());
        ledger.record(54, true, 3000);
        QVERIFY(ledger.consume(54, true, 4000));
    }
};

QTEST_GUILESS_MAIN(TestSyntheticKeyLedger)
#include "tst_SyntheticKeyLedger.moc"
