#pragma once

#include "App/ProviderConfig.h"
#include "App/QuickActionStatus.h"
#include "Translate/ProviderID.h"
#include "Translate/TargetLanguage.h"
#include "Translate/TranslateRouter.h"
#include "Util/CancelToken.h"
#include "Util/RequestContext.h"

#include <QCoroTask>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QStringList>
#include <QUuid>
#include <QWidget>

#include <functional>
#include <optional>

class QuickActionStatus;
class RegionResultModel;

// The process-wide controller of screen-region recognition: it recognises the text of a region's
// image, translates it or copies it, and shows the outcome in the one floating result panel over
// the region; it also shows the codes found in an image and translates their text.
//
// Regions are in the y-up space of Platform::Screens (origin at the primary screen's bottom-left
// corner) and only place the panel. Each run keeps the token of the status entry it opened, and
// each later change to a shown result applies only to the model still shown, so a run or a
// retranslation that was overtaken drops what it brings. Main thread only.
class RegionOCRController : public QObject {
    Q_OBJECT

public:
    enum class Mode { translate, extractOnly };

    // How texts are translated: TranslateRouter::translate, or what a test puts in its place.
    using Translator = std::function<QCoro::Task<TranslateRouter::Result>(
        QStringList texts, std::optional<TargetLanguage> source, TargetLanguage target, ProviderID preferred,
        bool fallbackToApple, ProviderConfig config, RequestContext request)>;

    static RegionOCRController& shared();
    explicit RegionOCRController(QObject* parent = nullptr);
    ~RegionOCRController() override;

    // --- Results of a region.

    // Recognises `image` and shows the text (extraction, also copied) or its translation over
    // `region`; returns at once. Failures are reported in the status entry and the panel.
    void runOCROnImage(QImage image, QRectF region, Mode mode);
    // The panel's merge checkbox changed `model`'s smartUnwrap: merges its lines again.
    void toggleSmartUnwrap(RegionResultModel* model);
    // Translates `model`'s source lines again into the current target language.
    void retranslate(RegionResultModel* model);
    // Scans a whole image for codes, copies and lists their texts over `region`; returns at once.
    void scanQR(QImage image, QRectF region);

    // The panel's frame for `lines` shown for `region` inside `visible`, all y-up.
    static QRectF resultFrame(const QStringList& lines, const QRectF& region, const QRectF& visible);
    // The visible frame of the screen that shows `region` (the region itself without screens).
    static QRectF visibleFrame(const QRectF& region);

    RegionResultModel* activeResultModel() const { return m_activeResultModel; }
    QWidget* resultPanel() const { return m_resultPanel; }
    std::optional<QUuid> statusToken() const { return m_statusToken; }
    // Whether a retranslation (or a code translation) is running.
    bool isRetranslating() const { return m_retranslateTask.running(); }

    // The status entry's owner (the shared one unless a test gives another) and the translator.
    void setStatus(QuickActionStatus* status) { m_status = status; }
    void setTranslator(Translator translator);

private:
    // A running piece of work and the token that cancels it.
    struct TaskSlot {
        CancelToken token;
        std::optional<QCoro::Task<>> task;
        bool running() const { return task && !task->isReady() && !token.isCancelled(); }
        void cancel() { token.cancel(); }
        // Cancels the previous work and keeps the new one, which ends on its own once it sees its token.
        void start(CancelToken newToken, QCoro::Task<> newTask)
        {
            token.cancel();
            token = std::move(newToken);
            task.emplace(std::move(newTask));
        }
    };

    QuickActionStatus& status() const;
    TargetLanguage targetLanguage() const;

    void showResult(RegionResultModel* model, QRectF region);
    void showResult(const QStringList& lines, QRectF region);
    QWidget* makeResultPanel();
    void showQRResult(const QStringList& payloads, QRectF region);
    void translateQRText(const QString& text, QRectF region);
    // Puts `content` in the panel (made when needed) at `frame` and brings it to the front
    // without taking the focus.
    void present(QWidget* content, const QRectF& frame);
    void closeResultPanel();
    void failRun(const QUuid& token, const QString& message, const QRectF& region);

    static QCoro::Task<> recognize(QPointer<RegionOCRController> self, QImage image, QUuid token, Mode mode,
                                   QRectF region, CancelToken cancel);
    static QCoro::Task<> retranslation(QPointer<RegionOCRController> self, QPointer<RegionResultModel> model,
                                       QStringList texts, std::optional<TargetLanguage> source, TargetLanguage target,
                                       ProviderConfig config, CancelToken cancel);
    static QCoro::Task<> codeTranslation(QPointer<RegionOCRController> self, QPointer<RegionResultModel> model,
                                         QString text, CancelToken cancel);
    static QCoro::Task<> scan(QPointer<RegionOCRController> self, QImage image, QRectF region);

    QPointer<QuickActionStatus> m_status;
    Translator m_translator;
    std::optional<QUuid> m_statusToken;
    TaskSlot m_ocrTask;
    TaskSlot m_retranslateTask;
    QPointer<QWidget> m_resultPanel;
    QPointer<RegionResultModel> m_activeResultModel;
};
