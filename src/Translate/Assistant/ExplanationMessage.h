#pragma once

#include "Translate/Assistant/ExplanationAttachment.h"

#include <QList>
#include <QString>

// One turn of a follow-up conversation, on a result card or in the AI assistant pane. An
// assistant turn starts empty and grows while its reply streams; the views find it again by id.
struct ExplanationMessage {
    enum class Role { user, assistant };

    QString id; // UUID, upper case
    Role role = Role::user;
    QString text;
    // The images sent with a user turn; assistant turns carry none.
    QList<ExplanationAttachment> attachments;

    // A turn with a fresh id.
    static ExplanationMessage make(Role role, const QString& text, const QList<ExplanationAttachment>& attachments = {});

    bool operator==(const ExplanationMessage&) const = default;
};
