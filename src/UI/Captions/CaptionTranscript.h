#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

// Recognised speech cut into sentence-sized utterances. The recogniser reports the whole text of
// its current task again and again as it grows, and its task is renewed after every final
// result; the transcript re-cuts the task's text on every report, keeps identifiers stable by
// position, and carries an unfinished last sentence across a renewal so that it continues in the
// same caption line. A plain value, used on the main thread by the caption controller.
class CaptionTranscript {
public:
    struct Utterance {
        QUuid id;
        QString text;
        QString languageCode;
        bool complete = false;

        bool operator==(const Utterance&) const = default;
    };

    // The most utterances kept, archived and shown.
    static constexpr int maximumUtterances = 200;
    // The longest piece, in characters, that a sentence is cut into.
    static constexpr int maximumPieceLength = 240;

    // Utterances of earlier recognition tasks, oldest first.
    QList<Utterance> archived;
    // Utterances of the current task, in spoken order.
    QList<Utterance> active;
    // The unfinished last utterance carried over from the previous task.
    QString carry;
    QString languageCode = QStringLiteral("en");

    // A recognition task starts or is renewed in `code`.
    void beginTask(const QString& code);
    // The whole text recognised so far in the current task, partial or final.
    void update(const QString& text);
    // Captions stop: everything is archived and nothing is carried.
    void finishSession();

    // The archived then the active utterances, the last 200 of them.
    QList<Utterance> utterances() const;

    static QStringList sentences(const QString& text, const QString& languageCode);
    static QString join(const QString& first, const QString& second, const QString& languageCode);
    // Seconds a caption line waits, after it last changed, before it is translated.
    static double translationDelay(const QString& text, bool complete);

private:
    void trimArchive();
};
