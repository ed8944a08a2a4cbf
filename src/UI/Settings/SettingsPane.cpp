/*
 * Keeps two tab controls and one tab view in step with the run state. A click on either control
 * only writes the state; the state's signal then runs showTab, which sets both controls and, if
 * the tab is a different one, swaps the view on the canvas. Code elsewhere that writes the state
 * takes the same path. The constructor builds the first view itself, because the signal reports
 * only later writes.
 */
#include "UI/Settings/SettingsPane.h"

#include "App/Account/AccountSessionStore.h"
#include "App/AppSettings.h"
#include "Hotkey/HotkeyCenter.h"
#include "UI/DesignSystem/FirstFitLayout.h"
#include "UI/DesignSystem/VeltoSegmentedControl.h"
#include "UI/DesignSystem/VeltoSettings.h"
#include "UI/DesignSystem/VeltoTheme.h"
#include "UI/Settings/AccountTab.h"
#include "UI/Settings/BackendTab.h"
#include "UI/Settings/CaptureTab.h"
#include "UI/Settings/GeneralTab.h"
#include "UI/Settings/HotkeyTab.h"
#include "UI/Settings/PermissionsTab.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// The bar's surface: the card colour under the hero wash, edge to edge.
class TabBarSurface final : public QWidget {
public:
    explicit TabBarSurface(QWidget* content)
    {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(content);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // The whole rectangle, not just the exposed part, goes to the wash, so a partial repaint
        // resolves it over the same area.
        const QRectF area(rect());
        painter.fillRect(area, VeltoTheme::cardSurface().resolve(this));
        painter.fillRect(area, VeltoTheme::heroWash().resolve(area, this));
    }
};

// A full-strength hairline across the pane.
class Hairline final : public QWidget {
public:
    Hairline()
    {
        setFixedHeight(1);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), VeltoTheme::hairline().resolve(this)); }
};

// The pane's canvas behind the tab.
class Canvas final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), VeltoTheme::canvas().resolve(this)); }
};

// The control centred between insets.
QWidget* padded(QWidget* control, int horizontal)
{
    auto* box = new QWidget;
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(horizontal, SettingsPane::barVerticalInset, horizontal, SettingsPane::barVerticalInset);
    layout->addStretch(1);
    layout->addWidget(control);
    layout->addStretch(1);
    return box;
}

// Raw values in the order of allCases, which is the order of the segments. The controls carry
// these and makeTabControl turns them back into tabs.
QVariantList tabValues()
{
    QVariantList values;
    for (const AppState::SettingsTab& tab : AppState::SettingsTab::allCases())
        values.append(tab.rawValue());
    return values;
}

} // namespace

QWidget* SettingsPane::make(QWidget* parent)
{
    return new SettingsPane(AppSettings::shared(), AppState::shared(), parent);
}

// Both stores are held by reference and must outlive the pane.
SettingsPane::SettingsPane(AppSettings& settings, AppState& state, QWidget* parent)
    : QWidget(parent)
    , m_settings(settings)
    , m_state(state)
    , m_bar(new FirstFitLayout)
{
    setObjectName(QStringLiteral("settingsPane"));

    m_wideControl = makeTabControl();
    // Added first, so the wide bar is preferred and the strip is the fallback. Each arrangement
    // needs a control of its own, since a widget has only one parent.
    m_bar->addArrangement(padded(m_wideControl, wideInset));

    // Narrower than the bar: the same control in a strip that scrolls sideways, without bars.
    m_narrowControl = makeTabControl();
    m_strip = new QScrollArea;
    m_strip->setFrameShape(QFrame::NoFrame);
    m_strip->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The content grows with the viewport, so its stretches centre the control while there is
    // room; below its minimum width it keeps its size and scrolls.
    m_strip->setWidgetResizable(true);
    QWidget* stripContent = padded(m_narrowControl, narrowInset);
    stripContent->setAutoFillBackground(false);
    m_strip->setWidget(stripContent);
    m_strip->setAutoFillBackground(false);
    m_strip->viewport()->setAutoFillBackground(false);
    // With no vertical bar the strip must be as high as its content: a control 30 high with insets
    // of 12 above and below makes 54.
    m_strip->setFixedHeight(stripContent->sizeHint().height());
    // Any width will do: it is the arrangement for whatever the wide bar does not fit.
    m_strip->setMinimumWidth(0);
    m_strip->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    m_bar->addArrangement(m_strip);

    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_layout->addWidget(new TabBarSurface(m_bar));
    m_layout->addWidget(new Hairline);
    auto* canvas = new Canvas;
    auto* canvasLayout = new QVBoxLayout(canvas);
    canvasLayout->setContentsMargins(0, 0, 0, 0);
    // The only stretch in the column, so the tab takes all the height the bar and the hairline
    // leave.
    m_layout->addWidget(canvas, 1);

    connect(&m_state, &AppState::settingsTabChanged, this, &SettingsPane::showTab);
    m_shown = m_state.settingsTab();
    m_current = makeTab(m_shown);
    canvasLayout->addWidget(m_current);
}

