// The English recogniser of the caption module on real speech: espeak-ng says two sentences,
// read from the file and fed as live buffers. The waits are long: on a loaded machine the
// decoder runs several times slower than the speech.
#include "PocketsphinxRecognition.h"

#include <QMutex>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sndfile.h>

using namespace Platform;

namespace {

// Tests speech recognition end to end: initTestCase renders two fixed sentences to a WAV file, and
// the later slots hand that file to the recogniser, whole or cut into buffers, and look at what
// comes back. A task reports through a Results object, which the decoder's thread fills and the
// test thread polls until a final result or an error is in. The text is checked by its full stops
// and two key words, so a word misheard elsewhere fails nothing.
const QString spoken = QStringLiteral("I am interested in your project. Can we discuss it tomorrow?");

// What a task reported, in order, collected from the decoder's thread.
struct Results {
    // Guards both lists: the handler appends on the decoder's thread while the test polls from its
    // own.
    QMutex mutex;
    QList<SpeechRecognitionResult> results;
    QList<SpeechError> errors;

    SpeechResultHandler handler()
    {
        // The callable holds a bare `this`, so the Results must outlive its last call. The mutex
        // makes the struct impossible to copy or move, which keeps that address stable.
        return [this](std::optional<SpeechRecognitionResult> result, std::optional<SpeechError> error) {
            const QMutexLocker lock(&mutex);
            if (result)
                results.append(*result);
            if (error)
                errors.append(*error);
        };
    }
    QList<SpeechRecognitionResult> snapshot()
    {
        const QMutexLocker lock(&mutex);
        return results;
    }
    bool hasFinal()
    {
        const QMutexLocker lock(&mutex);
        // An error ends the wait too, so a failed task need not run out the timeout. Otherwise the
        // last entry decides: partial, partial is not done; partial, final is.
        return !errors.isEmpty() || (!results.isEmpty() && results.last().isFinal);
    }
};

} // namespace

class PocketsphinxRecognizerTest : public QObject {
    Q_OBJECT

    QTemporaryDir folder;
    QString wav;
    PocketsphinxRecognition recognition;

private Q_SLOTS:
    void initTestCase()
    {
        wav = folder.filePath(QStringLiteral("speech.wav"));
        // execute() blocks and returns the exit code, or a negative value if the program cannot
        // start, so a missing espeak-ng fails here and Qt Test skips the remaining slots.
        QCOMPARE(QProcess::execute(QStringLiteral("espeak-ng"),
                                   {QStringLiteral("-v"), QStringLiteral("en-us+f2"), QStringLiteral("-s"),
                                    QStringLiteral("120"), QStringLiteral("-w"), wav, spoken}),
                 0);
    }

    void onlyEnglishHasARecogniser()
    {
        QVERIFY(!recognition.recognizer(QStringLiteral("ja-JP")));
        QVERIFY(!recognition.recognizer(QStringLiteral("zh-CN")));
        const auto english = recognition.recognizer(QStringLiteral("en-US"));
        QVERIFY(english && english->isAvailable() && english->supportsOnDeviceRecognition());
        QCOMPARE(recognition.recognizer(QStringLiteral("en-US")), english);
    }

    void recognisesAFile()
    {
        const auto recognizer = recognition.recognizer(QStringLiteral("en-US"));
        Results results;
        // Declared after `results`, so the task handle is destroyed first, while the lists still
        // exist.
        const auto task = recognizer->fileRecognitionTask(wav, SpeechRequestOptions{}, results.handler());
        QTRY_VERIFY_WITH_TIMEOUT(results.hasFinal(), 120000);
        QVERIFY(results.errors.isEmpty());
        const QList<SpeechRecognitionResult> all = results.snapshot();
        // At least three entries: two partials and the final one.
        QVERIFY2(all.size() > 2, "partial results come before the final one");
        QVERIFY(!all.first().isFinal);
        const QString final = all.last().text;
        qInfo() << "file:" << final;
        // Two sentences, each written as one.
        QCOMPARE(final.count(QLatin1Char('.')), 2);
        // endsWith() comes first, so an empty text fails there and at(0) is never reached.
        QVERIFY(final.endsWith(QLatin1Char('.')) && final.at(0).isUpper());
        QVERIFY(final.toLower().contains(QLatin1String("project")));
        QVERIFY(final.toLower().contains(QLatin1String("tomorrow")));
    }

