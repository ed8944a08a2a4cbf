#pragma once

#include "UI/DesignSystem/UiClock.h"
#include "UI/DesignSystem/VeltoTheme.h"

#include <QPointer>
#include <QSize>
#include <QStringList>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class AccountSessionStore;
class AppSettings;
class AppState;
class EngineDrafts;
class QAbstractButton;
class QDialog;
class QHBoxLayout;
class QLineEdit;
class QScrollArea;
class QVBoxLayout;
class VeltoButton;
class VeltoText;
namespace OnboardingParts {
class FilledShape;
class SymbolGlyph;
}

// The first-run guide: four steps (welcome, engine and account, permissions, everyday shortcuts)
// under a row of step pills and above the navigation buttons, 720 x 560, the content of the
// workbench's onboarding sheet. Every step can be reached at any time. Four buttons leave it
// completed (the engine drafts written first); any other close writes the drafts and leaves it
// to open again at the next launch. Each presentation is a new view, so it starts at the first
// step with the permissions tested afresh. Main thread only.
class OnboardingView : public QWidget {
    Q_OBJECT

public:
    static constexpr QSize viewSize{720, 560};
    static constexpr int stepCount = 4;
    static constexpr int stepAnimationMs = 160;
    static inline const QString fallbackVersion = QStringLiteral("1.0.0");

    // The offer to import the community edition's data, made when the guide first appears and
    // has never been completed. `hasCommunityData` is asked each time; `openSheet` opens the
    // import's window-modal sheet over `parent` and returns it (it closes itself). An empty
    // offer offers nothing.
    struct CommunityImport {
        std::function<bool()> hasCommunityData;
        std::function<QDialog*(QWidget* parent)> openSheet;
    };
    static void setCommunityImport(CommunityImport offer);
    static const CommunityImport& communityImport();
    // The community-edition import and its sheet, the offer in force until another is set.
    static CommunityImport defaultCommunityImport();

    // Opens an address in the user's browser (the cloud sign-in page).
    using Opener = std::function<void(const QUrl& url)>;

    // Without an opener, addresses go to the running delegate's browser opener.
    OnboardingView(AppSettings& settings, AppState& state, AccountSessionStore& account, QWidget* parent = nullptr,
                   std::shared_ptr<UiClock> clock = UiClock::system(), Opener opener = {});
    ~OnboardingView() override;

    // Registers the workbench's onboarding sheet and the permission guide.
    static void install();
    // The sheet's content over the shared stores.
    static QWidget* make(QWidget* parent);

    // The bundle's short version, or 1.0.0 when the build names none.
    static QString versionString();
    // Whether the application runs from a place where the system does not keep its permissions:
    // a translocated copy, or a bundle outside /Applications/. An executable that is no bundle
    // (always so on Linux) never is.
    static bool needsRelocationWarning(const QString& bundlePath);

    // What a step pill draws, for the pill at `index` while `step` is shown.
    struct PillLook {
        const VeltoTheme::DynamicColor* badgeFill;
        const VeltoTheme::DynamicColor* number; // null: white
        const VeltoTheme::DynamicColor* fill;
        const VeltoTheme::DynamicColor* stroke;
        double strokeOpacity;
        bool semibold;
    };
    static PillLook pillLook(int index, int step);

    int step() const { return m_step; }
    // Shows a step (out of range: nothing), easing the new content in.
    void setStep(int step);
    QStringList stepTitles() const { return m_stepTitles; }

    bool accessibilityGranted() const { return m_accessibilityGranted; }
    bool screenRecordingGranted() const { return m_screenRecordingGranted; }
    bool showOptionalPermissions() const { return m_showOptionalPermissions; }
    bool resettingPermissions() const { return m_resettingPermissions; }
    std::optional<QString> resetStatus() const { return m_resetStatus; }
    bool showingCommunityImport() const { return m_showingCommunityImport; }
    bool showAPIKey() const { return m_showAPIKey; }
    EngineDrafts* drafts() const { return m_drafts; }

    // Tests both permissions again, without asking the user.
    void testPermissions();

    // The leaving buttons.
    void skipGuide();
    void getStarted();
    void foldAway();
    void openFullEngineConfiguration();
    // The reset of stale permission records, off the main thread, then a new test.
    void resetOldPermissions();

Q_SIGNALS:
    // The shown step changed (its view is new).
    void stepChanged(int step);
    // The permission flags, the reset or its status changed.
    void permissionStateChanged();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* makeHeader();
    QWidget* makeFooter();
    void refreshPills();
    void refreshFooter();
    void showStepContent(bool animated);
    void appear();
    void offerCommunityImport();
    void leave(bool foldingAway);
    void closeSheet();

    // Steps.
    QWidget* makeWelcomeStep();
    QWidget* makeEngineStep();
    QWidget* makeShortcutsStep();
    QWidget* makePermissionsStep();
    QWidget* makeEngineModeContent();
    void rebuildEngineModeContent();
    void showDraftsInFields();
    void refreshPermissionViews();
    QWidget* permissionRow(const QString& symbol, const QString& title, const QString& detail, const QString& name);

    AppSettings& m_settings;
    AppState& m_state;
    AccountSessionStore& m_account;
    Opener m_opener;
    EngineDrafts* m_drafts;
    const QStringList m_stepTitles;

    int m_step = 0;
    bool m_appeared = false;
    bool m_showingCommunityImport = false;
    bool m_showOptionalPermissions = false;
    bool m_accessibilityGranted = false;
    bool m_screenRecordingGranted = false;
    bool m_resettingPermissions = false;
    std::optional<QString> m_resetStatus;
    bool m_showAPIKey = false;

    QList<QAbstractButton*> m_pills;
    QScrollArea* m_scroll = nullptr;
    QPointer<QWidget> m_stepView;
    VeltoButton* m_previous = nullptr;
    VeltoButton* m_next = nullptr;
    VeltoButton* m_foldAway = nullptr;
    VeltoButton* m_getStarted = nullptr;

    // Engine step (while shown).
    QPointer<QVBoxLayout> m_engineCardLayout;
    QPointer<QWidget> m_engineModeContent;
    QPointer<QLineEdit> m_baseURLField;
    QPointer<QLineEdit> m_modelField;
    QPointer<QLineEdit> m_keyField;
    QPointer<VeltoText> m_signInNote;

    // Permissions step (while shown).
    struct PermissionRowViews {
        QPointer<OnboardingParts::SymbolGlyph> icon;
        QPointer<VeltoText> status;
        QPointer<OnboardingParts::FilledShape> statusCapsule;
        QPointer<VeltoButton> button;
        QPointer<VeltoText> note;
    };
    PermissionRowViews m_accessibilityRow;
    PermissionRowViews m_screenRecordingRow;
    QPointer<QWidget> m_optionalContent;
    QPointer<OnboardingParts::SymbolGlyph> m_optionalChevron;
    QPointer<QWidget> m_resetCard;
    QPointer<VeltoButton> m_resetButton;
    QPointer<VeltoText> m_resetStatusText;
    QPointer<VeltoText> m_automationNote;
};
