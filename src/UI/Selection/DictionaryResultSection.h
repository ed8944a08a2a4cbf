#pragma once

#include "Translate/Dictionary/DictionaryEntry.h"

#include <QWidget>

#include <functional>
#include <optional>

class VeltoButton;

// The dictionary entry inside a result card: a heading with the answering dictionary's name,
// then a searching line while the lookup runs, or the entry (the word with buttons that read it
// aloud in American and British English, definitions by part of speech, phrases, bilingual
// examples, synonyms). A view of its three inputs only: the card makes a new one when they change.
class DictionaryResultSection : public QWidget {
    Q_OBJECT

public:
    using SpeakHook = std::function<void(const QString& text, std::optional<QString> languageCode)>;

    DictionaryResultSection(std::optional<DictionaryEntry> entry, bool loading, SpeakHook onSpeak,
                            QWidget* parent = nullptr);

    const std::optional<DictionaryEntry>& entry() const { return m_entry; }
    bool loading() const { return m_loading; }

    // The parts a test reaches; absent ones are null.
    VeltoButton* usButton() const { return m_us; }
    VeltoButton* britishButton() const { return m_british; }

    // The full-width semicolon meanings are joined with.
    static QString joinedMeanings(const QStringList& meanings);

private:
    QWidget* makeEntryCard(const DictionaryEntry& entry);

    std::optional<DictionaryEntry> m_entry;
    bool m_loading;
    SpeakHook m_onSpeak;
    VeltoButton* m_us = nullptr;
    VeltoButton* m_british = nullptr;
};