// Makes one control that starts on the state's tab. It does not touch the other control or the
// view; both follow through showTab once the state has changed. A raw value that names no tab is
// labelled with itself and ignored when selected.
VeltoSegmentedControl* SettingsPane::makeTabControl()
{
    auto* control = new VeltoSegmentedControl(
        tabValues(), m_state.settingsTab().rawValue(),
        [](const QVariant& raw) {
            const auto tab = AppState::SettingsTab::fromRawValue(raw.toString());
            return tab ? tab->title() : raw.toString();
        },
        true, false);
    connect(control, &VeltoSegmentedControl::selectionChanged, this, [this](const QVariant& raw) {
        if (const auto tab = AppState::SettingsTab::fromRawValue(raw.toString()))
            m_state.setSettingsTab(*tab);
    });
    return control;
}

// When the bar has no current arrangement, this gives the wide control, as it does for anything
// but the strip.
VeltoSegmentedControl* SettingsPane::visibleTabControl() const
{
    return m_bar->current() == m_strip ? m_narrowControl : m_wideControl;
}

// Returns a new view without a parent on each call; the caller places it in a layout, which takes
// it over. Tabs share data only through the stores passed here.
QWidget* SettingsPane::makeTab(AppState::SettingsTab tab)
{
    switch (tab) {
    case AppState::SettingsTab::account: return new AccountTab(m_settings, m_state, AccountSessionStore::shared());
    case AppState::SettingsTab::general: return new GeneralTab(m_settings);
    case AppState::SettingsTab::backend: return new BackendTab(m_settings, AccountSessionStore::shared());
    case AppState::SettingsTab::capture: return new CaptureTab(m_settings);
    case AppState::SettingsTab::hotkeys: return new HotkeyTab(HotkeyCenter::shared(), m_settings);
    case AppState::SettingsTab::permissions: return new PermissionsTab(AccountSessionStore::shared());
    }
    // Reached only when no case matches; an empty page keeps the function from ending without a
    // result.
    return new VeltoSettingsPage;
}

// Both controls are set before the early return, so the one the user did not click, possibly
// hidden, agrees when a resize brings it up.
void SettingsPane::showTab()
{
    const AppState::SettingsTab tab = m_state.settingsTab();
    m_wideControl->setSelection(tab.rawValue());
    m_narrowControl->setSelection(tab.rawValue());
    // Every write of the run state signals; only another tab replaces the view.
    if (tab == m_shown && m_current)
        return;
    // Recorded before the view is built, so a further write of the same tab meanwhile returns
    // early instead of building a second view.
    m_shown = tab;
    QWidget* next = makeTab(tab);
    // Adding a view to the canvas layout made the canvas its parent, which is how it is found
    // here. Read it before m_current moves on to the next view.
    QWidget* canvas = m_current ? m_current->parentWidget() : nullptr;
    if (m_current) {
        // Later: the change may come from a control of the tab being left, inside its signal.
        m_current->hide();
        m_current->deleteLater();
    }
    if (canvas)
        canvas->layout()->addWidget(next);
    m_current = next;
}
#include "moc_SettingsPane.cpp"
