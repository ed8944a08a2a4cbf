/*
 * Translates batches with the machine's offline translator and words the messages for when it
 * cannot. A batch first settles its source language, then checks that a translator is available
 * and the pair installed, and only then is split into chunks, each translated in its own session
 * under its own deadline. The translator is looked up again at each step rather than held by the
 * engine, so a later step can find it gone and has its own answer for that. The only state an
 * engine object keeps is the sleeper that times the deadlines.
 */
#include "Translate/Engines/OnDeviceTranslateProvider.h"

#include "Platform/Services.h"
#include "Translate/BlockProgress.h"
#include "Translate/Engines/ProviderConfig.h"
#include "Translate/LanguageDetector.h"
#include "Translate/TranslateError.h"
#include "Util/Localization.h"

#include <QHash>

using Platform::OnDeviceTranslation;
using Platform::OnDeviceTranslationSession;

namespace {

// A translator that is registered but not available counts as absent, so callers need only a null
// check. The three text helpers below ask Services directly instead, and so still get their
// wording from a translator that is not available.
std::shared_ptr<OnDeviceTranslation> translator()
{
    std::shared_ptr<OnDeviceTranslation> service = Platform::Services::shared<OnDeviceTranslation>();
    if (service && !service->isAvailable())
        return nullptr;
    return service;
}

// The texts come from the translator that is installed, which knows what to install for it.
QString translatorName()
{
    const auto service = Platform::Services::shared<OnDeviceTranslation>();
    return service ? service->translatorName() : L("Offline translator");
}

QString translatorInstallInstruction()
{
    const auto service = Platform::Services::shared<OnDeviceTranslation>();
    return service ? service->translatorInstallInstruction() : L("Install an offline translator");
}

// Empty when no service is registered; callers take an empty result as the sign to use a more
// general text.
QString pairInstallInstruction(const QString& source, const QString& target)
{
    const auto service = Platform::Services::shared<OnDeviceTranslation>();
    return service ? service->pairInstallInstruction(source, target) : QString();
}

// The pair's data is not installed; what to install names the data's package.
TranslateError packMissing(const TargetLanguage& source, const TargetLanguage& target)
{
    QString instruction = pairInstallInstruction(source.code, target.code);
    if (instruction.isEmpty())
        instruction = L("Install its language data");
    return TranslateError::unsupportedPair(
        Lf("The offline language data for %1$@ → %2$@ is not installed. %3$@, or choose a configured DeepL / LLM "
           "backend.",
           source.displayName(), target.displayName(), instruction));
}

// The translator itself is missing: the pair's data package, where one exists, brings both.
TranslateError translatorMissing(const TargetLanguage& source, const TargetLanguage& target)
{
    QString instruction = pairInstallInstruction(source.code, target.code);
    if (instruction.isEmpty())
        instruction = translatorInstallInstruction();
    return TranslateError::unsupportedPair(Lf(
        "The offline translator is not installed. %1$@, or choose a configured DeepL / LLM backend.", instruction));
}

// For a pair the translator itself rejects: there is nothing to install, so the message points
// only to the other backends.
TranslateError unsupported(const TargetLanguage& source, const TargetLanguage& target)
{
    return TranslateError::unsupportedPair(
        Lf("%1$@ does not support %2$@ → %3$@. Please use the DeepL or LLM backend instead.", translatorName(),
           source.displayName(), target.displayName()));
}

// The arguments are taken by value because the coroutine suspends and must not depend on the
// caller's objects. The operation passes on the context it is given by withTimeout, not the outer
// one.
QCoro::Task<QStringList> timedChunk(Chunker::Chunk chunk, QString source, QString target, Sleeper sleeper,
                                    RequestContext context)
{
    auto operation = [chunk, source, target](RequestContext inner) {
        return OnDeviceTranslateProvider::translateChunk(chunk, source, target, inner);
    };
    co_return co_await withTimeout(OnDeviceTranslateProvider::chunkTimeoutSeconds, operation, sleeper, context);
}

} // namespace

// Deadlines of an engine made this way are waited out with sleepFor.
OnDeviceTranslateProvider::OnDeviceTranslateProvider()
    : OnDeviceTranslateProvider(Sleeper(sleepFor))
{
}

OnDeviceTranslateProvider::OnDeviceTranslateProvider(Sleeper deadlineSleeper)
    : m_deadlineSleeper(std::move(deadlineSleeper))
{
}

