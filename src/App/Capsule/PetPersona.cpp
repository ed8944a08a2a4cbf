#include "App/Capsule/PetPersona.h"

#include "Util/Localization.h"

namespace {

using Lines = const char* const[4][3];

// One row per persona, in declaration order.
constexpr Lines chatterLines = {
    {LN("Researching %1$@? I can help you read it."),
     LN("Could there be a sentence hidden here worth translating?"),
     LN("I've just come around and %1$@ is still in the foreground.")},
    {LN("Take your time. Tap me when you need a translation."),
     LN("I will accompany you through the contents of %1$@."),
     LN("It doesn't matter if you take a rest, I'll guard this place for you.")},
    {LN("Click and I will translate %1$@ immediately."),
     LN("When encountering long content, I can summarize it directly."),
     LN("Current target: %1$@. You can start anytime.")},
    {LN("I am here."), LN("Pop bubbles when needed."), LN("Observing %1$@.")},
};

constexpr Lines responseLines = {
    {LN("Here I am, observing %1$@."), LN("Found anything interesting?"),
     LN("Click the bubble next to it and I'll help you understand this.")},
    {LN("I am here. Take your time."), LN("Call me anytime you need me."),
     LN("Do you want to take a look at the content in %1$@?")},
    {LN("Ready whenever you are."), LN("The current target is %1$@ and I'm ready."),
     LN("Translate, explain or summarize, just click the bubble to get started.")},
    {LN("Mm."), LN("I'm here."), LN("Ready.")},
};

QString phrase(const Lines& lines, int persona, const QString& appName, qint64 index)
{
    // A negative count (never passed on purpose) still picks a line instead of reading out of range.
    const qint64 line = ((index % 3) + 3) % 3;
    const QString name = appName.isEmpty() ? L("Current application") : appName;
    const char* source = lines[persona][line];
    // A line without a placeholder is used as the table gives it, never run through the formatter.
    if (!QByteArray(source).contains("%1$@"))
        return L(source);
    return Lf(source, name);
}

} // namespace

QString PetPersona::chatter(const QString& appName, qint64 index) const
{
    return phrase(chatterLines, this->index(), appName, index);
}

QString PetPersona::response(const QString& appName, qint64 index) const
{
    return phrase(responseLines, this->index(), appName, index);
}
