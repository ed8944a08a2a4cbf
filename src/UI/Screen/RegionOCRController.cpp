/*
 * Sets up and tears down the controller and supplies what its runs work with: a translator, the
 * owner of the status entries and the target language. The constructor installs its defaults
 * through the public setters. The status owner and the language are looked up at every call, so a
 * changed setting or a destroyed status object counts from the next lookup on.
 */
#include "UI/Screen/RegionOCRController.h"

#include "App/AppSettings.h"
#include "App/QuickActionStatus.h"
#include "Translate/TranslateRouter.h"
#include "UI/Screen/RegionResultModel.h"
#include "UI/Screen/Studio/ScreenshotCanvasView.h"
#include "UI/Screen/Studio/ScreenshotOverlayWindow.h"

#include <QWidget>

RegionOCRController& RegionOCRController::shared()
{
    // Created at the first call and not owned by a smart pointer or a parent, so its destructor
    // does not run at exit.
    static RegionOCRController* instance = new RegionOCRController;
    return *instance;
}

RegionOCRController::RegionOCRController(QObject* parent)
    : QObject(parent)
{
    setTranslator({});
    setStudioEnvironment(StudioEnvironment::application());
}

RegionOCRController::~RegionOCRController()
{
    // Running tasks hold the controller weakly and end on their own; the panel and the studio are ours.
    if (m_launch)
        m_launch->cancel();
    if (m_keyFilterInstalled && QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
    // Both window pointers are QPointers: one whose widget is already gone reads null, and
    // deleting null does nothing.
    delete m_captureWindow.data();
    m_ocrTask.cancel();
    m_retranslateTask.cancel();
    delete m_resultPanel.data();
}

void RegionOCRController::setTranslator(Translator translator)
{
    // An empty function selects the router below, which is how the constructor gets its default.
    if (translator) {
        m_translator = std::move(translator);
        return;
    }
    m_translator = [](QStringList texts, std::optional<TargetLanguage> source, TargetLanguage target,
                      ProviderID preferred, bool fallbackToApple, ProviderConfig config, RequestContext request) {
        return TranslateRouter::translate(std::move(texts), std::move(source), std::move(target), preferred,
                                          fallbackToApple, std::move(config), std::move(request));
    };
}

RegionResultModel* RegionOCRController::activeResultModel() const
{
    return m_activeResultModel.data();
}

QuickActionStatus& RegionOCRController::status() const
{
    return m_status ? *m_status : QuickActionStatus::shared();
}

TargetLanguage RegionOCRController::targetLanguage() const
{
    if (std::optional<TargetLanguage> found = TargetLanguage::find(AppSettings::shared().targetLanguageCode()))
        return *found;
    // A code the catalogue does not hold translates into English.
    return TargetLanguage{QStringLiteral("en"), QStringLiteral("English"), QStringLiteral("English")};
}
#include "moc_RegionOCRController.cpp"
