// What the pet's bubble says and when, on a manual clock and a stand-in speech service: hold
// times, the greeting, the chatter loop and its key, replies to clicks, the voice switch, the
// empty application name; and the choice of voice and what the real speaker does with no speech
// service running.
#include "CapsuleFixture.h"

#include "Platform/SpeechSynthesizer.h"
#include "UI/Capsule/AlienPetCompact.h"
#include "UI/Capsule/CapsuleView.h"
#include "UI/Capsule/PetVoiceSpeaker.h"
#include "Util/Localization.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>

using namespace CapsuleTest;

namespace {

// The stand-in engine the shared speaker reads through, for the whole test.
std::shared_ptr<Platform::FakeSpeechService> service()
{
    static const auto fake = std::make_shared<Platform::FakeSpeechService>();
    return fake;
}

void clearCalls()
{
    service()->events->clear();
}

// What the speaker was asked, in order: "speak:<text>" and "stop".
QStringList calls()
{
    QStringList out;
    for (const auto& event : *service()->events)
        out << (event.kind == Platform::FakeSpeechService::Event::Stop ? QStringLiteral("stop")
                                                                       : QStringLiteral("speak:") + event.text);
    return out;
}

QStringList spoken()
{
    QStringList out;
    for (const auto& event : service()->spoken())
        out << event.text;
    return out;
}

Platform::SpeechVoice voiceOf(const QString& row)
{
    const QStringList parts = row.split(QLatin1Char('|'));
    return Platform::SpeechVoice{parts.value(0), parts.value(1), parts.value(2)};
}

} // namespace

class TestPetSpeech : public QObject {
    Q_OBJECT

    std::shared_ptr<CapsuleTest::Screens> m_screens;

    AlienPetCompact* showPet(Fixture& f)
    {
        f.controller.show();
        AlienPetCompact* pet = f.controller.panel()->view()->pet();
        if (!pet->isVisible())
            return nullptr;
        return pet;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The shared speaker takes the service installed when it is first used.
        Platform::Services::install<Platform::SpeechService>(service());
        QVERIFY(PetVoiceSpeaker::shared().synthesizer());
        QCOMPARE(service()->made, 1);
    }

    void init()
    {
        m_screens = resetWorld();
        m_screens->pointer = QPointF(5, 890);
        clearCalls();
    }

