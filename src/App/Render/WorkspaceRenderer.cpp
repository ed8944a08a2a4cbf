/*
 * Draws one named surface of the program, filled with sample content, into a PNG. run() reads the
 * command line, lets RenderSurface choose the view and canvas, and hands the choice to build(),
 * which makes the models and the widget. The widget is then shown as a frameless window, given a
 * second of event loop to settle, grabbed and passed to RenderOutput. Several rows read the shared
 * state, settings and stores, so build() must put its sample values there before it constructs the
 * view, and the picture can depend on what those objects already hold.
 */
#include "App/Render/WorkspaceRenderer.h"

#include "App/Account/AccountSessionStore.h"
#include "App/AppSettings.h"
#include "App/AppState.h"
#include "App/Capsule/CapsuleDockEdge.h"
#include "App/Capsule/CapsuleStyle.h"
#include "App/CustomSelectionAction.h"
#include "App/History/TranslationHistoryStore.h"
#include "App/Permissions.h"
#include "App/QuickActionStatus.h"
#include "App/Render/RenderOutput.h"
#include "App/Render/RenderSurface.h"
#include "Capture/Selection/SelectionAction.h"
#include "Platform/SpeechRecognizer.h"
#include "Translate/Assistant/ExplanationMessage.h"
#include "Translate/Dictionary/DictionaryEntry.h"
#include "Translate/EngineComparisonItem.h"
#include "Translate/TargetLanguage.h"
#include "UI/Capsule/CapsuleController.h"
#include "UI/Capsule/CapsuleView.h"
#include "UI/Captions/CaptionsBarView.h"
#include "UI/Captions/LiveCaptionsController.h"
#include "UI/Captions/LiveCaptionsIssue.h"
#include "UI/Captions/LivePane.h"
#include "UI/DesignSystem/VeltoTheme.h"
#include "UI/Office/OfficeHoverTip.h"
#include "UI/Office/OfficeReadingController.h"
#include "UI/Office/OfficeReadingToolbar.h"
#include "UI/Screen/GlobalOverlayController.h"
#include "UI/Screen/RegionOCRController.h"
#include "UI/Screen/RegionOCRResultPanelView.h"
#include "UI/Screen/RegionResultModel.h"
#include "UI/Screen/RegionResultView.h"
#include "UI/Selection/ComposerCardView.h"
#include "UI/Selection/ComposerModel.h"
#include "UI/Selection/SelectionCardController.h"
#include "UI/Selection/SelectionCardModel.h"
#include "UI/Selection/SelectionCardView.h"
#include "UI/Selection/SelectionToolbarModel.h"
#include "UI/Selection/SelectionToolbarView.h"
#include "UI/Settings/OnboardingView.h"
#include "UI/Settings/PermissionDropCard.h"
#include "UI/Settings/SettingsPane.h"
#include "UI/Shell/TrayPopoverView.h"
#include "UI/Workbench/AIAssistantModel.h"
#include "UI/Workbench/AIPane.h"
#include "UI/Workbench/HomePane.h"
#include "UI/Workbench/MainView.h"
#include "UI/Workbench/MainWindowController.h"
#include "UI/Workbench/TextWorkspaceModel.h"
#include "Util/CommandLine.h"
#include "Util/Localization.h"
#include "Util/UserDefaults.h"

#include <QApplication>
#include <QCoreApplication>
#include <QUrl>
#include <QEventLoop>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

namespace WorkspaceRenderer {

namespace {

// What a row's sample content is made of: the view, and the models it must outlive.
struct Built {
    std::unique_ptr<QWidget> view;
    // Views that take their model by reference or raw pointer do not own it, so a shared pointer
    // is held here until run() has taken the picture. A new row that passes *model or model.get()
    // must add its model too, or the view is left with a dangling pointer once build() returns.
    std::vector<std::shared_ptr<QObject>> keep;
};

// A view drawn on the theme's canvas colour, as the panes are inside the workbench; the colour
// follows the appearance forced on the window later.
class CanvasHost : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), VeltoTheme::canvas().resolve(this));
    }
};

