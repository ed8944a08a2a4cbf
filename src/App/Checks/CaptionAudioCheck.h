#pragma once

#include "App/Checks/CheckFrame.h"

#include <QByteArray>
#include <QString>

#include <exception>

// `--caption-audio-check`: proves without any microphone that live captions work end to end
// here. The on-device English recogniser transcribes a prepared recording, a caption controller
// of the check's own cuts the transcripts into caption sentences, and each sentence is translated
// into Simplified Chinese by the engine configured in the settings. The check writes no file and
// changes no preference; nothing in the application makes the recording.
namespace CaptionAudioCheck {

// The recording: English speech of one to three sentences of at least four words each, together
// holding "project" and "tomorrow", in an AIFF file (anything libsndfile reads will do).
inline const QString fixturePath = QStringLiteral("/tmp/VeltoraPro-caption-check.aiff");

inline const QString unavailableText
    = QStringLiteral("Public audio fixture or local English speech recognition is unavailable");
inline const QString recognitionTimedOutText = QStringLiteral("Local recognition timed out");
inline const QString phrasesText = QStringLiteral("The public sample was not preserved as complete phrases");
inline const QString translationText = QStringLiteral("Sentence translation did not finish successfully");
inline const QString noResultText = QStringLiteral("Translation returned no result");
inline const QString deadlineText = QStringLiteral("Caption audio check timed out");

// A failure the check raises itself; its text is the whole description.
class CheckError : public std::exception {
public:
    static inline const QString domain = QStringLiteral("CaptionAudioCheck");
    static constexpr int code = 1;

    explicit CheckError(QString text)
        : m_text(std::move(text))
        , m_utf8(m_text.toUtf8())
    {
    }
    QString text() const { return m_text; }
    const char* what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_text;
    QByteArray m_utf8;
};

// What the PASS line says was proved, for `sentences` caption lines and `requests` translation
// requests.
QString proof(int sentences, int requests);

// The check for the frame: 100 s, its steps in one task on the main thread.
CheckFrame::Check check();

// The command-line mode; never returns.
int runCLI();

} // namespace CaptionAudioCheck
