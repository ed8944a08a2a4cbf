#pragma once

#include "App/AppState.h"

#include <QSizeF>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class SelectionCardModel;

// Which view the workspace renderer draws for a surface name, and on what canvas. Names match
// exactly: a whole name, or a prefix followed by modifier words the name merely contains, so
// "live-caption-bar-draft" and "live-caption-draftbar" are one surface. The first row that
// matches decides; a name that matches none draws the workbench on its Home pane.
struct RenderSurface {
    enum class View {
        captionsBar,
        livePane,
        liveFailure,
        officeReadingBar,
        officeHoverBubble,
        capsule,
        menu,
        selectionToolbar,
        dictionaryCard,
        resultCard,
        screenshotResult,
        composer,
        textExtraction,
        settings,
        homePane,
        aiAssistant,
        permissionCard,
        onboarding,
        workbench,
    };

    int row = 18;
    View view = View::workbench;
    QString name;
    QSizeF size;
    // The settings pane's tab (row 13) and the workbench's pane (row 18).
    std::optional<AppState::SettingsTab> settingsTab;
    std::optional<AppState::MainPane> mainPane;

    bool has(const QString& word) const { return name.contains(word); }

    static RenderSurface choose(const QString& name);

    // The canvas: `--width` and `--height` replace the defaults when they hold a finite number
    // above 0 and at most 10,000 points; anything else keeps the default.
    static QSizeF canvas(const QSizeF& defaultSize, const std::optional<QString>& width,
                         const std::optional<QString>& height);

    // The sample lines of the screenshot translation rows and the region they stand for.
    static QStringList screenshotLines(const QString& name);
    static QRectF screenshotRegion(const QString& name);
    static QRectF screenshotVisibleFrame();

    // The Office reading bar's result for a surface name ("result", with "long", "loading",
    // "failed", "editing"); none without "result".
    static std::shared_ptr<SelectionCardModel> officeSampleResult(const QString& name);
    static QString officeHoverSample();

    // The selection toolbar's width: 562 with "editable", else 424, grown for its custom actions.
    static double selectionToolbarWidth(bool editable, int customActions);
};
