#include "UI/Workbench/AIAssistantModel.h"

AIAssistantModel& AIAssistantModel::shared()
{
    static AIAssistantModel* const model = new AIAssistantModel;
    return *model;
}

AIAssistantModel::AIAssistantModel(QObject* parent)
    : QObject(parent)
{
}

void AIAssistantModel::setPendingAttachments(QList<ExplanationAttachment> attachments)
{
    m_pendingAttachments = std::move(attachments);
    Q_EMIT pendingAttachmentsChanged();
}

void AIAssistantModel::loadSubject(const QString& text)
{
    m_subject = text;
    Q_EMIT subjectChanged();
}