    // Fed as live audio, the way captions renew the task after each final result.
    void recognisesBuffersSentenceBySentence()
    {
        const auto recognizer = recognition.recognizer(QStringLiteral("en-US"));
        // For reading, sf_open wants the format field zero; it then fills in rate, channels and
        // frames.
        SF_INFO info{};
        SNDFILE* file = sf_open(wav.toLocal8Bit().constData(), SFM_READ, &info);
        QVERIFY(file);
        std::vector<qint16> samples(size_t(info.frames) * size_t(info.channels));
        sf_readf_short(file, samples.data(), info.frames);
        sf_close(file);
        // Half a second of quiet after the speech, as a pause in a conversation.
        samples.resize(samples.size() + size_t(info.samplerate / 2) * size_t(info.channels), 0);
        const SpeechAudioFormat format{info.samplerate, info.channels, SpeechAudioFormat::SampleType::int16, true};

        QStringList finals;
        int partialsBeforeFinal = 0;
        auto results = std::make_unique<Results>();
        auto request = std::dynamic_pointer_cast<PocketsphinxBufferRequest>(recognizer->makeBufferRequest({}));
        auto task = recognizer->recognitionTask(request, results->handler());
        // Counted in samples but a multiple of the channels, so no buffer splits a frame. 2500
        // mono samples go out as 1024, 1024 and 452.
        const size_t chunk = 1024 * size_t(info.channels);
        for (size_t offset = 0; offset < samples.size(); offset += chunk) {
            const size_t count = std::min(chunk, samples.size() - offset);
            request->append(SpeechAudioBuffer{
                format, QByteArray(reinterpret_cast<const char*>(samples.data() + offset), qsizetype(count * 2))});
            // The next buffer waits until the queue is empty. Appended all at once, the second
            // sentence would land in the request that the first one ends.
            QTRY_VERIFY_WITH_TIMEOUT(request->queued() == 0 || results->hasFinal(), 60000);
            if (results->hasFinal()) {
                const QList<SpeechRecognitionResult> all = results->snapshot();
                finals.append(all.last().text);
                if (all.size() > 1 && !all.at(all.size() - 2).isFinal)
                    ++partialsBeforeFinal;
                results = std::make_unique<Results>();
                request = std::dynamic_pointer_cast<PocketsphinxBufferRequest>(recognizer->makeBufferRequest({}));
                task = recognizer->recognitionTask(request, results->handler());
            }
        }
        request->endAudio();
        QTRY_VERIFY_WITH_TIMEOUT(results->hasFinal(), 60000);
        // If the closing quiet already ended the second sentence, this task heard nothing but
        // silence and its text may be empty; an empty text is not counted as a sentence.
        if (!results->snapshot().last().text.isEmpty())
            finals.append(results->snapshot().last().text);
        qInfo() << "buffers:" << finals;
        QCOMPARE(finals.size(), 2);
        // Counted inside the loop alone, so both sentences must have been ended by their pauses
        // and not by endAudio().
        QCOMPARE(partialsBeforeFinal, 2);
        for (const QString& sentence : finals)
            QVERIFY(sentence.endsWith(QLatin1Char('.')));
        const QString heard = finals.join(QLatin1Char(' ')).toLower();
        QVERIFY(heard.contains(QLatin1String("project")));
        QVERIFY(heard.contains(QLatin1String("tomorrow")));
    }

    void aCancelledTaskIsSilent()
    {
        const auto recognizer = recognition.recognizer(QStringLiteral("en-US"));
        Results results;
        const auto task = recognizer->fileRecognitionTask(wav, SpeechRequestOptions{}, results.handler());
        task->cancel();
        // A task queued behind it still runs, so the decoder is past the cancelled one.
        Results next;
        // The missing file makes this task end in an error, which marks the point where the queue
        // has moved on.
        const auto after = recognizer->fileRecognitionTask(folder.filePath(QStringLiteral("missing.wav")),
                                                           SpeechRequestOptions{}, next.handler());
        QTRY_VERIFY_WITH_TIMEOUT(next.hasFinal(), 60000);
        QCOMPARE(next.errors.size(), 1);
        QCOMPARE(next.errors.first().domain(), QString::fromLatin1(pocketsphinxErrorDomain));
        QVERIFY(results.snapshot().isEmpty() && results.errors.isEmpty());
    }
};

QTEST_GUILESS_MAIN(PocketsphinxRecognizerTest)
#include "tst_PocketsphinxRecognizer.moc"
