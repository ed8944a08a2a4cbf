#pragma once

#include "Translate/ExplanationAttachment.h"

#include <QList>
#include <QObject>

// The AI assistant's state that other features hand work to: the pictures it sends with its next
// message. One per process, shared(); main thread only.
class AIAssistantModel : public QObject {
    Q_OBJECT

public:
    static AIAssistantModel& shared();
    explicit AIAssistantModel(QObject* parent = nullptr);

    // How many pictures go with one message.
    static constexpr int maximumPendingAttachments = 4;

    // Oldest first.
    const QList<ExplanationAttachment>& pendingAttachments() const { return m_pendingAttachments; }
    // Announces every assignment.
    void setPendingAttachments(QList<ExplanationAttachment> attachments);

    // The fixed context of the conversation.
    QString subject() const { return m_subject; }
    // Makes `text` the context of the conversation.
    void loadSubject(const QString& text);

Q_SIGNALS:
    void pendingAttachmentsChanged();
    void subjectChanged();

private:
    QString m_subject;
    QList<ExplanationAttachment> m_pendingAttachments;
};
