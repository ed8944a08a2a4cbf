#pragma once

#include "Translate/Engines/LLMStyle.h"
#include "Translate/TargetLanguage.h"

#include <QString>
#include <QStringList>

#include <optional>

// The text side of batch translation through a chat model: the instructions, the texts of one
// request as numbered lines, and the reading of the reply back into one translation per text.
// Pure functions; nothing here is sent or stored.
class NumberedLinePrompt {
public:
    // The system message: translator role, target (and source, when known) language, style,
    // output rules and the glossary lines that are neither blank nor comments.
    static QString systemPrompt(const std::optional<TargetLanguage>& source, const TargetLanguage& target,
                                LLMStyle style, const QString& glossary);

    // "1. first\n2. second": each text on one numbered line, each of its line breaks (of every
    // kind, CR LF as one) turned into a space so that one text never spans two numbers.
    static QString userMessage(const QStringList& texts);

    // Exactly `expected` translations in order, or TranslateError::badResponse when a line is
    // missing or empty. Tolerates a code fence, a preamble, other separators ("1)", "1、", "1:"),
    // continuation lines, and a reply without numbers whose line count matches. A missing line is
    // never filled with anything, least of all the source text.
    static QStringList parseNumbered(const QString& reply, int expected);

    // The glossary entries the prompt carries: split at every Unicode line break, trimmed of
    // spaces and tabs, without blank lines and "#" comments.
    static QStringList glossaryLines(const QString& glossary);

    // The instruction sentence for a style.
    static QString styleSentence(LLMStyle style);
};
