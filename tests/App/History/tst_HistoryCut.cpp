#include "App/History/TranslationHistoryStore.h"
#include "support/ClusterTexts.h"

#include <QTemporaryDir>
#include <QTest>

// Long texts are cut to the history's limits in whole characters, whatever the script, and what
// is stored reads back the same.
class TestHistoryCut : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void longTextsAreCutBetweenCharacters()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("history-v1.json"));
        TranslationHistoryStore store(file);
        for (quint32 seed = 1; seed <= 8; ++seed) {
            // Framed by letters so that trimming leaves the generated characters alone.
            TestSupport::ClusterText source = TestSupport::generatedClusterText(seed, 2600);
            TestSupport::ClusterText translation = TestSupport::generatedClusterText(seed + 100, 4400);
            for (TestSupport::ClusterText* text : {&source, &translation}) {
                text->text = QLatin1Char('a') + text->text + QLatin1Char('a');
                for (qsizetype& end : text->boundaries)
                    ++end;
                text->boundaries.prepend(0);
                text->boundaries.append(text->text.size());
            }
            store.record(source.text, translation.text, QStringLiteral("English"), QStringLiteral("Selection"));
            const TranslationHistoryEntry& entry = store.entries().first();
            QCOMPARE(entry.source, source.prefix(TranslationHistoryStore::maxSourceChars));
            QCOMPARE(entry.translation, translation.prefix(TranslationHistoryStore::maxTranslationChars));
        }
        QCOMPARE(TranslationHistoryStore(file).entries(), store.entries());
    }
};

QTEST_GUILESS_MAIN(TestHistoryCut)
#include "tst_HistoryCut.moc"
