/*
 * Both fakes answer a call with a pending future and keep its shared promise in a public list. The
 * test later settles a call by its index, which is the order of the calls counted from 0, so a
 * later call can be answered before an earlier one. An index is valid only once that call has been
 * made.
 */
#pragma once

// Stand-ins for the region results tests: a recogniser and a translator whose answers the test
// gives by hand, in any order.

#include "Platform/TextRecognizer.h"
#include "Translate/TranslateError.h"
#include "UI/Screen/RegionOCRController.h"

#include <QCoroFuture>
#include <QPromise>

#include <memory>

class ScriptedRecognizer final : public Platform::TextRecognizer {
public:
    QFuture<Platform::RecognitionResult> recognize(QImage, std::function<bool()>) override
    {
        // Held by shared_ptr because QPromise can only be moved. The copy in the list also keeps
        // it alive: a promise destroyed before it finishes cancels its future.
        auto promise = std::make_shared<QPromise<Platform::RecognitionResult>>();
        promise->start();
        promises.append(promise);
        return promise->future();
    }

    // Answers recognition `index` with `lines`, stacked from the top of the image.
    void answer(int index, const QStringList& lines)
    {
        Platform::RecognitionResult result;
        for (int i = 0; i < lines.size(); ++i) {
            // Bottom-left boxes: line i's top edge at 0.1 + 0.1 i from the top, 0.08 high.
            const double top = 0.1 + 0.1 * i;
            result.candidates.append(Platform::RecognizedText{lines.at(i), 0.95f, QRectF(0.05, 1.0 - top - 0.08, 0.6, 0.08)});
        }
        promises.at(index)->addResult(result);
        promises.at(index)->finish();
    }

    QList<std::shared_ptr<QPromise<Platform::RecognitionResult>>> promises;
};

class ManualTranslator {
public:
    struct Answer {
        QStringList texts;
        std::optional<QString> error;
    };
    struct Request {
        QStringList texts;
        TargetLanguage target;
        std::shared_ptr<QPromise<Answer>> promise;
    };

    RegionOCRController::Translator translator()
    {
        // The lambda holds a plain pointer to this object, which must outlive it.
        return [this](QStringList texts, std::optional<TargetLanguage>, TargetLanguage target, ProviderID, bool,
                      ProviderConfig, RequestContext) { return respond(this, std::move(texts), std::move(target)); };
    }

    void release(int index, const QStringList& texts) { settle(index, Answer{texts, std::nullopt}); }
    void fail(int index, const QString& message) { settle(index, Answer{{}, message}); }

    QList<Request> requests;

private:
    void settle(int index, Answer answer)
    {
        requests.at(index).promise->addResult(std::move(answer));
        requests.at(index).promise->finish();
    }

    // The parameters are taken by value because the coroutine frame must own them across the
    // co_await.
    static QCoro::Task<TranslateRouter::Result> respond(ManualTranslator* self, QStringList texts, TargetLanguage target)
    {
        auto promise = std::make_shared<QPromise<Answer>>();
        promise->start();
        self->requests.append(Request{texts, target, promise});
        QFuture<Answer> future = promise->future();
        const Answer answer = co_await future;
        if (answer.error)
            throw TranslateError::unsupportedPair(*answer.error);
        TranslateRouter::Result result;
        result.texts = answer.texts;
        co_return result;
    }
};
