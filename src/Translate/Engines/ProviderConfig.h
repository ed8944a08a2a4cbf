#pragma once

#include "Translate/Engines/LLMStyle.h"

#include <QString>

// The engine settings one translation request runs with: a snapshot the preferences store builds
// on demand and every engine receives by value, so engines never read the store themselves and
// a request keeps its settings while the user edits them.
//
// In the managed cloud the chat endpoint fields hold the gateway, the account token and the
// tier's model; with the user's own endpoint they hold that endpoint's settings. Text fields are
// trimmed of white space and line breaks, except the glossary. Nothing is checked for emptiness
// here: each engine decides whether the snapshot is enough for it.
struct ProviderConfig {
    QString deepLKey;
    bool deepLUsesFreeTier = true;
    QString openAIBaseURL;
    QString openAIKey;
    QString openAIModel;
    QString glossary;
    LLMStyle llmStyle = LLMStyle::faithful;
    bool llmDisableThinking = true;
    bool localOnly = false;
    bool isManagedCloud = true;

    bool operator==(const ProviderConfig&) const = default;
};
