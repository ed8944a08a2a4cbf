/*
 * Shows the state of a page translation or summary and turns clicks into runs and settings
 * changes. The first half works on values alone: a snapshot of state, settings and monitor goes
 * in, and the banner status, switch hint and filtered pairs come out. The second half builds the
 * widgets and ties change signals to refresh functions, which read the state again instead of
 * trusting what a signal carries. Controls write to AppState or AppSettings, and the display
 * follows from the signals those send. The filter text is kept in the pane itself, and two sets of
 * second-row controls are held in step with it and with the settings.
 */
#include "UI/Workbench/TranslatePane.h"

#include "App/AppSettings.h"
#include "App/Capsule/TargetMonitor.h"
#include "App/RunSeams.h"
#include "Capture/CapturePreference.h"
#include "Capture/Web/BrowserScriptAccess.h"
#include "Translate/TargetLanguage.h"
#include "UI/DesignSystem/FirstFitLayout.h"
#include "UI/DesignSystem/SystemTextStyles.h"
#include "UI/DesignSystem/VeltoButton.h"
#include "UI/DesignSystem/VeltoSegmentedControl.h"
#include "UI/DesignSystem/VeltoSymbols.h"
#include "UI/Selection/SelectionCardParts.h"
#include "UI/Workbench/TranslatePaneParts.h"
#include "Util/AppRelauncher.h"
#include "Util/Localization.h"
#include "Util/Text/Graphemes.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QKeySequence>
#include <QShortcut>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace TranslatePaneParts;