// Takes ownership of a view made with new: adding it to the host's layout makes the host its
// parent, which deletes it. The zero margins let the view fill the whole canvas; a caller that
// wants a border sets the margins again on the returned host.
std::unique_ptr<QWidget> onCanvas(QWidget* view)
{
    auto host = std::make_unique<CanvasHost>();
    auto* layout = new QVBoxLayout(host.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view);
    return host;
}

// Puts the sample into the shared settings, status and state that the capsule view is built on, so
// it has to run before that view is made. Of "busy", "ready" and "failed" the first one found in
// that order wins; with none of them the status is left as it stands. The dock edge is set for the
// pill only, trailing unless the name contains "left".
void sampleCapsule(const RenderSurface& surface)
{
    AppSettings& settings = AppSettings::shared();
    const bool pill = surface.has(QStringLiteral("pill"));
    settings.setCapsuleStyle(pill ? CapsuleStyle::pill : CapsuleStyle::alien);
    if (pill)
        settings.setCapsuleDockEdge(surface.has(QStringLiteral("left")) ? CapsuleDockEdge::leading
                                                                        : CapsuleDockEdge::trailing);
    QuickActionStatus& status = QuickActionStatus::shared();
    if (surface.has(QStringLiteral("busy"))) {
        status.begin(QStringLiteral("正在翻译"), QStringLiteral("正在理解当前内容…"));
    } else if (surface.has(QStringLiteral("ready"))) {
        // A finished status is reached the way a real action reaches it: begin() hands out a
        // token, and complete() or fail() names the run it ends by that token.
        const QUuid token = status.begin(QStringLiteral("翻译完成"), L("Translating…"));
        status.complete(token, L("Operation completed · Click to expand to view results"), QStringLiteral("翻译已经完成。"),
                        L("Open results overlay"), nullptr);
    } else if (surface.has(QStringLiteral("failed"))) {
        const QUuid token = status.begin(QStringLiteral("翻译失败"), L("Translating…"));
        status.fail(token, QStringLiteral("暂时无法连接翻译服务。"), QString());
    }
    AppState::shared().setCapsuleExpanded(surface.has(QStringLiteral("expanded")));
}


// The free sample text of the page-summary card: a gist line, then points to scroll through.
const QString pageSummarySample = QStringLiteral(
    "Veltora Pro 是一款常驻桌面的翻译与阅读助手，在用户正在看的地方直接给出译文。\n\n"
    "• 划词翻译：选中文字后，工具条与结果卡片就在选区旁边出现，可复制、朗读或替换原文。\n"
    "• 网页翻译：译文插入在每个原文段落下方，页面结构和链接保持不变。\n"
    "• 截图识别：框选屏幕区域即可识别文字并翻译，长文本可以滚动查看。\n"
    "• 文档翻译：Office 与 PDF 文档可以整篇翻译，并保留原有版式。\n"
    "• 实时字幕：会议和视频的语音实时转成字幕，并可生成会议纪要。\n\n"
    "所有翻译都通过用户配置的接口完成，不会把内容复制到其他地方。");

