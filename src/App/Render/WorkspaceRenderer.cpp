#include "App/Render/WorkspaceRenderer.h"

#include "App/AppSettings.h"
#include "App/AppState.h"
#include "App/CapsuleDockEdge.h"
#include "App/CapsuleStyle.h"
#include "App/QuickActionStatus.h"
#include "App/Render/RenderOutput.h"
#include "App/Render/RenderSurface.h"
#include "App/TranslationHistoryStore.h"
#include "UI/Capsule/CapsuleController.h"
#include "UI/Capsule/CapsuleView.h"
#include "UI/DesignSystem/VeltoTheme.h"
#include "UI/Screen/GlobalOverlayController.h"
#include "UI/Screen/RegionOCRController.h"
#include "UI/Screen/RegionOCRResultPanelView.h"
#include "UI/Screen/RegionResultModel.h"
#include "UI/Screen/RegionResultView.h"
#include "UI/Settings/SettingsPane.h"
#include "UI/Shell/MenuBarView.h"
#include "UI/Workbench/AIAssistantModel.h"
#include "UI/Workbench/AIPane.h"
#include "UI/Workbench/HomePane.h"
#include "UI/Workbench/MainView.h"
#include "UI/Workbench/TextWorkspaceModel.h"
#include "Translate/ExplanationMessage.h"
#include "Util/CommandLine.h"
#include "Util/Localization.h"

#include <QApplication>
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

std::unique_ptr<QWidget> onCanvas(QWidget* view)
{
    auto host = std::make_unique<CanvasHost>();
    auto* layout = new QVBoxLayout(host.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view);
    return host;
}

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
        const QUuid token = status.begin(QStringLiteral("翻译完成"), L("Translating…"));
        status.complete(token, L("Operation completed · Click to expand to view results"), QStringLiteral("翻译已经完成。"),
                        L("Open results overlay"), nullptr);
    } else if (surface.has(QStringLiteral("failed"))) {
        const QUuid token = status.begin(QStringLiteral("翻译失败"), L("Translating…"));
        status.fail(token, QStringLiteral("暂时无法连接翻译服务。"), QString());
    }
    AppState::shared().setCapsuleExpanded(surface.has(QStringLiteral("expanded")));
}

std::optional<Built> build(const RenderSurface& surface)
{
    using View = RenderSurface::View;
    AppState& state = AppState::shared();
    AppSettings& settings = AppSettings::shared();
    Built built;
    switch (surface.view) {
    case View::capsule:
        sampleCapsule(surface);
        built.view = std::make_unique<CapsuleView>(CapsuleController::shared(), state, settings);
        return built;
    case View::menu:
        built.view = std::make_unique<MenuBarView>(state, settings, GlobalOverlayController::shared());
        return built;
    case View::screenshotResult:
        built.view = std::make_unique<RegionResultView>(RenderSurface::screenshotLines(surface.name),
                                                        L("screenshot translation"), QStringLiteral("text.viewfinder"),
                                                        L("Copy translation"), [] {}, false);
        return built;
    case View::textExtraction: {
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
        state.setSettingsTab(*surface.settingsTab);
        built.view = std::make_unique<SettingsPane>(settings, state);
        return built;
    case View::homePane:
        built.view = onCanvas(new HomePane(state, settings, GlobalOverlayController::shared(),
                                           TranslationHistoryStore::shared(), TextWorkspaceModel::shared()));
        return built;
    case View::aiAssistant: {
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
        state.setMainPane(*surface.mainPane);
        built.view = std::make_unique<MainView>(state, settings);
        return built;
    default:
        return std::nullopt;
    }
}

} // namespace

int run(const QString& path)
{
    const QStringList arguments = CommandLine::arguments();
    const RenderSurface surface
        = RenderSurface::choose(CommandLine::value(arguments, QStringLiteral("--surface")).value_or(QStringLiteral("home")));
    const QSizeF canvas = RenderSurface::canvas(surface.size, CommandLine::value(arguments, QStringLiteral("--width")),
                                                CommandLine::value(arguments, QStringLiteral("--height")));
    const auto appearance = CommandLine::contains(arguments, QStringLiteral("--dark")) ? VeltoTheme::Appearance::Dark
                                                                                       : VeltoTheme::Appearance::Light;

    std::optional<Built> built = build(surface);
    if (!built || !built->view) {
        RenderOutput::reportFailure(path, Lf("The surface %1$@ cannot be drawn in this version yet.", surface.name));
        return 0;
    }
    QWidget* view = built->view.get();
    view->setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    view->setAttribute(Qt::WA_ShowWithoutActivating);
    VeltoTheme::setForcedAppearance(view, appearance);
    const QSize size = canvas.toSize();
    view->setFixedSize(size);
    view->move(0, 0);
    view->show();

    // The views lay out, load their images and settle their first animations.
    QEventLoop settle;
    QTimer::singleShot(1000, &settle, &QEventLoop::quit);
    settle.exec();

    const QPixmap pixmap = view->grab();
    view->hide();
    RenderOutput::writePNG(pixmap.toImage(), path);
    return 0;
}

} // namespace WorkspaceRenderer
