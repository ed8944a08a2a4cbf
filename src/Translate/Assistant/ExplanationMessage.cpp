/*
 * Builds one conversation turn around a newly created id, so two turns with equal text still
 * compare unequal.
 */
#include "Translate/Assistant/ExplanationMessage.h"

#include "Util/Text/Uuid.h"

ExplanationMessage ExplanationMessage::make(Role role, const QString& text,
                                            const QList<ExplanationAttachment>& attachments)
{
    return ExplanationMessage{Uuid::create(), role, text, attachments};
}
