#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// An action the user defines for the selection toolbar and the result card: a prompt that the
// chat engine applies to the selected text.
struct CustomSelectionAction {
    QString id;     // UUID, stored upper case
    QString title;  // the user's label; see displayTitle()
    QString icon;   // a symbol name, one of iconChoices() in the editor
    QString prompt; // the instruction sent with the selection
    bool enabled = true;

    // A new action with a fresh random id.
    static CustomSelectionAction make(const QString& title, const QString& icon, const QString& prompt,
                                      bool enabled = true);

    // The built-in titles (current and former Chinese ones) in the interface language; a user's
    // own title unchanged.
    QString displayTitle() const;

    // The built-in list, made once per process with fresh ids.
    static const QList<CustomSelectionAction>& defaultActions();

    struct IconChoice {
        QString name;
        const char* label; // English source of the localised label
    };
    static const QList<IconChoice>& iconChoices();
    // The localised label of a known icon; any other name unchanged.
    static QString iconDisplayName(const QString& icon);

    QJsonObject toJson() const;
    // All five keys required, each with its type, and "id" a UUID.
    static std::optional<CustomSelectionAction> fromJson(const QJsonValue& value);

    // A list is read whole or not at all: one unreadable object makes it unreadable.
    static QByteArray listToJsonData(const QList<CustomSelectionAction>& actions);
    static std::optional<QList<CustomSelectionAction>> listFromJsonData(const QByteArray& data);

    bool operator==(const CustomSelectionAction&) const = default;
};
