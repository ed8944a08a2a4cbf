#include "App/Render/CapsuleRenderer.h"

#include "App/AppSettings.h"
#include "App/AppState.h"
#include "App/Render/RenderOutput.h"
#include "UI/Capsule/CapsuleController.h"
#include "UI/Capsule/CapsuleView.h"
#include "Util/CommandLine.h"

#include <QCoreApplication>
#include <QImage>
#include <QLayout>

#include <cstdio>
#include <unistd.h>

namespace CapsuleRenderer {

namespace {

[[noreturn]] void finish()
{
    std::fflush(stdout);
    std::fflush(stderr);
    ::_exit(0);
}

} // namespace

int run()
{
    const QStringList arguments = CommandLine::arguments();
    const bool expanded = CommandLine::contains(arguments, QStringLiteral("--expanded"));
    AppState::shared().setCapsuleExpanded(expanded);

    CapsuleView view(CapsuleController::shared(), AppState::shared(), AppSettings::shared());
    // The frame is 260 points wide; a face larger than that (the quick panel, 368 wide) keeps its
    // own size and is centred in it, as the frame clips it on both sides.
    const QSize points(260, expanded ? 330 : 120);
    const QWidget* face = view.faceWidget(view.face());
    view.resize(points.expandedTo(face ? face->sizeHint().expandedTo(face->minimumSize()) : points));
    const QPoint offset((points.width() - view.width()) / 2, (points.height() - view.height()) / 2);
    view.ensurePolished();
    if (QLayout* layout = view.layout())
        layout->activate();
    // The view settles its faces on posted events; nothing is shown, so those run here.
    QCoreApplication::sendPostedEvents();

    constexpr qreal scale = 2.0;
    QImage image(points * scale, QImage::Format_ARGB32_Premultiplied);
    if (!image.isNull()) {
        image.setDevicePixelRatio(scale);
        image.fill(Qt::transparent);
        view.render(&image, offset, QRegion(), QWidget::DrawChildren);
    }

    const std::optional<QString> path = CommandLine::value(arguments, QStringLiteral("--render-capsule"));
    if (path && RenderOutput::writePNG(image, *path))
        std::fputs("rendered\n", stdout);
    finish();
}

} // namespace CapsuleRenderer
