#pragma once

#include "Platform/OnDeviceTranslation.h"
#include "Translate/Chunker.h"
#include "Translate/Engines/TranslateProvider.h"
#include "Util/Async/Async.h"
#include "Util/Async/RequestContext.h"

#include <QString>
#include <QStringList>

// The engine over the machine's offline translator (Platform::OnDeviceTranslation). It needs no
// key or network, and translates only pairs whose language data is installed. A batch is split
// and packed into chunks, up to two chunks are translated at once, each within its own deadline,
// and progress is reported after every chunk. Without an installed translator the engine answers
// as it does for a pair whose data is missing.
class OnDeviceTranslateProvider final : public TranslateProvider {
public:
    // The state of a language pair's data, in the order the settings list them.
    // requiresMacOS26 is the state of a machine without the translator itself.
    enum class AvailabilityState { installed, supported, unsupported, requiresMacOS26 };
    static QString displayName(AvailabilityState state);
    // The same for one pair, saying what to install where something must be (a supported pair's
    // data, or the translator).
    static QString displayName(AvailabilityState state, const QString& source, const QString& target);

    static constexpr int maxItemChars = 4000;
    static constexpr int maxItems = 200;
    static constexpr int maxChars = 20000;
    static constexpr int maxConcurrentChunks = 2;
    static constexpr double chunkTimeoutSeconds = 90;

    static Chunker::Limits limits() { return {maxItems, maxChars, maxItemChars}; }

    OnDeviceTranslateProvider();
    // `deadlineSleeper` waits out each chunk's deadline; tests hand in one that ends sooner.
    explicit OnDeviceTranslateProvider(Sleeper deadlineSleeper);

    ProviderID id() const override { return ProviderID::apple; }
    QString displayName() const override;
    bool requiresCredential() const override { return false; }
    bool isConfigured(const ProviderConfig& config) const override;
    QCoro::Task<QStringList> translate(QStringList texts, std::optional<TargetLanguage> source, TargetLanguage target,
                                       ProviderConfig config, RequestContext context) const override;

    // The same, without a configuration (this engine reads none).
    QCoro::Task<QStringList> translateBatch(QStringList texts, std::optional<TargetLanguage> source,
                                            TargetLanguage target, RequestContext context) const;

    // The state of a pair's data, asked anew each time. Codes are catalogue codes.
    static QCoro::Task<AvailabilityState> availabilityState(QString source, QString target, RequestContext context);
    static QCoro::Task<bool> isInstalled(QString source, QString target, RequestContext context);
    static QCoro::Task<bool> isUnsupported(QString source, QString target, RequestContext context);

    // One chunk of an installed pair in one session: exactly one string per text of the chunk.
    static QCoro::Task<QStringList> translateChunk(Chunker::Chunk chunk, QString source, QString target,
                                                   RequestContext context);

    // Matches a translator's responses to the texts sent with `identifiers`: the response with a
    // text's identifier (the later of two with the same one), else the response at the text's
    // position, else the text itself.
    static QStringList assemble(const QStringList& texts, const QStringList& identifiers,
                                const QList<Platform::OnDeviceTranslationSession::Response>& responses);

private:
    Sleeper m_deadlineSleeper;
};