// One word with its entry and three engine answers, all written in by hand and already marked
// done, so the card has every section filled without a lookup. The state is set to done last,
// after the content is in place.
std::shared_ptr<SelectionCardModel> dictionaryCard()
{
    auto card = std::make_shared<SelectionCardModel>(QStringLiteral("ephemeral"), SelectionAction::translate, false);
    card->setTranslation(QStringLiteral("短暂的；转瞬即逝的"));
    card->setTargetLanguageCode(QStringLiteral("zh-Hans"));
    card->setTargetDescription(QStringLiteral("Safari · ") + L("Selection"));
    card->setShowMultiEngine(true);
    DictionaryEntry entry;
    entry.word = QStringLiteral("ephemeral");
    entry.phoneticUS = QStringLiteral("/ɪˈfem.ər.əl/");
    entry.phoneticUK = QStringLiteral("/ɪˈfem.ər.əl/");
    entry.definitions = {
        {QStringLiteral("adj."), {QStringLiteral("短暂的"), QStringLiteral("转瞬即逝的"), QStringLiteral("朝生暮死的")}},
        {QStringLiteral("n."), {QStringLiteral("寿命极短的事物")}},
    };
    entry.phrases = {{QStringLiteral("ephemeral beauty"), QStringLiteral("转瞬即逝的美")}};
    entry.examples = {{QStringLiteral("Fame in the digital age is often ephemeral."),
                       QStringLiteral("数字时代的名气往往转瞬即逝。")}};
    entry.synonyms = {QStringLiteral("transient"), QStringLiteral("fleeting"), QStringLiteral("short-lived")};
    entry.sourceLabel = QStringLiteral("AI 词典");
    card->setDictionaryEntry(entry);
    card->setEngineComparisons({
        {ProviderID::apple, QStringLiteral("Apple"), EngineComparisonItem::State::done(QStringLiteral("短暂的"))},
        {ProviderID::deepL, QStringLiteral("DeepL"), EngineComparisonItem::State::done(QStringLiteral("转瞬即逝"))},
        {ProviderID::openAI, QStringLiteral("LLM"),
         EngineComparisonItem::State::done(QStringLiteral("短暂的；转瞬即逝的"))},
    });
    card->setState(SelectionCardModel::State::done);
    return card;
}

// Builds the card for the "selection" names that are neither toolbar nor dictionary. The name
// first decides the operation, and the operation then decides most of the text:
// "selection-explain-chat" becomes an explain card with the explanation as its translation text
// and a two-message conversation, while a plain "selection" is a translate card with an extra
// explanation below its result.
std::shared_ptr<SelectionCardModel> resultCard(const RenderSurface& surface)
{
    const QString& name = surface.name;
    const bool replacing = name == QLatin1String("selection-long") || name == QLatin1String("selection-editable")
                           || name == QLatin1String("selection-editing");
    const bool summary = name == QLatin1String("selection-summary");
    const bool hover = name == QLatin1String("selection-hover");
    SelectionAction operation = SelectionAction::translate;
    // Replacing wins over "explain", as it does in RenderSurface::choose, where these same tests
    // pick the canvas size.
    if (replacing)
        operation = SelectionAction::replace;
    else if (surface.has(QStringLiteral("explain")))
        operation = SelectionAction::explain;
    else if (summary)
        operation = SelectionAction::summarize;

    // Source and translation are repeated 12 and 15 times to make them far longer than the card's
    // 480-point canvas can show at once.
    const bool longText = name == QLatin1String("selection-long");
    const QString source
        = longText ? QStringLiteral("已恢复并安装。胶囊现在支持划词、输入和截图翻译，展开可查看状态、错误和最近译文。").repeated(12)
                   : QStringLiteral("A more open world builds a brighter future.");
    auto card = std::make_shared<SelectionCardModel>(source, operation, replacing);
    if (operation == SelectionAction::explain)
        card->setTranslation(QStringLiteral("这句话强调开放与合作会扩大机会，并让更多人共同参与未来建设。"));
    else if (longText)
        card->setTranslation(
            QStringLiteral("已恢复并安装。胶囊现在支持：直接划词、输入、截图翻译；展开查看状态、错误和最近译文；复制译文，重新打开结果浮层。")
                .repeated(15));
    else if (summary)
        card->setTranslation(pageSummarySample);
    else
        card->setTranslation(QStringLiteral("一个更加开放的世界，将创造更美好的未来。"));
    card->setIsPageSummary(summary);
    // Replacing, explaining and summarising cards get no separate explanation, and neither does
    // the hover card, whose canvas is smaller at 400 by 340.
    if (operation == SelectionAction::translate && !hover)
        card->setExplanation(QStringLiteral("这句话强调开放与合作如何创造共同的未来。"));
    // Independent of the operation: any name that reaches this function and contains "chat" gets
    // the conversation.
    if (surface.has(QStringLiteral("chat"))) {
        using Role = ExplanationMessage::Role;
        card->setConversation({
            ExplanationMessage::make(Role::user, QStringLiteral("这里的 open world 是技术语境吗？")),
            ExplanationMessage::make(
                Role::assistant,
                QStringLiteral("从这句话本身看，它更像开放、包容的社会语境；如果配合页面截图，我可以进一步判断。")),
        });
    }
    card->setTargetLanguageCode(QStringLiteral("zh-Hans"));
    // The description follows the kind of card. Explain and plain translate cards share the last
    // branch, and only replacing cards get an insertion title.
    if (hover) {
        card->setIsHover(true);
        card->setTargetDescription(QStringLiteral("Veltora-Office-check.docx · 当前行（局部识别）"));
    } else if (summary) {
        card->setTargetDescription(QStringLiteral("Example.docx · ") + L("Summary"));
    } else if (replacing) {
        card->setTargetDescription(L("Selection"));
        card->setInsertionTitle(L("After inserting into the selection"));
    } else {
        card->setTargetDescription(QStringLiteral("Veltora-Office-check.docx · ") + L("Selection"));
    }
    card->setEditingTranslation(name == QLatin1String("selection-editing"));
    card->setState(SelectionCardModel::State::done);
    return card;
}


