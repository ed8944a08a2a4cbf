#pragma once

#include "App/AppState.h"

#include <QString>

#include <functional>

class QWidget;

// The views the workbench hosts: one factory per pane and one per sheet, filled at start-up by
// the feature that owns each view. The main view builds a pane anew each time it is selected, so
// a factory returns a fresh widget on every call; what must outlive the view lives in the shared
// models. Main thread only.
class WorkbenchPanes {
public:
    // Builds the view with `parent` as its parent.
    using Factory = std::function<QWidget*(QWidget* parent)>;

    enum class Sheet { onboarding, accountSignIn };

    static void setPaneFactory(AppState::MainPane pane, Factory factory);
    static Factory paneFactory(AppState::MainPane pane);
    // A sheet's content: it closes itself by closing its window (QWidget::window()->close()).
    static void setSheetFactory(Sheet sheet, Factory factory);
    static Factory sheetFactory(Sheet sheet);

    // Empties every factory.
    static void resetForTesting();

    // The text a pane without a factory shows under its title.
    static QString unavailableText();
};