QString OnDeviceTranslateProvider::displayName() const
{
    return Lf("%1$@ (offline / free)", translatorName());
}

QString OnDeviceTranslateProvider::displayName(AvailabilityState state)
{
    switch (state) {
    case AvailabilityState::installed:
        return L("Already downloaded and can be used directly offline");
    case AvailabilityState::supported:
        return L("Supported, but the offline language pack has not been downloaded yet");
    case AvailabilityState::unsupported:
        return L("This language pair is not supported");
    case AvailabilityState::requiresMacOS26:
        // The translator is missing; installing it is what makes the state known.
        return translatorInstallInstruction();
    }
    return QString();
}

QString OnDeviceTranslateProvider::displayName(AvailabilityState state, const QString& source, const QString& target)
{
    // With an empty instruction the pair gets the general text for its state. With "Install X", a
    // supported pair reads "Supported, but the offline language data is not installed yet. Install
    // X."
    const QString instruction = pairInstallInstruction(source, target);
    if (instruction.isEmpty())
        return displayName(state);
    switch (state) {
    case AvailabilityState::supported:
        return Lf("Supported, but the offline language data is not installed yet. %1$@.", instruction);
    case AvailabilityState::requiresMacOS26:
        return instruction;
    // Neither state can be changed by installing something, so the instruction is left out even
    // when there is one.
    case AvailabilityState::installed:
    case AvailabilityState::unsupported:
        break;
    }
    return displayName(state);
}

bool OnDeviceTranslateProvider::isConfigured(const ProviderConfig&) const
{
    // There is nothing to set up; a missing translator or missing language data shows only when a
    // batch is translated.
    return true;
}

QCoro::Task<QStringList> OnDeviceTranslateProvider::translate(QStringList texts, std::optional<TargetLanguage> source,
                                                           TargetLanguage target, ProviderConfig,
                                                           RequestContext context) const
{
    co_return co_await translateBatch(std::move(texts), std::move(source), std::move(target), std::move(context));
}

QCoro::Task<QStringList> OnDeviceTranslateProvider::translateBatch(QStringList texts,
                                                                std::optional<TargetLanguage> source,
                                                                TargetLanguage target, RequestContext context) const
{
    // The status queries below suspend; the engine may be gone when they return, so the task
    // keeps its own copy of what it needs.
    const Sleeper sleeper = m_deadlineSleeper;
    // Must come before detection, or an empty batch could fail as an unrecognized language.
    if (texts.isEmpty())
        co_return QStringList();
    // Detection looks at the whole batch and gives one language, which then applies to every text
    // in it.
    if (!source)
        source = LanguageDetector::detect(texts);
    if (!source)
        throw TranslateError::unsupportedPair(
            L("The original language cannot be automatically recognized. Please specify the source language manually "
              "in the settings, or use the DeepL / LLM backend instead."));
    // Tested before the translator is looked up, so a batch already in the target language comes
    // back unchanged even on a machine without one.
    if (source->code == target.code)
        co_return texts;
    if (!translator())
        throw translatorMissing(*source, target);
    // The second query runs only for a pair that is not installed and just picks the error. If the
    // translator disappears between the checks, both queries answer false and the batch fails with
    // packMissing.
    if (!co_await isInstalled(source->code, target.code, context)) {
        if (co_await isUnsupported(source->code, target.code, context))
            throw unsupported(*source, target);
        throw packMissing(*source, target);
    }

    // Oversized texts are cut up first, so the packing works on pieces within the item limit. With
    // at most 200 items to a chunk, 450 short texts need at least three chunks.
    const Chunker::Split split = Chunker::splitOversized(texts, limits());
    const QList<Chunker::Chunk> chunks = Chunker::chunks(split.texts, limits());
    const ChunkDone onChunkDone = blockProgress(context.progress);
    const QString from = source->code;
    const QString to = target.code;
    // Captures copies and not `this`, for the same reason as the sleeper above: chunks start after
    // suspensions, when the engine may no longer exist.
    auto transform = [from, to, sleeper](Chunker::Chunk chunk, RequestContext inner) {
        return timedChunk(std::move(chunk), from, to, sleeper, std::move(inner));
    };
    const QList<QStringList> translatedChunks =
        co_await mapWithConcurrency(chunks, maxConcurrentChunks, onChunkDone, transform, context);
    // The mapping from the split leads the pieces back to the texts they were cut from.
    co_return Chunker::rejoinChunks(translatedChunks, split.mapping, QString());
}