// A captions controller fed with one fixed English transcript instead of audio. "draft" supplies
// an unfinished sentence, other names two finished ones. The transcript task is prepared before
// the text is handed in; the caller must keep the returned controller alive, since the views take
// it by reference.
std::shared_ptr<LiveCaptionsController> captionsSample(const RenderSurface& surface)
{
    // "same" makes the target English, the language of the en-US source set below; otherwise the
    // target is Simplified Chinese.
    const std::optional<TargetLanguage> target
        = TargetLanguage::find(surface.has(QStringLiteral("same")) ? QStringLiteral("en") : QStringLiteral("zh-Hans"));
    const bool draft = surface.has(QStringLiteral("draft"));
    // The last argument stands in for the translation service and answers at once with a fixed
    // sentence. Text containing "tomorrow" gets the second sentence's translation, all other text
    // the first's. The lambda captures nothing and takes its text by value, so the coroutine does
    // not depend on the lambda object or on the caller's string.
    auto controller = std::make_shared<LiveCaptionsController>(
        nullptr, target, draft ? 100 : 0.01, std::nullopt,
        [](QString text, TargetLanguage, TargetLanguage, RequestContext) -> QCoro::Task<QString> {
            co_return text.contains(QLatin1String("tomorrow")) ? QStringLiteral("我们明天讨论细节。")
                                                              : QStringLiteral("项目进展顺利。");
        });
    controller->setSourceLocale(QStringLiteral("en-US"));
    controller->prepareTranscriptTask();
    controller->receiveTranscript(draft ? QStringLiteral("The project is")
                                        : QStringLiteral("The project is going well. We will discuss the details tomorrow."));
    return controller;
}

// A stopped controller that carries a speech recognition error, for the pane's failure view. The
// issue is set after stop(), so it is the last thing the controller is told before the pane is
// built on it.
std::shared_ptr<LiveCaptionsController> captionsFailureSample()
{
    auto controller = std::make_shared<LiveCaptionsController>(&UserDefaults::standard(), std::nullopt, 1);
    controller->stop(false);
    controller->setIssue(LiveCaptionsIssue::recognition(
        Platform::SpeechError(QStringLiteral("kLSRErrorDomain"), 201, QStringLiteral("Siri and Dictation are disabled"))));
    return controller;
}

