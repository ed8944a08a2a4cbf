/*
 * Checks how a voice is chosen for a language, how the fake speech service records what its
 * synthesizers are told, and how the installed engine behaves. The first test runs the free
 * function over a fixed list of voices. The second gives orders to two synthesizers of one fake
 * service and reads them back from the event list they share. The last goes through the Services
 * registry with the real Linux backends, so it depends on the speech engines of the machine and
 * clears the registry before and after.
 */
#include "Platform/Services.h"
#include "Platform/SpeechSynthesizer.h"

#include <QElapsedTimer>
#include <QSet>
#include <QTest>

using namespace Platform;

namespace {

// The identifier is built from language and name, so voice("Alex", "en-US") gets "test/en-US/Alex"
// and voices of one name in two languages stay distinct.
SpeechVoice voice(const QString& name, const QString& language)
{
    return {QStringLiteral("test/") + language + QLatin1Char('/') + name, name, language};
}

} // namespace

class TestSpeechSynthesizer : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void voiceForLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("expected"); // the chosen voice's name; empty for none
        QTest::newRow("exact region first") << QStringLiteral("en-GB") << QStringLiteral("Daniel");
        // No voice has the region AU, so the first English voice in list order wins: Alex (en-US)
        // stands before Daniel (en-GB).
        QTest::newRow("region of another voice") << QStringLiteral("en-AU") << QStringLiteral("Alex");
        QTest::newRow("language alone") << QStringLiteral("en") << QStringLiteral("Alex");
        QTest::newRow("underscore and case") << QStringLiteral("ZH_tw") << QStringLiteral("Mei");
        // Mei (zh-TW) comes before Ting in the list, so a match on "zh" alone would give the wrong
        // voice here.
        QTest::newRow("mainland is not Taiwan") << QStringLiteral("zh-CN") << QStringLiteral("Ting");
        QTest::newRow("no voice of the language") << QStringLiteral("ja") << QString();
        QTest::newRow("blank") << QStringLiteral("  ") << QString();
    }
    void voiceForLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QString, expected);
        const QList<SpeechVoice> voices{voice(QStringLiteral("Alex"), QStringLiteral("en-US")),
                                        voice(QStringLiteral("Mei"), QStringLiteral("zh-TW")),
                                        voice(QStringLiteral("Daniel"), QStringLiteral("en-GB")),
                                        voice(QStringLiteral("Ting"), QStringLiteral("zh-CN"))};
        const std::optional<SpeechVoice> chosen = Platform::voiceForLanguage(voices, language);
        // No choice is compared as an empty name, which is how the data rows write it.
        QCOMPARE(chosen ? chosen->name : QString(), expected);
    }

    void fakeKeepsEachSynthesizerApart()
    {
        FakeSpeechService service;
        service.availableVoices = {voice(QStringLiteral("Alex"), QStringLiteral("en-US"))};
        const std::unique_ptr<SpeechSynthesizer> card = service.createSynthesizer();
        const std::unique_ptr<SpeechSynthesizer> pet = service.createSynthesizer();
        card->stop();
        card->speak(QStringLiteral("hello"), service.voiceForLanguage(QStringLiteral("en")));
        pet->speak(QStringLiteral("你好"), std::nullopt, 0.5, -0.25);
        // The stop given before anything was spoken counts as an event too: one stop and two
        // readings make 3, while spoken() returns just the 2 readings.
        QCOMPARE(service.events->size(), 3);
        QCOMPARE(service.events->at(0).kind, FakeSpeechService::Event::Stop);
        const QList<FakeSpeechService::Event> said = service.spoken();
        QCOMPARE(said.size(), 2);
        // Synthesizers are numbered from 1 in the order they were created, which tells card's
        // events from pet's in the shared list.
        QCOMPARE(said.at(0).synthesizer, 1);
        QCOMPARE(said.at(0).voice->name, QStringLiteral("Alex"));
        QCOMPARE(said.at(1).synthesizer, 2);
        QVERIFY(!said.at(1).voice);
        QCOMPARE(said.at(1).rate, 0.5);
        QCOMPARE(said.at(1).pitch, -0.25);
    }

    // The engines installed with the application: without a speech-dispatcher daemon the service
    // must still find one that works (flite) and offer its English voices.
    void realEngineOffersEnglish()
    {
        Services::clear();
        installLinuxBackends();
        SpeechService& service = Services::require<SpeechService>();
        QVERIFY2(!service.engineName().isEmpty(), "no speech engine could be started");
        const QList<SpeechVoice> voices = service.voices();
        QVERIFY(!voices.isEmpty());
        QSet<QString> identifiers;
        for (const SpeechVoice& each : voices) {
            QVERIFY(!each.name.isEmpty());
            QVERIFY2(each.language.contains(QLatin1Char('-')), qPrintable(each.language));
            identifiers.insert(each.identifier);
        }
        // The set drops duplicates, so equal sizes mean that no two voices share an identifier.
        QCOMPARE(identifiers.size(), voices.size());
        const std::optional<SpeechVoice> english = service.voiceForLanguage(QStringLiteral("en"));
        QVERIFY(english);
        QVERIFY(english->language.startsWith(QStringLiteral("en-")));

        // Reading returns at once, and a voice the engine does not have falls back to the default.
        const std::unique_ptr<SpeechSynthesizer> synthesizer = service.createSynthesizer();
        QElapsedTimer timer;
        timer.start();
        synthesizer->speak(QStringLiteral("Hello from the test."), english, 0.2, -0.1);
        synthesizer->stop();
        synthesizer->speak(QStringLiteral("Hello again."), SpeechVoice{QStringLiteral("gone"), QStringLiteral("Gone"), QStringLiteral("xx-XX")});
        synthesizer->stop();
        // The limit covers both readings and both stops together; a speak() that waited for the
        // engine to finish talking would eat into it.
        QVERIFY(timer.elapsed() < 2000);
        Services::clear();
    }
};

QTEST_GUILESS_MAIN(TestSpeechSynthesizer)
#include "tst_SpeechSynthesizer.moc"
