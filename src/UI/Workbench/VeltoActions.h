#pragma once

#include "UI/DesignSystem/UiClock.h"

#include <QString>

#include <functional>
#include <memory>

// The quick actions that the program's own surfaces (the status item's popover, the capsule, the
// workbench panes, the Office reading bar) start on the application the user was working in.
// A click on one of those surfaces takes the keyboard away from that application, and every
// quick action works on the front application: so each one first gives the front back, waits
// for the switch to settle, checks it really happened and only then runs. Main thread only;
// holds no state between calls.
class VeltoActions {
public:
    // Where an action ends for the features whose controllers are installed by their own
    // subsystems. An empty entry logs that the feature is not available yet and does nothing.
    struct Features {
        // The selection toolbar: capture the target's selection and show the toolbar at the
        // pointer; then, for translateSelection, run its translate action at once.
        std::function<void()> showSelectionToolbar;
        std::function<void()> translateSelection;
        // The input composer for the focused input of the front application.
        std::function<void()> startInputComposer;
        // The region screenshot studio, translating or only extracting text.
        std::function<void(bool extractOnly)> startRegionOCR;
        // The Office reading bar on the visible page.
        std::function<void()> startOfficeReadingPage;
        // The clipboard history panel.
        std::function<bool()> isClipboardPanelVisible;
        std::function<void()> showClipboardPanel;
        std::function<void()> hideClipboardPanel;
    };
    static Features& features();

    // How long the hand-back waits before it checks that the target is in front again.
    static constexpr qint64 handBackDelayMs = 300;
    // The clock the hand-back waits on; tests install a manual one (null: the system clock).
    static void setClockForTesting(std::shared_ptr<UiClock> clock);

    // Gives the front back to the application the user worked in and runs `action` 0.3 s later
    // when that application is in front again; otherwise reports that it could not.
    static void inContext(std::function<void()> action);

    static void selection();
    static void selectionTranslation();
    static void writing();
    static void ocr();
    static void ocrExtractOnly();
    // Switches the full-screen bilingual overlay off when it runs, else on.
    static void global();
    static void web();
    static void restoreWeb();
    static void contextualTranslation();
    static void contextualSummary();
    static void exportCurrentDocument();
    // Opens or closes the clipboard history at once: it needs no application in front.
    static void clipboard();

    // The message of a failed hand-back, in the interface language.
    static QString handBackFailedMessage();

private:
    static void closePopover();
};