// Makes the widget for the chosen row, without showing it. Each case returns its own Built; values
// in the shared state are set before the view that reads them is constructed. A new View needs a
// case here as well as a row in RenderSurface::choose. Callbacks given to the views are empty,
// because nobody clicks in a picture.
Built build(const RenderSurface& surface)
{
    using View = RenderSurface::View;
    AppState& state = AppState::shared();
    AppSettings& settings = AppSettings::shared();
    Built built;
    switch (surface.view) {
    case View::captionsBar: {
        auto controller = captionsSample(surface);
        built.view = std::make_unique<CaptionsBarView>(*controller);
        built.keep.push_back(controller);
        return built;
    }
    case View::livePane: {
        auto controller = captionsSample(surface);
        built.view = onCanvas(new LivePane(*controller));
        built.keep.push_back(controller);
        return built;
    }
    case View::liveFailure: {
        auto controller = captionsFailureSample();
        built.view = onCanvas(new LivePane(*controller));
        built.keep.push_back(controller);
        return built;
    }
    case View::officeReadingBar: {
        // Made from the same name that choose() measured, so the toolbar's content matches the
        // panel height. It is null without "result" in the name, yet the phase still follows
        // "loading" or "failed", so "office-toolbar-loading" shows translating with no card.
        const std::shared_ptr<SelectionCardModel> result = RenderSurface::officeSampleResult(surface.name);
        OfficeReadingController::Phase phase = OfficeReadingController::Phase::ready;
        if (surface.has(QStringLiteral("loading")))
            phase = OfficeReadingController::Phase::translating;
        else if (surface.has(QStringLiteral("failed")))
            phase = OfficeReadingController::Phase::failed;
        std::shared_ptr<OfficeReadingController> controller = OfficeReadingController::preview(
            phase, surface.has(QStringLiteral("selection")) || surface.has(QStringLiteral("result")), result);
        // The toolbar refers to the controller and to its page, so the controller has to stay in
        // keep.
        built.view = std::make_unique<OfficeReadingToolbar>(*controller, controller->page());
        built.keep.push_back(controller);
        if (result)
            built.keep.push_back(result);
        return built;
    }
    case View::officeHoverBubble:
        built.view = std::make_unique<OfficeHoverBubble>(RenderSurface::officeHoverSample());
        return built;
    case View::permissionCard: {
        const auto pane = surface.name == QLatin1String("permission-accessibility")
                              ? Permissions::SettingsPane::accessibility
                              : Permissions::SettingsPane::screenRecording;
        auto* card = new PermissionDropCard(pane, QUrl::fromLocalFile(QCoreApplication::applicationFilePath()),
                                            std::nullopt, [] {});
        // 418 plus the 14-point margin on both sides makes 446, the default canvas width of this
        // row. The card sits at the top centre, so a larger canvas adds space around it instead of
        // stretching its width.
        card->setFixedWidth(418);
        auto host = onCanvas(card);
        host->layout()->setContentsMargins(14, 14, 14, 14);
        host->layout()->setAlignment(card, Qt::AlignTop | Qt::AlignHCenter);
        built.view = std::move(host);
        return built;
    }
    case View::onboarding:
        built.view = std::make_unique<OnboardingView>(settings, state, AccountSessionStore::shared());
        return built;
    case View::capsule:
        // Must come before the view: it sets the style, status and expanded flag on the shared
        // objects the capsule is built on.
        sampleCapsule(surface);
        built.view = std::make_unique<CapsuleView>(CapsuleController::shared(), state, settings);
        return built;
    case View::menu:
        built.view = std::make_unique<TrayPopoverView>(state, settings, GlobalOverlayController::shared());
        return built;
    case View::selectionToolbar: {
        auto model = std::make_shared<SelectionToolbarModel>();
        model->setEditable(surface.has(QStringLiteral("editable")));
        model->setPinned(surface.has(QStringLiteral("pinned")));
        model->setAppName(QStringLiteral("公开示例"));
        // The same default list whose size went into the toolbar's width in RenderSurface::choose.
        if (surface.has(QStringLiteral("custom")))
            model->setCustomActions(CustomSelectionAction::defaultActions());
        // The view gets a raw pointer, hence the entry in keep below.
        built.view = std::make_unique<SelectionToolbarView>(
            model.get(), [](SelectionAction) {}, [](const CustomSelectionAction&) {}, [] {});
        built.keep.push_back(model);
        return built;
    }
    case View::dictionaryCard:
        built.view = std::make_unique<SelectionCardView>(dictionaryCard(), SelectionCardController::shared());
        return built;
    case View::resultCard:
        built.view = std::make_unique<SelectionCardView>(resultCard(surface), SelectionCardController::shared());
        return built;
    case View::composer: {
        // A finished composer: input, output and back translation are all given, so nothing has to
        // be translated. The model goes to the view as a shared pointer and is not added to keep.
        auto model = std::make_shared<ComposerModel>(QStringLiteral("这个项目进展顺利，我们下周见。"), std::nullopt);
        model->setOutput(QStringLiteral("The project is going well. See you next week."));
        model->setBackTranslation(QStringLiteral("这个项目进展顺利。下周见。"));
        model->setBackTranslationTargetName(QStringLiteral("简体中文"));
        model->setTargetName(QStringLiteral("英语"));
        model->setState(ComposerModel::State::done);
        built.view = std::make_unique<ComposerCardView>(
            model, ComposerCardView::Actions{[](std::shared_ptr<ComposerModel>) {}, [](std::shared_ptr<ComposerModel>) {}, [] {}});
        return built;
    }
    case View::screenshotResult:
        // Uses the same lines from which choose() computed the result frame; other text here would
        // no longer fit the canvas.
        built.view = std::make_unique<RegionResultView>(RenderSurface::screenshotLines(surface.name),
                                                        L("Screenshot translation"), QStringLiteral("text.viewfinder"),
                                                        L("Copy translation"), [] {}, false);
        return built;
    case View::textExtraction: {
        // The OCR line list stays empty; the text to show comes from the two ready paragraphs,
        // with the original tab selected.
        auto model = std::make_shared<RegionResultModel>(
            RegionOCRController::Mode::extractOnly, QList<OCRCapture::OCRLine>(),
            QStringList{QStringLiteral("First extracted paragraph with smart line unwrap."),
                        QStringLiteral("Second clean paragraph.")},
            QStringList(), true, RegionResultModel::DisplayTab::original);
        built.view = std::make_unique<RegionOCRResultPanelView>(model.get(), [] {}, &RegionOCRController::shared());
        built.keep.push_back(model);
        return built;
    }
    case View::settings:
        // choose() returns the settings view only with a tab filled in, so the optional holds a
        // value here. The tab is set before the pane is built on the same state.
        state.setSettingsTab(*surface.settingsTab);
        built.view = std::make_unique<SettingsPane>(settings, state);
        return built;
    case View::homePane:
        // Built on the shared history store and text workspace, with no sample put in, so the
        // picture shows what those hold.
        built.view = onCanvas(new HomePane(state, settings, GlobalOverlayController::shared(),
                                           TranslationHistoryStore::shared(), TextWorkspaceModel::shared()));
        return built;
    case View::aiAssistant: {
        // A fresh model with a subject and two rounds of question and answer, so the pane is drawn
        // in mid-conversation and no assistant is asked.
        auto model = std::make_shared<AIAssistantModel>();
        model->setSubject(QStringLiteral("这份采购方案下周需要提交给海外团队评审。"));
        model->setContextExpanded(false);
        using Role = ExplanationMessage::Role;
        model->setMessages({
            ExplanationMessage::make(Role::user, QStringLiteral("请总结重点，并告诉我还缺什么。")),
            ExplanationMessage::make(Role::assistant,
                                     QStringLiteral("目前重点是交付时间和设备选型。建议补充预算范围、负责人以及验收标准。")),
            ExplanationMessage::make(Role::user, QStringLiteral("语气改得更适合发给管理层。")),
            ExplanationMessage::make(Role::assistant,
                                     QStringLiteral("建议以决策事项开头，再列出风险与需要管理层确认的三个问题。")),
        });
        built.view = onCanvas(new AIPane(*model, state, settings));
        built.keep.push_back(model);
        return built;
    }
    case View::workbench:
        // The panes the window shows, registered as the window registers them.
        MainWindowController::installPanes();
        // The workbench row fills mainPane for each name it takes, falling back to Home. The pane
        // is chosen after the panes are registered and before the window's view is built.
        state.setMainPane(*surface.mainPane);
        built.view = std::make_unique<MainView>(state, settings);
        return built;
    }
    // Every View value has a case above that returns. With no default label, a compiler can warn
    // when a new value lacks its case.
    Q_UNREACHABLE();
    return built;
}

} // namespace