namespace {

// The first line of a text that is not empty, or none.
std::optional<QString> firstNonEmptyLine(const std::optional<QString>& text)
{
    if (!text)
        return std::nullopt;
    // Returns on the first pass, since empty parts are already dropped: "\n\nBad key\nRetry" gives
    // "Bad key". A line of spaces counts as text here, and a text of line breaks alone falls
    // through to none.
    for (const QString& line : text->split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        return line;
    return std::nullopt;
}

// One digit is kept, so 1.26 becomes "1.3s"; with no duration the result is an empty string.
QString durationText(const std::optional<double>& seconds)
{
    // Always with a decimal point: the format is fixed, whatever the interface language.
    return seconds ? QString::asprintf("%.1fs", *seconds) : QString();
}

QString captureShortName(CapturePreference preference)
{
    return preference.shortName();
}

} // namespace

// ---- What the pane shows

TranslatePane::Inputs TranslatePane::Inputs::of(AppState& state, const AppSettings& settings,
                                                const TargetMonitor& monitor)
{
    // Copies what the banner needs in one go, so status() and switchedHint() can work without
    // touching the live objects.
    Inputs in;
    in.phase = state.phase();
    // Only the facts the banner uses are kept; of the blocks, just their count.
    if (const std::optional<CapturedPage>& page = state.page())
        in.page = PageFacts{page->appName, page->appBundleID, page->title, page->kind, int(page->blocks.size())};
    in.hasSummary = state.summary().has_value();
    in.lastDuration = state.lastDuration();
    in.providerUsed = state.providerUsed();
    in.errorMessage = state.errorMessage();
    in.providerID = settings.providerID();
    in.targetLanguageCode = settings.targetLanguageCode();
    in.rerunKeys = QKeySequence(QString::fromLatin1(runShortcut)).toString(QKeySequence::NativeText);
    in.monitorAppName = monitor.appName();
    // A missing ID becomes an empty string, which switchedHint() reads as unknown and answers by
    // comparing names instead.
    in.monitorAppID = monitor.appID().value_or(QString());
    in.monitorWindowTitle = monitor.windowTitle();
    // The front application is asked for only while capturing, the one phase whose banner shows
    // it, and only if the seam is set. In other phases frontAppName stays as it was initialised.
    if (in.phase.kind() == AppState::Phase::capturing && state.seams().frontApp)
        in.frontAppName = state.seams().frontApp->frontAppName();
    return in;
}

// The value openAI leaves the switch and shares the final return with values outside the
// enumeration. With no default branch, a compiler can warn when a new provider is not handled
// here.
QString TranslatePane::engineName(ProviderID provider)
{
    switch (provider) {
    case ProviderID::apple:
        return QStringLiteral("Apple");
    case ProviderID::deepL:
        return QStringLiteral("DeepL");
    case ProviderID::openAI:
        break;
    }
    return QStringLiteral("LLM");
}

// A code the catalog does not know is shown as English, so callers get a name and not a raw code.
QString TranslatePane::targetDisplayName(const QString& code)
{
    if (const std::optional<TargetLanguage> language = TargetLanguage::find(code))
        return language->displayName();
    return TargetLanguage{QStringLiteral("en"), QStringLiteral("English"), QStringLiteral("English")}.displayName();
}

// Looks for a change of application first and for a change of window title only when the
// application is the same. None means the captured page still seems to be the one in front, or
// that there is no page to compare with.
std::optional<QString> TranslatePane::switchedHint(const Inputs& in)
{
    if (!in.page)
        return std::nullopt;
    // IDs decide only when both sides have one; if either is empty, the names are compared. An
    // empty monitor name then counts as not switched, because nothing is known about the front
    // application.
    const bool knownByID = !in.monitorAppID.isEmpty() && !in.page->appID.isEmpty();
    const bool switched = knownByID ? in.monitorAppID != in.page->appID
                                    : !in.monitorAppName.isEmpty() && in.monitorAppName != in.page->appName;
    if (switched)
        return Lf("⚠️ Switched to %1$@ (last crawl was %2$@) - press %3$@ to crawl again", in.monitorAppName,
                  in.page->appName, in.rerunKeys);
    const QString& window = in.monitorWindowTitle;
    const QString& captured = in.page->title;
    // One title containing the other counts as the same page, so "Inbox" against "Inbox (3)" gives
    // no hint, while "Inbox" against "Drafts" does. An empty title on either side gives no hint
    // either.
    if (!window.isEmpty() && !captured.isEmpty() && window != captured && !window.contains(captured)
        && !captured.contains(window)) {
        // The ellipsis takes the last place within the limit: if the limit were 10, a title of 11
        // would be cut to 9 and the ellipsis added, and a title of exactly 10 would stay whole.
        const QString shown = Graphemes::exceeds(window, hintTitleLength)
                                  ? Graphemes::prefix(window, hintTitleLength - 1) + QChar(0x2026)
                                  : window;
        return Lf("⚠️ The current page is \"%1$@\" - press %2$@ to re-fetch", shown, in.rerunKeys);
    }
    return std::nullopt;
}

// Maps the phase to a symbol, a tint, a title and an optional second line. It reads only the
// snapshot, so the same inputs give the same status in a given interface language.
TranslatePane::Status TranslatePane::status(const Inputs& in)
{
    const int blocks = in.page ? in.page->blockCount : 0;
    // Dereferences the page, so it may be called only once the page is known to exist; the ready
    // case returns early without one. A switch hint takes precedence over the title, and an empty
    // title gives way to the application name.
    const auto pageHint = [&in]() -> std::optional<QString> {
        if (std::optional<QString> hint = switchedHint(in))
            return hint;
        return in.page->title.isEmpty() ? in.page->appName : in.page->title;
    };
    switch (in.phase.kind()) {
    case AppState::Phase::idle: {
        QString current;
        // The window title is shown together with the application name, the name alone is next,
        // and with neither the text says that no application is in front.
        if (!in.monitorWindowTitle.isEmpty())
            current = Lf("Current alignment: %1$@ · %2$@", in.monitorAppName, in.monitorWindowTitle);
        else if (!in.monitorAppName.isEmpty())
            current = Lf("Current alignment: %1$@", in.monitorAppName);
        else
            current = L("There is currently no foreground application");
        return {QStringLiteral("hand.tap"), Tint::secondary, L("Not translated yet"),
                Lf("%1$@ - Click \"Translate current page\" or press %2$@ to start", current, in.rerunKeys)};
    }
    case AppState::Phase::capturing:
        return {QStringLiteral("arrow.down.doc"), Tint::accent, L("Fetching…"), in.frontAppName};
    case AppState::Phase::translating:
        // The singular text is for exactly 1 segment; 0, which also stands for no page, takes the
        // plural. The engine named below is the one chosen in the settings, as the run has not
        // finished.
        return {QStringLiteral("character.bubble"), Tint::accent,
                blocks == 1 ? Lf("Translating %1$@ segment → %2$@", blocks, targetDisplayName(in.targetLanguageCode))
                            : Lf("Translating %1$@ segments → %2$@", blocks, targetDisplayName(in.targetLanguageCode)),
                Lf("Backend %1$@", engineName(in.providerID))};
    case AppState::Phase::ready:
        // Must come before the texts below, which read the page's kind and call pageHint().
        if (!in.page)
            return {QStringLiteral("checkmark.circle"), Tint::green, L("Completed"), std::nullopt};
        // A summary takes precedence over the translated text, just as refreshContent() shows the
        // summary view before the list.
        if (in.hasSummary)
            return {QStringLiteral("text.alignleft"), Tint::accent,
                    blocks == 1 ? Lf("Summarized %1$@ segment source · %2$@", blocks, durationText(in.lastDuration))
                                : Lf("Summarized %1$@ segment sources · %2$@", blocks, durationText(in.lastDuration)),
                    pageHint()};
        // Names the engine recorded for the finished run, not the one in the settings, which may
        // have been changed since.
        return {QStringLiteral("checkmark.circle.fill"), Tint::green,
                blocks == 1 ? Lf("Translated %1$@ segment · %2$@ · %3$@ %4$@", blocks, in.page->kind.displayName(),
                                 engineName(in.providerUsed), durationText(in.lastDuration))
                            : Lf("Translated %1$@ segments · %2$@ · %3$@ %4$@", blocks, in.page->kind.displayName(),
                                 engineName(in.providerUsed), durationText(in.lastDuration)),
                pageHint()};
    case AppState::Phase::failed:
        // Only the first line that has text goes into the banner, so a long message does not
        // stretch it.
        return {QStringLiteral("exclamationmark.triangle.fill"), Tint::orange, L("Failed last time"),
                firstNonEmptyLine(in.errorMessage)};
    }
    // Reached only by a phase outside the cases above; it gives a value-initialised status.
    return {};
}

// Each pair keeps the index of its block in the page, not its place in the filtered result. With
// blocks "Cat" and "Dog", the one translation "Chat" and the filter "dog", the result is a single
// pair with index 1 and an empty translation.
QList<TranslatePane::Pair> TranslatePane::filteredPairs(const std::optional<CapturedPage>& page,
                                                        const QStringList& translations, const QString& filter)
{
    QList<Pair> out;
    if (!page)
        return out;
    // Only spaces and tabs are trimmed: a needle may end in a line break the user pasted.
    qsizetype start = 0;
    // The two ends move inward until they meet a character that is not blank, so " \tcat " becomes
    // "cat" while "cat \n" stays whole, its last character being a line break. A filter of blanks
    // alone ends with start equal to end, which gives an empty needle.
    qsizetype end = filter.size();
    const auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    while (start < end && blank(filter[start]))
        ++start;
    while (end > start && blank(filter[end - 1]))
        --end;
    const QString needle = filter.mid(start, end - start);
    out.reserve(page->blocks.size());
    for (qsizetype i = 0; i < page->blocks.size(); ++i) {
        // There may be fewer translations than blocks; the blocks without one get an empty
        // translation instead of an index past the end.
        Pair pair{int(i), page->blocks[i].text, i < translations.size() ? translations[i] : QString()};
        // An empty needle keeps the pair, and otherwise a match on either side is enough, ignoring
        // case. The pair is moved only after the tests, which still need its texts.
        if (needle.isEmpty() || pair.source.contains(needle, Qt::CaseInsensitive)
            || pair.translation.contains(needle, Qt::CaseInsensitive))
            out.append(std::move(pair));
    }
    return out;
}

// One long side is enough to stack the pair. Source and translation have separate limits.
bool TranslatePane::isStacked(const Pair& pair)
{
    return Graphemes::exceeds(pair.source, stackedSourceLength)
           || Graphemes::exceeds(pair.translation, stackedTranslationLength);
}

// Decided by the wording of the message, with case respected, so changing the texts that mention
// JavaScript also changes this answer.
bool TranslatePane::opensPermissionsTab(const QString& message)
{
    return message.contains(QStringLiteral("JavaScript"), Qt::CaseSensitive);
}

bool TranslatePane::offersOwnBrowserWindow(const QString& message)
{
    // Every text that sends the user there names the action by its title, in the same language.
    return message.contains(BrowserScriptAccess::openInOwnWindowTitle());
}

// Also decided by wording: the English phrases match in any case, the Chinese ones as written, and
// a single match is enough. Error texts and these phrases have to be changed together.
bool TranslatePane::offersRelaunch(const QString& message)
{
    return message.contains(QStringLiteral("accessibility"), Qt::CaseInsensitive)
           || message.contains(QStringLiteral("screen recording"), Qt::CaseInsensitive)
           || message.contains(QStringLiteral("辅助功能")) || message.contains(QStringLiteral("屏幕录制"));
}

VeltoTheme::DynamicColor TranslatePane::tintColor(Tint tint)
{
    switch (tint) {
    case Tint::secondary:
        return VeltoTheme::textSecondary();
    case Tint::accent:
        return VeltoTheme::accent();
    case Tint::green:
        return VeltoTheme::success();
    case Tint::orange:
        return CardParts::orange();
    }
    return VeltoTheme::textSecondary();
}

// ---- The pane

TranslatePane::TranslatePane(AppState& state, AppSettings& settings, TargetMonitor& monitor, QWidget* parent,
                             std::shared_ptr<UiClock> clock)
    : QWidget(parent)
    , m_state(state)
    , m_settings(settings)
    , m_monitor(monitor)
    , m_clock(std::move(clock))
    , m_relaunch([] { AppRelauncher::relaunch(); })
{
    // The steps below run in a fixed order: build the widgets, connect the signals, then refresh
    // once. The refresh functions use the widgets without testing for null.
    setObjectName(QStringLiteral("translatePane"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_banner = new StatusBanner;
    auto* bannerBox = new QWidget;
    auto* bannerMargin = new QVBoxLayout(bannerBox);
    bannerMargin->setContentsMargins(12, 12, 12, 12);
    bannerMargin->addWidget(m_banner);
    column->addWidget(bannerBox);
    column->addWidget(new CardParts::Divider);
    // The pair list is created only further down, so building the bar must not change a filter's
    // text: that would lead through setFilter() to refreshPairs(), which needs the list.
    column->addWidget(buildActionBar());
    column->addWidget(new CardParts::Divider);

    m_content = new QStackedWidget;
    m_content->setObjectName(QStringLiteral("translateContent"));
    // The second text is left empty here because refreshContent() fills it in with the shortcut
    // names.
    m_idle = new EmptyState(QStringLiteral("character.book.closed"), L("No content translated yet"), QString());
    m_noMatches = new EmptyState(QStringLiteral("text.magnifyingglass"), L("No matches"),
                                 L("Change the filter words, or re-crawl the page."));
    m_busy = new BusyState(m_state, m_clock);
    m_list = new PairList;
    m_summary = new SummaryView(m_state, m_settings);
    // The member is read when the action is used, not copied now, so a function set later takes
    // effect and an empty one does nothing.
    m_error = new ErrorState(m_state, [this] {
        if (m_relaunch)
            m_relaunch();
    });
    // Adding the pages hands them to the stack, which becomes their parent. refreshContent() later
    // picks among them by pointer, so their order has no meaning.
    for (QWidget* page : std::initializer_list<QWidget*>{m_idle, m_noMatches, m_busy, m_list, m_summary, m_error})
        m_content->addWidget(page);
    column->addWidget(m_content, 1);

    m_notesDivider = new CardParts::Divider;
    column->addWidget(m_notesDivider);
    m_notes = new QWidget;
    m_notes->setObjectName(QStringLiteral("notesFooter"));
    m_notesColumn = new QVBoxLayout(m_notes);
    m_notesColumn->setContentsMargins(14, 7, 14, 7);
    m_notesColumn->setSpacing(3);
    column->addWidget(m_notes);

    // Every piece follows what it shows, whoever changed it (hotkeys, capsule, popover).
    for (auto signal : {&AppState::phaseChanged, &AppState::pageChanged, &AppState::summaryChanged,
                        &AppState::lastDurationChanged, &AppState::providerUsedChanged, &AppState::errorMessageChanged})
        connect(&m_state, signal, this, &TranslatePane::refreshBanner);
    connect(&m_settings, &AppSettings::providerIDChanged, this, &TranslatePane::refreshBanner);
    connect(&m_settings, &AppSettings::targetLanguageCodeChanged, this, &TranslatePane::refreshBanner);
    // The panel hotkey appears in the run button's tooltip, which refreshBanner() sets along with
    // the status.
    connect(&m_settings, &AppSettings::hotkeyPanelChanged, this, &TranslatePane::refreshBanner);
    connect(&m_monitor, &TargetMonitor::appNameChanged, this, &TranslatePane::refreshBanner);
    connect(&m_monitor, &TargetMonitor::windowTitleChanged, this, &TranslatePane::refreshBanner);

    connect(&m_state, &AppState::readingModeChanged, this, &TranslatePane::refreshReadingMode);
    connect(&m_state, &AppState::viewModeChanged, this, &TranslatePane::refreshViewMode);
    // The menu has a restore entry only while something is injected, so it is built again when
    // that changes.
    connect(&m_state, &AppState::injectedOnURLChanged, this, &TranslatePane::rebuildMoreMenu);
    connect(&m_settings, &AppSettings::capturePreferenceChanged, this, &TranslatePane::refreshPickers);
    connect(&m_settings, &AppSettings::targetLanguageCodeChanged, this, &TranslatePane::refreshPickers);
    connect(&m_state, &AppState::notesChanged, this, &TranslatePane::refreshNotes);

    for (auto signal : {&AppState::phaseChanged, &AppState::summaryChanged, &AppState::errorMessageChanged})
        connect(&m_state, signal, this, &TranslatePane::refreshContent);
    // These need no connection of their own to refreshContent(), since refreshPairs() ends by
    // calling it.
    for (auto signal : {&AppState::pageChanged, &AppState::translationsChanged})
        connect(&m_state, signal, this, &TranslatePane::refreshPairs);
    connect(&m_state, &AppState::summaryConversationChanged, m_summary, &SummaryView::refresh);
    for (auto signal : {&AppState::progressFractionChanged, &AppState::progressLabelChanged,
                        &AppState::runStartedAtChanged})
        connect(&m_state, signal, m_busy, &BusyState::refresh);
    // The busy texts name the front application, the engine and the target language.
    connect(&m_settings, &AppSettings::providerIDChanged, this, &TranslatePane::refreshContent);
    connect(&m_settings, &AppSettings::targetLanguageCodeChanged, this, &TranslatePane::refreshContent);

    // Signals tell only of later changes, so whatever the state already holds is read in once
    // here.
    refreshBanner();
    refreshReadingMode();
    refreshViewMode();
    refreshPickers();
    refreshNotes();
    refreshPairs();
    refreshContent();
}

TranslatePane::~TranslatePane() = default;

// Creates the bar without a parent; the caller's layout adopts it, and the layouts in here adopt
// the controls. It also sets the button, menu and control members that the refresh functions use.
QWidget* TranslatePane::buildActionBar()
{
    auto* bar = new QWidget;
    bar->setObjectName(QStringLiteral("actionBar"));
    auto* rows = new QVBoxLayout(bar);
    rows->setContentsMargins(12, 8, 12, 8);
    rows->setSpacing(8);

    auto* first = new QHBoxLayout;
    first->setSpacing(8);
    m_readingMode = new VeltoSegmentedControl(
        {QVariant::fromValue(int(AppState::ReadingMode::translate)), QVariant::fromValue(int(AppState::ReadingMode::summarize))},
        int(m_state.readingMode()),
        [](const QVariant& value) { return AppState::ReadingMode(AppState::ReadingMode::Value(value.toInt())).title(); },
        true, false);
    m_readingMode->setObjectName(QStringLiteral("readingMode"));
    m_readingMode->setToolTip(L("Translation = in-situ translation within the web page; summary = extract the key "
                                "points and display them in this window"));
    // Only the state is written here. The run button's text and symbol follow through
    // readingModeChanged and refreshReadingMode().
    connect(m_readingMode, &VeltoSegmentedControl::selectionChanged, this, [this](const QVariant& value) {
        m_state.setReadingMode(AppState::ReadingMode::Value(value.toInt()));
    });
    first->addWidget(m_readingMode, 0, Qt::AlignVCenter);

    m_runButton = new VeltoButton(VeltoPrimaryButtonStyle{true});
    m_runButton->setObjectName(QStringLiteral("runButton"));
    m_runButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(m_runButton, &QAbstractButton::clicked, this, [this] { m_state.run(RunMode::smart, false); });
    first->addWidget(m_runButton, 0, Qt::AlignVCenter);
    // Goes through the button's click(), so the shortcut does the same as the mouse and has no
    // effect while the button is disabled. The window context lets it work wherever the focus is
    // in the window.
    m_shortcut = new QShortcut(QKeySequence(QString::fromLatin1(runShortcut)), this);
    m_shortcut->setContext(Qt::WindowShortcut);
    connect(m_shortcut, &QShortcut::activated, m_runButton, &QAbstractButton::click);

    m_moreButton = new VeltoButton(HoverButtonStyle{}, L("More"));
    m_moreButton->setObjectName(QStringLiteral("moreButton"));
    m_moreButton->setSymbol(QStringLiteral("ellipsis.circle"));
    m_moreButton->setLabelInsets(QMarginsF(6, 3, 6, 3));
    // Both names must be known to factoryHotkey(), as the results are dereferenced directly.
    m_moreButton->setToolTip(Lf("Special scenes: in-place comparison (%1$@)/OCR (%2$@)/reduction",
                                AppSettings::factoryHotkey(QStringLiteral("qx.hotkeyInject"))->nativeText(),
                                AppSettings::factoryHotkey(QStringLiteral("qx.hotkeyOCR"))->nativeText()));
    m_moreMenu = new QMenu(this);
    m_moreMenu->setObjectName(QStringLiteral("moreMenu"));
    connect(m_moreButton, &QAbstractButton::clicked, this, [this] {
        // Opens at the button's lower left corner. popup() returns at once, unlike exec(), so the
        // click handler does not wait for a choice.
        m_moreMenu->popup(m_moreButton->mapToGlobal(QPoint(0, m_moreButton->height())));
    });
    // Needs m_moreMenu, so it has to follow the menu's creation.
    rebuildMoreMenu();
    first->addWidget(m_moreButton, 0, Qt::AlignVCenter);
    first->addStretch(1);

    m_copyButton = new VeltoButton(HoverButtonStyle{});
    m_copyButton->setObjectName(QStringLiteral("copyMenuButton"));
    m_copyButton->setSymbol(QStringLiteral("doc.on.doc"));
    m_copyButton->setFixedWidth(36);
    m_copyButton->setToolTip(L("Copy"));
    m_copyMenu = new QMenu(this);
    m_copyMenu->setObjectName(QStringLiteral("copyMenu"));
    // These entries do not depend on the state, so this menu is filled once, unlike the one behind
    // the More button.
    m_copyMenu->addAction(L("Copy translation"), this, [this] { m_state.copyTranslation(); });
    m_copyMenu->addAction(L("Copy original text"), this, [this] { m_state.copySource(); });
    m_copyMenu->addAction(L("Copy control"), this, [this] { m_state.copyBilingual(); });
    connect(m_copyButton, &QAbstractButton::clicked, this, [this] {
        m_copyMenu->popup(m_copyButton->mapToGlobal(QPoint(0, m_copyButton->height())));
    });
    first->addWidget(m_copyButton, 0, Qt::AlignVCenter);
    rows->addLayout(first);

    // The second row: one line when it fits, else the view mode and the filter above the pickers.
    m_wide = buildControls();
    // A widget can have only one parent, so each arrangement needs its own four controls. The
    // refresh functions write to both sets, so the hidden one is up to date when a change of width
    // brings it out.
    m_narrow = buildControls();
    auto* wide = new QWidget;
    wide->setObjectName(QStringLiteral("wideRow"));
    auto* wideLine = new QHBoxLayout(wide);
    wideLine->setContentsMargins(0, 0, 0, 0);
    wideLine->setSpacing(8);
    for (QWidget* control :
         std::initializer_list<QWidget*>{m_wide.viewMode, m_wide.capture, m_wide.target, m_wide.filter})
        wideLine->addWidget(control, 0, Qt::AlignVCenter);
    wideLine->addStretch(1);

    auto* narrow = new QWidget;
    narrow->setObjectName(QStringLiteral("narrowRows"));
    auto* narrowColumn = new QVBoxLayout(narrow);
    narrowColumn->setContentsMargins(0, 0, 0, 0);
    narrowColumn->setSpacing(8);
    auto* top = new QHBoxLayout;
    top->setSpacing(8);
    top->addWidget(m_narrow.viewMode, 0, Qt::AlignVCenter);
    top->addWidget(m_narrow.filter, 0, Qt::AlignVCenter);
    top->addStretch(1);
    auto* bottom = new QHBoxLayout;
    bottom->setSpacing(8);
    bottom->addWidget(m_narrow.capture, 0, Qt::AlignVCenter);
    bottom->addWidget(m_narrow.target, 0, Qt::AlignVCenter);
    bottom->addStretch(1);
    narrowColumn->addLayout(top);
    narrowColumn->addLayout(bottom);

    m_secondRow = new FirstFitLayout;
    m_secondRow->setObjectName(QStringLiteral("secondRow"));
    // The order matters: shownControls() takes the arrangement at index 1 to be the narrow one.
    m_secondRow->addArrangement(wide);
    m_secondRow->addArrangement(narrow);
    rows->addWidget(m_secondRow);
    return bar;
}

// Called once for each arrangement, so the two sets share object names; code that looks a control
// up by name will find two. The controls start without a parent and are adopted by the row they
// are placed in.
TranslatePane::Controls TranslatePane::buildControls()
{
    Controls c;
    QVariantList modes;
    for (auto mode : {AppState::ViewMode::bilingual, AppState::ViewMode::translationOnly, AppState::ViewMode::sourceOnly})
        modes.append(int(mode));
    c.viewMode = new VeltoSegmentedControl(
        modes, int(m_state.viewMode()),
        [](const QVariant& value) { return AppState::ViewMode(AppState::ViewMode::Value(value.toInt())).title(); },
        true, false);
    c.viewMode->setObjectName(QStringLiteral("viewMode"));
    connect(c.viewMode, &VeltoSegmentedControl::selectionChanged, this,
            [this](const QVariant& value) { m_state.setViewMode(AppState::ViewMode::Value(value.toInt())); });

    c.capture = new QComboBox;
    c.capture->setObjectName(QStringLiteral("capturePicker"));
    c.capture->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    c.capture->setToolTip(L("Recognition (crawling) mode: Automatic / Browser script / Accessibility / OCR"));
    // The preference is stored as an int in the item's data, and refreshPickers() has to search
    // with the same type to find it.
    for (auto preference : {CapturePreference::auto_, CapturePreference::browserScript, CapturePreference::accessibility,
                            CapturePreference::ocr})
        c.capture->addItem(captureShortName(preference), int(preference));
    // The box is captured by pointer because c is a local that is returned by value and is gone
    // when the handler runs.
    connect(c.capture, &QComboBox::activated, this, [this, box = c.capture](int index) {
        if (m_syncing)
            return;
        m_settings.setCapturePreference(CapturePreference::Value(box->itemData(index).toInt()));
    });

    c.target = new QComboBox;
    c.target->setObjectName(QStringLiteral("targetPicker"));
    c.target->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    c.target->setToolTip(L("Target language"));
    // The data holds the language code, which is what the settings store and what refreshPickers()
    // searches for; the shown name is only for reading.
    for (const TargetLanguage& language : TargetLanguage::catalog())
        c.target->addItem(language.displayName(), language.code);
    connect(c.target, &QComboBox::activated, this, [this, box = c.target](int index) {
        if (m_syncing)
            return;
        chooseTargetLanguage(box->itemData(index).toString());
    });

    c.filter = new QLineEdit;
    c.filter->setObjectName(QStringLiteral("filterField"));
    c.filter->setPlaceholderText(L("Filter"));
    c.filter->setClearButtonEnabled(false);
    c.filter->setMinimumWidth(filterMinimumWidth);
    c.filter->setMaximumWidth(filterMaximumWidth);
    c.filter->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Connected last, once the field is set up. Both fields lead to setFilter(), which copies the
    // text to the other one.
    connect(c.filter, &QLineEdit::textChanged, this, &TranslatePane::setFilter);
    return c;
}

const TranslatePane::Controls& TranslatePane::shownControls() const
{
    // The first test matters because value(1) gives null when there is no second arrangement:
    // without it, a null current arrangement would compare equal and select the narrow set. With
    // nothing current, the wide set is the answer.
    return m_secondRow->current() && m_secondRow->current() == m_secondRow->arrangements().value(1) ? m_narrow : m_wide;
}

// Answers for the arrangement in use, so the pointer may differ after a change of width and should
// be fetched anew each time. The three functions below work the same way.
VeltoSegmentedControl* TranslatePane::viewModeControl() const
{
    return shownControls().viewMode;
}

QComboBox* TranslatePane::capturePreferencePicker() const
{
    return shownControls().capture;
}

QComboBox* TranslatePane::targetLanguagePicker() const
{
    return shownControls().target;
}

QLineEdit* TranslatePane::filterField() const
{
    return shownControls().filter;
}

void TranslatePane::chooseTargetLanguage(const QString& code)
{
    // Choosing the language already set must not start another run.
    if (code == m_settings.targetLanguageCode())
        return;
    // Stored before the run starts, so the new code is in the settings by then. Its change signal
    // also brings both pickers into line. Without a captured page there is nothing to translate
    // again, and only the setting changes.
    m_settings.setTargetLanguageCode(code);
    if (m_state.page())
        m_state.run(RunMode::retranslate, false);
}

void TranslatePane::setFilter(const QString& text)
{
    // Ends the echo from the fields. Typing "ca" in one field sets the other, whose textChanged
    // calls back here with "ca"; m_filter already holds it, so the inner call returns and the
    // pairs are refreshed once. This is why m_filter is assigned before the loop.
    if (text == m_filter)
        return;
    m_filter = text;
    for (const Controls* c : {&m_wide, &m_narrow}) {
        // Leaves the field being typed in alone, since setText() would move its cursor to the end.
        if (c->filter->text() != text)
            c->filter->setText(text);
    }
    refreshPairs();
}

void TranslatePane::rebuildMoreMenu()
{
    // Clearing also deletes the actions the menu owns, and their connections go with them, so
    // rebuilding does not pile up handlers.
    m_moreMenu->clear();
    struct Item {
        const char* label;
        const char* symbol;
        RunMode mode;
    };
    // The table is made once and holds untranslated keys; L() looks each one up when its action is
    // created.
    static const Item items[] = {
        {LN("Export the entire translation, save it as a separate file and open it"), "doc.badge.arrow.up",
         RunMode::officeCopy},
        {LN("Translate in the app window without injecting the web page"), "macwindow", RunMode::panel},
        {LN("In-situ comparison of web pages: Insert the translation into the web page and read while reading "
            "(browser only)"),
         "rectangle.split.2x1", RunMode::inject},
        {LN("OCR Translation Window Screenshot Recognition, used for scenes where text cannot be captured"),
         "text.viewfinder", RunMode::panelOCR},
        {LN("Summarize the current page, extract the key points, and display them in this window (requires LLM "
            "backend)"),
         "text.alignleft", RunMode::summarize},
    };
    const QColor ink = palette().color(QPalette::WindowText);
    // The colour is taken by reference, which holds because this helper is used only within this
    // call. The handler inside outlives the call, so it copies the mode.
    const auto add = [this, &ink](const char* label, const char* symbol, RunMode mode) {
        QAction* action = m_moreMenu->addAction(VeltoSymbols::icon(QString::fromLatin1(symbol), ink), L(label));
        action->setData(int(mode));
        connect(action, &QAction::triggered, this, [this, mode] { m_state.run(mode, false); });
    };
    for (const Item& item : items)
        add(item.label, item.symbol, item.mode);
    if (m_state.injectedOnURL()) {
        m_moreMenu->addSeparator();
        add(LN("Restore the original text of the web page"), "arrow.uturn.backward", RunMode::restore);
    }
}

TranslatePane::Status TranslatePane::currentStatus() const
{
    return status(Inputs::of(m_state, m_settings, m_monitor));
}

std::optional<QString> TranslatePane::currentSwitchedHint() const
{
    return switchedHint(Inputs::of(m_state, m_settings, m_monitor));
}

void TranslatePane::refreshBanner()
{
    m_banner->setStatus(currentStatus());
    m_runButton->setToolTip(Lf("Web page → translate directly within the web page; non-web page → display in this "
                               "window (%1$@)",
                               m_settings.hotkeyPanel().nativeText()));
}

void TranslatePane::refreshReadingMode()
{
    const bool summarize = m_state.readingMode() == AppState::ReadingMode::summarize;
    m_readingMode->setSelection(int(m_state.readingMode()));
    m_runButton->setText(summarize ? L("Summarize current page") : L("Translate this page"));
    m_runButton->setSymbol(summarize ? QStringLiteral("text.alignleft") : QStringLiteral("text.bubble"));
}

// The pairs are set again as well, because the view mode is handed to the list along with them.
void TranslatePane::refreshViewMode()
{
    for (const Controls* c : {&m_wide, &m_narrow})
        c->viewMode->setSelection(int(m_state.viewMode()));
    refreshPairs();
}

void TranslatePane::refreshPickers()
{
    // While this is set, the pickers' handlers return early, so bringing them into line with the
    // settings cannot write back or start a run. A value not among the items gives index -1, which
    // leaves the picker without a selection.
    m_syncing = true;
    for (const Controls* c : {&m_wide, &m_narrow}) {
        c->capture->setCurrentIndex(c->capture->findData(int(m_settings.capturePreference())));
        c->target->setCurrentIndex(c->target->findData(m_settings.targetLanguageCode()));
    }
    m_syncing = false;
}

void TranslatePane::refreshNotes()
{
    // takeAt() only detaches the item, so the widget and the layout item must each be deleted. It
    // returns null once the layout is empty, which ends the loop.
    while (QLayoutItem* item = m_notesColumn->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const QStringList notes = m_state.notes();
    for (const QString& note : notes) {
        auto* line = new CardParts::Text(note, SystemTextStyles::caption(), VeltoTheme::textSecondary());
        line->setObjectName(QStringLiteral("note"));
        m_notesColumn->addWidget(line);
    }
    // Without notes the divider goes too, so no line or empty margin is left under the content.
    m_notesDivider->setVisible(!notes.isEmpty());
    m_notes->setVisible(!notes.isEmpty());
}

// Fills the page that belongs to the phase with current texts before bringing it to the front. It
// is cheap to repeat, and several signals and refreshPairs() lead here.
void TranslatePane::refreshContent()
{
    const AppState::Phase phase = m_state.phase();
    switch (phase.kind()) {
    case AppState::Phase::idle:
        m_idle->setTexts(L("No content translated yet"),
                         Lf("Click Translate current page above or press %1$@.\nFor in-page bilingual view press "
                            "%2$@; if text cannot be captured, press %3$@.",
                            QString::fromLatin1(runShortcut),
                            AppSettings::factoryHotkey(QStringLiteral("qx.hotkeyInject"))->nativeText(),
                            AppSettings::factoryHotkey(QStringLiteral("qx.hotkeyOCR"))->nativeText()));
        m_content->setCurrentWidget(m_idle);
        break;
    case AppState::Phase::capturing: {
        // The seam may be unset and the name may be unknown; both cases end in the general word
        // "Page" below.
        const std::optional<QString> front
            = m_state.seams().frontApp ? m_state.seams().frontApp->frontAppName() : std::nullopt;
        m_busy->setText(Lf("Capturing %@…", front.value_or(L("Page"))));
        m_busy->refresh();
        m_content->setCurrentWidget(m_busy);
        break;
    }
    case AppState::Phase::translating:
        // The arguments are numbered, so a translation may put them in another order: here %1 is
        // the engine although the count comes first in the sentence. Without a page the count is
        // 0.
        m_busy->setText(Lf("Translating %2$@ segments to %3$@ using %1$@…", engineName(m_settings.providerID()),
                           m_state.page() ? int(m_state.page()->blocks.size()) : 0,
                           targetDisplayName(m_settings.targetLanguageCode())));
        m_busy->refresh();
        m_content->setCurrentWidget(m_busy);
        break;
    case AppState::Phase::ready:
        if (m_state.summary()) {
            m_summary->refresh();
            m_content->setCurrentWidget(m_summary);
        } else {
            // Asks the list what it holds, so setPairs() must have run for the current filter. No
            // pairs can mean that the filter matched nothing or that the page has no blocks. The
            // cast gives both branches a common type, which two unrelated widget pointers lack.
            m_content->setCurrentWidget(m_list->pairs().isEmpty() ? static_cast<QWidget*>(m_noMatches) : m_list);
        }
        break;
    case AppState::Phase::failed:
        m_error->refresh();
        m_content->setCurrentWidget(m_error);
        break;
    }
}

void TranslatePane::refreshPairs()
{
    // The list is filled before refreshContent() looks at it to choose between the list and the
    // "No matches" page. The filter searches both source and translation whatever the view mode,
    // so a match may lie in the side that is not shown.
    m_list->setPairs(filteredPairs(m_state.page(), m_state.translations(), m_filter), m_state.viewMode());
    refreshContent();
}
#include "moc_TranslatePane.cpp"
