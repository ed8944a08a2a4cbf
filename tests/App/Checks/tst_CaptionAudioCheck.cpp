// `veltora-pro --caption-audio-check` as a person runs it: a recording spoken here by espeak-ng
// and converted to AIFF by sox at the check's fixed path, the caption module's recogniser, and
// the user's own keyless chat endpoint on the loopback interface as the configured engine.
#include "App/Checks/CaptionAudioCheck.h"

#include "SelectionCheckRig.h"
#include "UI/Captions/LiveCaptionsController.h"
#include "support/ChatCompletionFixtures.h"
#include "support/LoopbackHttpServer.h"
#include "support/PreferencesSandbox.h"

#include <QDirIterator>
#include <QJsonDocument>
#include <QJsonObject>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using SelectionCheckRig::CheckRun;

namespace {

const QString twoSentences = QStringLiteral("I am interested in your project. Can we discuss it tomorrow?");
// With a clear pause after each sentence, where the recogniser ends one.
const QString fourSentences = QStringLiteral("I am interested in your project. <break time=\"700ms\"/> "
                                             "Can we discuss it tomorrow? <break time=\"700ms\"/> "
                                             "We could meet in the morning. <break time=\"700ms\"/> "
                                             "Please send me the report.");

// Says `text` (SSML) into the check's fixture path: espeak-ng's WAV, then sox to AIFF.
bool record(const QTemporaryDir& scratch, const QString& text)
{
    const QString wav = scratch.filePath(QStringLiteral("speech.wav"));
    return QProcess::execute(QStringLiteral("espeak-ng"), {QStringLiteral("-m"), QStringLiteral("-v"),
                                                           QStringLiteral("en-us+f2"), QStringLiteral("-s"),
                                                           QStringLiteral("120"), QStringLiteral("-w"), wav, text})
               == 0
           && QProcess::execute(QStringLiteral("sox"), {wav, CaptionAudioCheck::fixturePath}) == 0;
}

// The caption settings stored in the preference files under `root`, as stored. (Loading the
// application's settings adds their defaults to those files, in every mode; the caption keys are
// the check's concern.)
QJsonObject captionPreferences(const QString& root)
{
    QJsonObject found;
    QDirIterator it(root, {QStringLiteral("*.json")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QJsonObject values = QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("values")).toObject();
        for (auto value = values.begin(); value != values.end(); ++value) {
            if (value.key().startsWith(QLatin1String("velto.captions.")))
                found.insert(value.key(), value.value());
        }
    }
    return found;
}

} // namespace

class CaptionAudioCheckTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_scratch;
    // A file a person left at the fixture path, put back at the end.
    QString m_usersFixture;
    LoopbackHttpServer m_chat;
    QStringList m_asked;
    bool m_echo = false;

    // The check in a process of its own with this process's preferences, and fresh data and
    // caches unless `home` gives the folder of the ones to use.
    CheckRun check(const QString& home = QString())
    {
        QTemporaryDir fresh;
        const QString folder = home.isEmpty() ? fresh.path() : home;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_DATA_HOME"), folder + QStringLiteral("/data"));
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), folder + QStringLiteral("/cache"));
        const CheckRun run = SelectionCheckRig::runCheck({QStringLiteral("--caption-audio-check")}, environment, 150000);
        qInfo() << run.lines << run.milliseconds << "ms";
        return run;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_scratch.isValid());
        if (QFile::exists(CaptionAudioCheck::fixturePath)) {
            m_usersFixture = m_scratch.filePath(QStringLiteral("users.aiff"));
            QVERIFY(QFile::rename(CaptionAudioCheck::fixturePath, m_usersFixture));
        }
        PreferencesSandbox::reset();
        QVERIFY(m_chat.listen());
        m_chat.setHandler([this](const LoopbackHttpServer::Request& request) {
            return ChatCompletionFixtures::numberedEcho(request, [this](const QString& line) {
                m_asked.append(line);
                return m_echo ? line : QStringLiteral("中文：") + line;
            });
        });
        // The user's caption preferences, which the check must leave as they are.
        QVERIFY(ChatCompletionFixtures::storeLoopbackEngine(
            m_chat.url(QStringLiteral("/v1")),
            {{LiveCaptionsController::sourceLocaleKey, QStringLiteral("en-GB")},
             {LiveCaptionsController::targetLanguageKey, QStringLiteral("ja")},
             {LiveCaptionsController::autoSummarizeKey, false},
             {LiveCaptionsController::audioSourceKey, QStringLiteral("systemAudio")},
             {LiveCaptionsController::fontSizeKey, QStringLiteral("large")}}));
    }

    void cleanupTestCase()
    {
        QFile::remove(CaptionAudioCheck::fixturePath);
        if (!m_usersFixture.isEmpty())
            QFile::rename(m_usersFixture, CaptionAudioCheck::fixturePath);
    }

    void init()
    {
        m_asked.clear();
        m_echo = false;
    }

    void missingRecordingFailsAtOnce()
    {
        QFile::remove(CaptionAudioCheck::fixturePath);
        const CheckRun run = check();
        QCOMPARE(run.errors, QByteArray());
        QCOMPARE(run.lines, QStringList{QStringLiteral("FAIL: ") + CaptionAudioCheck::unavailableText});
        QCOMPARE(run.status, 1);
        QVERIFY2(run.milliseconds < 10000, qPrintable(QString::number(run.milliseconds)));
    }

    void recordingIsCaptionedAndTranslated()
    {
        QVERIFY(record(m_scratch, twoSentences));
        const QJsonObject before = captionPreferences(qEnvironmentVariable("XDG_CONFIG_HOME"));
        QCOMPARE(before.size(), 5);
        const CheckRun run = check();
        QCOMPARE(run.errors, QByteArray());
        QCOMPARE(run.status, 0);
        QCOMPARE(run.lines.size(), 1);
        // Each sentence heard is translated on its own, once it is complete.
        static const QRegularExpression pass(
            QStringLiteral("^PASS: on-device audio recognition → ([123]) complete caption sentences → configured engine "
                           "Chinese translations; (\\d+) sentence requests; no microphone recording$"));
        const QRegularExpressionMatch match = pass.match(run.lines.first());
        QVERIFY2(match.hasMatch(), qPrintable(run.lines.first()));
        QVERIFY(match.captured(2).toInt() >= match.captured(1).toInt());
        // What the recogniser heard, as the lines went to translation (a request the controller
        // gave up on, or one answered from the cache, never reaches the server).
        qInfo() << "sent to translation:" << m_asked;
        QVERIFY(m_asked.size() <= match.captured(2).toInt());
        // The user's caption settings are as they were.
        QCOMPARE(captionPreferences(qEnvironmentVariable("XDG_CONFIG_HOME")), before);
    }

    // After a good run in the same data and caches, the engine's translations of the same
    // sentences are at hand: the check must still ask the engine, which now gives them back.
    void engineEchoingTheSourceFails()
    {
        QVERIFY(record(m_scratch, twoSentences));
        QTemporaryDir home;
        QCOMPARE(check(home.path()).status, 0);
        m_asked.clear();
        m_echo = true;
        const CheckRun run = check(home.path());
        QCOMPARE(run.errors, QByteArray());
        QCOMPARE(run.lines, QStringList{QStringLiteral("FAIL: ") + CaptionAudioCheck::translationText});
        QCOMPARE(run.status, 1);
        QVERIFY(!m_asked.isEmpty());
    }

    void fourSentencesAreNotThePublicSample()
    {
        QVERIFY(record(m_scratch, fourSentences));
        const CheckRun run = check();
        QCOMPARE(run.errors, QByteArray());
        qInfo() << "sent to translation:" << m_asked;
        QCOMPARE(run.lines, QStringList{QStringLiteral("FAIL: ") + CaptionAudioCheck::phrasesText});
        QCOMPARE(run.status, 1);
    }
};

QTEST_MAIN(CaptionAudioCheckTest)
#include "tst_CaptionAudioCheck.moc"