// Needs a running QApplication, since it creates widgets and spins an event loop. The path is
// where the PNG goes; surface, size and appearance come from the command line. A workbench pane
// without a view ends with status 1 and leaves no picture.
int run(const QString& path)
{
    const QStringList arguments = CommandLine::arguments();
    // Without --surface the name is "home", which no earlier row takes, so the workbench is drawn
    // at 1140 by 850 on its Home pane.
    const RenderSurface surface
        = RenderSurface::choose(CommandLine::value(arguments, QStringLiteral("--surface")).value_or(QStringLiteral("home")));
    const QSizeF canvas = RenderSurface::canvas(surface.size, CommandLine::value(arguments, QStringLiteral("--width")),
                                                CommandLine::value(arguments, QStringLiteral("--height")));
    const auto appearance = CommandLine::contains(arguments, QStringLiteral("--dark")) ? VeltoTheme::Appearance::Dark
                                                                                       : VeltoTheme::Appearance::Light;

    // Held to the end of the function, so the models are still there while the event loop runs and
    // the view is grabbed.
    const Built built = build(surface);
    QWidget* view = built.view.get();
    // Flags, the no-activation attribute, the appearance and the size are all set before show():
    // changing window flags hides a visible widget, and the attribute only acts when the window is
    // shown. It keeps the render from taking the focus from the program in use.
    view->setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    view->setAttribute(Qt::WA_ShowWithoutActivating);
    VeltoTheme::setForcedAppearance(view, appearance);
    // The canvas may hold fractions, since --width takes any number; toSize() rounds to whole
    // points. The fixed size overrides the view's own size hint, so the picture has the canvas's
    // proportions even when the content would prefer others.
    const QSize size = canvas.toSize();
    view->setFixedSize(size);
    view->move(0, 0);
    view->show();

    // The views lay out, load their images and settle their first animations.
    QEventLoop settle;
    // The timer is started before exec(), and its quit arrives inside the loop. This is the only
    // event loop run here, so queued work, timers and animations get just this one second; sample
    // content that needs longer would be caught unfinished.
    QTimer::singleShot(1000, &settle, &QEventLoop::quit);
    settle.exec();

    // A pane without a view would be drawn as a placeholder: a picture of something users never see.
    if (view->findChild<QWidget*>(QStringLiteral("unavailablePane"))) {
        // The search covers all descendants by object name, so a placeholder deep inside the
        // workbench is found too. Leaving before the grab means no file is written.
        view->hide();
        RenderOutput::reportFailure(path, Lf("The workbench pane “%1$@” has no view in this build.", surface.name));
        return 1;
    }
    // Grabbed while the window is still shown, then hidden. The pixmap follows the screen's device
    // pixel ratio: at a ratio of 2, a 1140 by 850 canvas gives an image of 2280 by 1700 pixels.
    const QPixmap pixmap = view->grab();
    view->hide();
    RenderOutput::writePNG(pixmap.toImage(), path);
    return 0;
}

} // namespace WorkspaceRenderer