    void holdTimes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("ms");
        QTest::newRow("10 characters") << QString(10, QLatin1Char('a')) << qint64(4200);
        QTest::newRow("30 characters") << QString(30, QLatin1Char('a')) << qint64(5400);
        QTest::newRow("45 characters") << QString(45, QLatin1Char('a')) << qint64(8000);
        QTest::newRow("90 characters") << QString(90, QLatin1Char('a')) << qint64(8000);
        // 30 characters of two UTF-16 units each still count as 30.
        QTest::newRow("30 emoji") << QString::fromUtf8("🐙").repeated(30) << qint64(5400);
    }

    void holdTimes()
    {
        QFETCH(QString, text);
        QFETCH(qint64, ms);
        QCOMPARE(AlienPetCompact::holdTimeMs(text, std::nullopt), ms);
        Fixture f;
        AlienPetCompact* pet = showPet(f);
        QVERIFY(pet);
        pet->showSpeech(text, false);
        f.clock->advance(ms - 1);
        QVERIFY(pet->speaking());
        QCOMPARE(pet->bubbleText(), text);
        f.clock->advance(1);
        QVERIFY(!pet->speaking());
        QCOMPARE(pet->bubbleText(), pet->restingText());
    }

    void greetingShowsBrieflyAndIsNeverSpoken()
    {
        Fixture f;
        AlienPetCompact* pet = showPet(f);
        QVERIFY(pet);
        // No front application: the texts name the current content.
        QCOMPARE(pet->bubbleText(), QStringLiteral("Discover Current content"));
        QCOMPARE(pet->restingText(), QStringLiteral("Current content · Open translation"));
        f.clock->advance(1399);
        QVERIFY(pet->speaking());
        f.clock->advance(1);
        QCOMPARE(pet->bubbleText(), QStringLiteral("Current content · Open translation"));

        f.clock->advance(30'000);
        pet->setAppName(QStringLiteral("Mousepad"));
        QCOMPARE(pet->bubbleText(), QStringLiteral("Discover Mousepad"));
        QCOMPARE(pet->lastInteractionMs(), f.clock->nowMs());
        f.clock->advance(1400);
        QCOMPARE(pet->bubbleText(), QStringLiteral("Mousepad · Open translation"));
        QCOMPARE(spoken(), QStringList());

        // With no application name, the persona's lines name the current application.
        pet->setAppName(QString());
        f.controller.petWasClicked();
        QVERIFY2(pet->bubbleText().contains(L("Current application")), qPrintable(pet->bubbleText()));
    }

    void chatterKeyRestartsTheLoopAndKeepsTheIdleClock()
    {
        Fixture f;
        AppSettings& settings = AppSettings::shared();
        AlienPetCompact* pet = showPet(f);
        QVERIFY(pet);
        QCOMPARE(pet->chatterTaskID(), QStringLiteral("true-curious-10.0"));
        settings.setPetChatterDelayMinutes(2.5);
        settings.setPetPersona(PetPersona::gentle);
        settings.setPetChatter(false);
        QCOMPARE(pet->chatterTaskID(), QStringLiteral("false-gentle-2.5"));
        settings.setPetChatter(true);
        settings.setPetChatterDelayMinutes(1);

        // The loop checks every 5 s from its (re)start; the idle clock runs from the greeting.
        const qint64 idleSince = pet->lastInteractionMs();
        f.clock->advance(58'000);
        QCOMPARE(pet->chatterIndex(), 0);
        settings.setPetPersona(PetPersona::quiet);
        QCOMPARE(pet->lastInteractionMs(), idleSince);
        f.clock->advance(4999); // the old loop's check at 60 s is gone
        QCOMPARE(pet->chatterIndex(), 0);
        f.clock->advance(1);
        QCOMPARE(pet->chatterIndex(), 1);
        QVERIFY(pet->speaking());
        QCOMPARE(pet->bubbleText(), PetPersona(PetPersona::quiet).chatter(QString(), 0));
        QCOMPARE(spoken(), QStringList{pet->bubbleText()});
        QCOMPARE(pet->lastInteractionMs(), f.clock->nowMs());
    }

    void noChatterWhileBusyOrWalking()
    {
        Fixture f;
        AppSettings::shared().setPetChatterDelayMinutes(1);
        AlienPetCompact* pet = showPet(f);
        QVERIFY(pet);
        f.controller.setPetWalking(true);
        f.clock->advance(20 * 60'000);
        QCOMPARE(pet->chatterIndex(), 0);
        f.controller.setPetWalking(false);
        f.clock->advance(5000);
        QCOMPARE(pet->chatterIndex(), 1);

        f.makeBusy();
        QVERIFY(pet->busy());
        f.clock->advance(20 * 60'000);
        QCOMPARE(pet->chatterIndex(), 1);
    }

    void clickReplacesChatterAndVoiceSwitchSilences()
    {
        Fixture f;
        AppSettings::shared().setPetChatterDelayMinutes(1);
        AlienPetCompact* pet = showPet(f);
        QVERIFY(pet);
        f.clock->advance(60'000);
        QCOMPARE(pet->chatterIndex(), 1);
        const QString chatter = pet->bubbleText();
        clearCalls();

        f.clock->advance(1000);
        f.controller.petWasClicked();
        const QString reply = PetPersona(PetPersona::curious).response(QString(), 0);
        QCOMPARE(pet->bubbleText(), reply);
        QCOMPARE(pet->responseIndex(), 1);
        // The chatter line is cut off before the reply is read.
        QCOMPARE(calls(), (QStringList{QStringLiteral("stop"), QStringLiteral("speak:") + reply}));
        // The reply's own hold time applies, not what was left of the chatter line's.
        const qint64 hold = AlienPetCompact::holdTimeMs(reply, std::nullopt);
        f.clock->advance(hold - 1);
        QCOMPARE(pet->bubbleText(), reply);
        f.clock->advance(1);
        QCOMPARE(pet->bubbleText(), pet->restingText());
        QVERIFY(chatter != reply);

        AppSettings::shared().setPetVoiceEnabled(false);
        clearCalls();
        f.controller.petWasClicked();
        QCOMPARE(pet->bubbleText(), PetPersona(PetPersona::curious).response(QString(), 1));
        QCOMPARE(spoken(), QStringList());
    }

    void voiceOrder_data()
    {
        QTest::addColumn<QStringList>("voices"); // "identifier|name|language"
        QTest::addColumn<QString>("chosen");
        QTest::newRow("named voice first") << QStringList{"tw|Mei|zh-TW", "cn|Li|zh-CN", "eddy|Eddy|zh-CN", "us|Eddy|en-US"}
                                           << "eddy";
        QTest::newRow("any mainland voice") << QStringList{"tw|Mei|zh-TW", "us|Eddy|en-US", "cn|Li|zh-CN"} << "cn";
        QTest::newRow("then Taiwan") << QStringList{"us|Eddy|en-US", "tw|Mei|zh-TW"} << "tw";
        QTest::newRow("else the default") << QStringList{"us|Eddy|en-US", "jp|Kyoko|ja-JP"} << "";
    }

    void voiceOrder()
    {
        QFETCH(QStringList, voices);
        QFETCH(QString, chosen);
        auto fake = std::make_shared<Platform::FakeSpeechService>();
        for (const QString& row : voices)
            fake->availableVoices << voiceOf(row);
        PetVoiceSpeaker speaker(fake);
        speaker.speak(QStringLiteral("你好"));
        const QList<Platform::FakeSpeechService::Event> said = fake->spoken();
        QCOMPARE(said.size(), 1);
        QCOMPARE(said[0].voice ? said[0].voice->identifier : QString(), chosen);
        // A little slower and lower than the engine's normal, whatever the voice.
        QCOMPARE(said[0].rate, -0.08);
        QCOMPARE(said[0].pitch, -0.32);
        // Each line cuts off the one before it.
        QCOMPARE(fake->events->first().kind, Platform::FakeSpeechService::Event::Stop);
    }

    void realSpeakerWithoutSpeechServiceNeitherBlocksNorCrashes()
    {
        // The session's speech engines, with no speech-dispatcher daemon in this environment.
        auto real = std::make_shared<Platform::LinuxSpeechService>();
        QElapsedTimer timer;
        timer.start();
        PetVoiceSpeaker speaker(real);
        speaker.speak(QStringLiteral("你好，我在这里。"));
        speaker.speak(QStringLiteral("Hello again."));
        speaker.stop();
        QCoreApplication::processEvents();
        QVERIFY2(timer.elapsed() < 10'000, qPrintable(QString::number(timer.elapsed())));
        // Nothing was left running that outlives the speaker.
        speaker.stop();
    }
};

QTEST_MAIN(TestPetSpeech)
#include "tst_PetSpeech.moc"