QCoro::Task<OnDeviceTranslateProvider::AvailabilityState> OnDeviceTranslateProvider::availabilityState(
    QString source, QString target, RequestContext context)
{
    // The local shared pointer keeps the service alive while the status query is suspended.
    const std::shared_ptr<OnDeviceTranslation> service = translator();
    if (!service)
        co_return AvailabilityState::requiresMacOS26;
    switch (co_await service->status(source, target, context.token)) {
    case OnDeviceTranslation::PairStatus::installed:
        co_return AvailabilityState::installed;
    case OnDeviceTranslation::PairStatus::supported:
        co_return AvailabilityState::supported;
    case OnDeviceTranslation::PairStatus::unsupported:
        break;
    }
    co_return AvailabilityState::unsupported;
}

QCoro::Task<bool> OnDeviceTranslateProvider::isInstalled(QString source, QString target, RequestContext context)
{
    const std::shared_ptr<OnDeviceTranslation> service = translator();
    if (!service)
        co_return false;
    co_return co_await service->status(source, target, context.token) == OnDeviceTranslation::PairStatus::installed;
}

QCoro::Task<bool> OnDeviceTranslateProvider::isUnsupported(QString source, QString target, RequestContext context)
{
    // Without a translator this is false, and so is isInstalled(); a false answer here therefore
    // does not mean that the pair is supported.
    const std::shared_ptr<OnDeviceTranslation> service = translator();
    if (!service)
        co_return false;
    co_return co_await service->status(source, target, context.token) == OnDeviceTranslation::PairStatus::unsupported;
}

QCoro::Task<QStringList> OnDeviceTranslateProvider::translateChunk(Chunker::Chunk chunk, QString source, QString target,
                                                                RequestContext context)
{
    // Looked up again because the translator may have gone since the batch was checked, and
    // because this method can be called on its own.
    const std::shared_ptr<OnDeviceTranslation> service = translator();
    if (!service) {
        // A code that the catalogue does not know stands in for its own names, so the error can
        // still be worded.
        const TargetLanguage from = TargetLanguage::find(source).value_or(TargetLanguage{source, source, source});
        const TargetLanguage to = TargetLanguage::find(target).value_or(TargetLanguage{target, target, target});
        throw translatorMissing(from, to);
    }
    const std::shared_ptr<OnDeviceTranslationSession> session = service->makeSession(source, target);
    QList<OnDeviceTranslationSession::Request> requests;
    QStringList identifiers;
    for (qsizetype i = 0; i < chunk.texts.size(); ++i) {
        // The identifier is the text's entry in the chunk's indices, or its position in the chunk
        // where there is no entry: indices 7 and 8 give "7" and "8", and a third text without one
        // gets "2".
        const QString identifier = QString::number(i < chunk.indices.size() ? chunk.indices.at(i) : int(i));
        identifiers.append(identifier);
        requests.append({chunk.texts.at(i), identifier});
    }
    const QList<OnDeviceTranslationSession::Response> responses =
        co_await session->translations(requests, context.token);
    co_return assemble(chunk.texts, identifiers, responses);
}

QStringList OnDeviceTranslateProvider::assemble(const QStringList& texts, const QStringList& identifiers,
                                             const QList<OnDeviceTranslationSession::Response>& responses)
{
    // Responses without an identifier stay out of the table and can be reached only by position.
    QHash<QString, QString> byIdentifier;
    for (const OnDeviceTranslationSession::Response& response : responses) {
        if (response.clientIdentifier)
            byIdentifier.insert(*response.clientIdentifier, response.targetText);
    }
    QStringList translations;
    translations.reserve(texts.size());
    // The loop runs over the texts, not the responses, so the result has one string per text
    // whatever came back. Responses "1", "0" for texts "0", "1" are put in text order; for three
    // texts and two responses without identifiers, the first two go by position and the third text
    // stays as it was.
    for (qsizetype i = 0; i < texts.size(); ++i) {
        const auto found = i < identifiers.size() ? byIdentifier.constFind(identifiers.at(i)) : byIdentifier.cend();
        if (found != byIdentifier.cend())
            translations.append(*found);
        else if (i < responses.size())
            translations.append(responses.at(i).targetText);
        else
            translations.append(texts.at(i));
    }
    return translations;
}
