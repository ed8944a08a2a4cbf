// The welcome, engine and shortcut steps of the first-run guide.
#include "UI/Settings/OnboardingView.h"

#include "App/Account/AccountSessionStore.h"
#include "App/AppSettings.h"
#include "App/AppState.h"
#include "App/Capsule/CapsuleStyle.h"
#include "App/EngineMode.h"
#include "Translate/TargetLanguage.h"
#include "UI/DesignSystem/VeltoButton.h"
#include "UI/DesignSystem/VeltoCard.h"
#include "UI/DesignSystem/VeltoMark.h"
#include "UI/DesignSystem/VeltoSegmentedControl.h"
#include "UI/DesignSystem/VeltoText.h"
#include "UI/Settings/EngineDrafts.h"
#include "UI/Settings/OnboardingParts.h"
#include "UI/Settings/SettingsControls.h"
#include "Util/Localization.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

#include <iterator>

using Role = VeltoTypography::Role;
using SettingsControls::text;

namespace {

// Lists the raw values of an enum-like class in their declared order, which becomes the order of
// the segments. The type needs a static rawValues array of Latin-1 strings whose size is known at
// compile time.
template <typename Enum>
QVariantList rawValues()
{
    QVariantList values;
    for (std::size_t i = 0; i < std::size(Enum::rawValues); ++i)
        values.append(QString::fromLatin1(Enum::rawValues[i]));
    return values;
}

// Translates a segment's raw value into the label shown for it. A value the type does not know is
// shown as it is, so the segment does not end up blank.
template <typename Enum>
QString displayName(const QVariant& raw)
{
    const std::optional<Enum> value = Enum::fromRawValue(raw.toString());
    return value ? value->displayName() : raw.toString();
}

// Hands back the same label, so that a text can be created, made semibold and added to a layout in
// one expression.
VeltoText* semibold(VeltoText* t)
{
    t->setWeight(QFont::DemiBold);
    return t;
}

// A column of a heading and its caption.
QWidget* heading(const QString& title, Role titleRole, const QString& caption)
{
    auto* box = new QWidget;
    QVBoxLayout* column = SettingsControls::column(box, 3);
    VeltoText* t = text(title, titleRole, VeltoTheme::textPrimary());
    // A page title keeps the weight of its role; headings in other roles are made semibold to
    // stand out from the caption.
    if (titleRole != Role::PageTitle)
        semibold(t);
    column->addWidget(t);
    column->addWidget(text(caption, Role::Caption, VeltoTheme::textSecondary()));
    return box;
}

// Two flexible columns, 10 points apart in both directions.
QGridLayout* twoColumnGrid(QWidget* box)
{
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(10);
    // Equal stretch factors let both columns share the extra width evenly, so cards with long
    // texts do not squeeze their neighbours.
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    return grid;
}

QWidget* featureCard(const QString& symbol, const QString& title, const QString& detail)
{
    auto* row = new QWidget;
    QHBoxLayout* layout = SettingsControls::row(row, 10);
    // Aligned to the top, so the symbol stays beside the title when the grid stretches the card.
    layout->addWidget(new OnboardingParts::SymbolGlyph(symbol, 16, QFont::DemiBold, VeltoTheme::accent(), QSize(24, 24)),
                      0, Qt::AlignTop);
    auto* texts = new QWidget;
    QVBoxLayout* column = SettingsControls::column(texts, 3);
    column->addWidget(semibold(text(title, Role::Body, VeltoTheme::textPrimary())));
    column->addWidget(text(detail, Role::Caption, VeltoTheme::textSecondary()));
    // A card as tall as its neighbour keeps its text at the top.
    column->addStretch(1);
    layout->addWidget(texts, 1);
    return veltoCard(row, 12, 12);
}

// The name is for assistive tools and is not drawn; the placeholder shows while the field is
// empty. The field starts without a value: showDraftsInFields fills it later.
QLineEdit* endpointField(const QString& name, const QString& placeholder, const char* objectName)
{
    auto* field = new QLineEdit;
    field->setObjectName(QString::fromLatin1(objectName));
    field->setAccessibleName(name);
    field->setPlaceholderText(placeholder);
    return field;
}

QWidget* labelledRow(const QString& label, QWidget* field)
{
    auto* row = new QWidget;
    QHBoxLayout* layout = SettingsControls::row(row, 8);
    VeltoText* title = text(label, Role::BodyMedium, VeltoTheme::textPrimary(), false);
    // The same fixed width in each row lines up the left edges of the fields below one another,
    // whatever the length of the label.
    title->setFixedWidth(90);
    layout->addWidget(title, 0, Qt::AlignVCenter);
    layout->addWidget(field, 1);
    return row;
}

} // namespace

// Builds the welcome page: the hero card, a grid of features and the choice of the capsule's look.
// The last one is tied to the settings in both directions, so a choice made here is stored at once
// and a change made elsewhere shows here.
QWidget* OnboardingView::makeWelcomeStep()
{
    auto* step = new QWidget;
    QVBoxLayout* column = SettingsControls::column(step, 14);

    // 1. The hero card.
    auto* hero = new QWidget;
    QHBoxLayout* heroRow = SettingsControls::row(hero, 14);
    heroRow->addWidget(new VeltoMark(42), 0, Qt::AlignVCenter);
    auto* heroTexts = new QWidget;
    QVBoxLayout* heroColumn = SettingsControls::column(heroTexts, 3);
    heroColumn->addWidget(text(L("Let your whole desktop speak your language"), Role::PageTitle,
                               VeltoTheme::textPrimary()));
    heroColumn->addWidget(text(L("Web pages, documents, words, screenshots and subtitles, translated where you read "
                                 "them, from the tray and the capsule at any time."),
                               Role::Body, VeltoTheme::textSecondary()));
    heroRow->addWidget(heroTexts, 1);
    column->addWidget(veltoHeroCard(hero, 14, 16));

    // 2. What the application does.
    auto* features = new QWidget;
    QGridLayout* grid = twoColumnGrid(features);
    // The titles and details are looked up when the step is built and copied into the labels, so
    // they keep the language of that moment.
    const struct {
        const char* symbol;
        QString title;
        QString detail;
    } cards[] = {
        {"cursorarrow", L("Word writing and dictionary"),
         L("Select the text and the toolbar will appear; the phonetic symbols, phrases and example sentences of the "
           "word will automatically appear, and you can safely write it back to the input box.")},
        {"globe", L("In-situ web translation"),
         L("Works in Chromium-family browsers (Chromium, Chrome, Edge, Brave, Vivaldi), providing bilingual "
           "comparison, hover translation and fuzzy learning mode.")},
        {"viewfinder", L("Screenshot OCR & Document"),
         L("The frame selection screen can intelligently merge line breaks or simply mention text; LibreOffice "
           "documents support visible page reading and translation export.")},
        {"arrow.down.to.line", L("File drag-and-drop translation"),
         L("Simply drag DOCX, XLSX, PPTX, PDF, TXT or images to the desktop capsule to translate.")},
    };
    // Fills the grid row by row: card 3 goes to row 3 / 2 = 1 and column 3 % 2 = 1. The count is
    // written out, so a fifth card would need it raised to appear.
    for (int i = 0; i < 4; ++i)
        grid->addWidget(featureCard(QString::fromLatin1(cards[i].symbol), cards[i].title, cards[i].detail), i / 2,
                        i % 2);
    column->addWidget(features);

    // 3. The capsule's look.
    auto* styleRow = new QWidget;
    QHBoxLayout* styleLayout = SettingsControls::row(styleRow, 12);
    auto* styleTexts = new QWidget;
    QVBoxLayout* styleColumn = SettingsControls::column(styleTexts, 3);
    styleColumn->addWidget(text(L("Choose a desktop floating control style"), Role::BodyMedium,
                                VeltoTheme::textPrimary()));
    styleColumn->addWidget(text(L("By default, the edge of the screen is adsorbed without blocking the field of view. "
                                  "It can be switched at any time in the settings or by right-clicking."),
                                Role::Caption, VeltoTheme::textSecondary()));
    styleLayout->addWidget(styleTexts, 1);
    auto* style = new VeltoSegmentedControl(rawValues<CapsuleStyle>(), m_settings.capsuleStyle().rawValue(),
                                            &displayName<CapsuleStyle>, true, false);
    style->setObjectName(QStringLiteral("onboardingCapsuleStyle"));
    style->setAccessibleName(L("Choose a desktop floating control style"));
    // The control works with raw strings, so the choice is turned back into a style first; a
    // string that names no style leaves the setting alone.
    connect(style, &VeltoSegmentedControl::selectionChanged, this, [this](const QVariant& raw) {
        if (const auto value = CapsuleStyle::fromRawValue(raw.toString()))
            m_settings.setCapsuleStyle(*value);
    });
    // The way back from the settings to the control. The control is the context object, so the
    // connection ends when it is destroyed and the captured pointer is not used after that.
    connect(&m_settings, &AppSettings::capsuleStyleChanged, style,
            [style](const CapsuleStyle& value) { style->setSelection(value.rawValue()); });
    styleLayout->addWidget(style, 0, Qt::AlignVCenter);
    column->addWidget(veltoCard(styleRow, 14, 12));
    return step;
}

// Builds the engine page. The card holds the target language, a divider, the mode switch and, as
// its last item, content that depends on the mode. That content is replaced by
// rebuildEngineModeContent whenever the mode changes, and in cloud mode also when the account
// profile changes; the rest of the card stays in place.
QWidget* OnboardingView::makeEngineStep()
{
    auto* step = new QWidget;
    QVBoxLayout* column = SettingsControls::column(step, 14);
    column->addWidget(heading(L("Choose translation mode and target language"), Role::PageTitle,
                              L("Start with zero-config Veltora Cloud, or connect your own OpenAI-compatible API / "
                                "local Ollama anytime.")));

    // The engine card.
    auto* card = new QWidget;
    // Kept as a member because rebuildEngineModeContent adds to this layout later. It must be set
    // before the first call of that method, which returns at once without it.
    m_engineCardLayout = SettingsControls::column(card, 12);
    auto* targetRow = new QWidget;
    QHBoxLayout* targetLayout = SettingsControls::row(targetRow, 8);
    targetLayout->addWidget(text(L("Default target language"), Role::BodyMedium, VeltoTheme::textPrimary(), false));
    targetLayout->addStretch(1);
    QComboBox* target = SettingsControls::picker(L("Default target language"), 210);
    target->setObjectName(QStringLiteral("onboardingTargetLanguage"));
    QVariantList codes;
    for (const TargetLanguage& language : TargetLanguage::catalog())
        codes.append(language.code);
    SettingsControls::fill(
        target, codes,
        [](const QVariant& code) {
            // A code that is not in the catalogue is shown as the bare code.
            const std::optional<TargetLanguage> language = TargetLanguage::find(code.toString());
            return language ? language->displayName() : code.toString();
        },
        m_settings.targetLanguageCode());
    SettingsControls::onChosen(target, this,
                               [this](const QVariant& code) { m_settings.setTargetLanguageCode(code.toString()); });
    // Follows a target language that is changed outside this picker, for example in the settings
    // window while the guide is open.
    connect(&m_settings, &AppSettings::targetLanguageCodeChanged, target,
            [target](const QString& code) { SettingsControls::select(target, code); });
    targetLayout->addWidget(target);
    m_engineCardLayout->addWidget(targetRow);

    // A filled shape without rounding, one pixel high, serves as the dividing line.
    auto* divider = new OnboardingParts::FilledShape(VeltoTheme::hairline(), 0.65, 0);
    divider->setFixedHeight(1);
    m_engineCardLayout->addWidget(divider);

    auto* mode = new VeltoSegmentedControl(rawValues<EngineMode>(), m_settings.engineMode().rawValue(),
                                           &displayName<EngineMode>, true, true);
    mode->setObjectName(QStringLiteral("onboardingEngineMode"));
    mode->setAccessibleName(L("Engine mode"));
    // The choice is just stored here. The page reacts to the settings' own signal below, so a mode
    // set by another control, such as the custom key button, takes the same path.
    connect(mode, &VeltoSegmentedControl::selectionChanged, this, [this](const QVariant& raw) {
        if (const auto value = EngineMode::fromRawValue(raw.toString()))
            m_settings.setEngineMode(*value);
    });
    m_engineCardLayout->addWidget(mode);
    // The switch and the content are updated together, so the selected segment and the fields
    // under it do not disagree.
    connect(&m_settings, &AppSettings::engineModeChanged, mode, [this, mode](const EngineMode& value) {
        mode->setSelection(value.rawValue());
        rebuildEngineModeContent();
    });
    // A sign-in finished in the browser replaces the button with the account line.
    connect(&m_account, &AccountSessionStore::profileChanged, card, [this] {
        // The content for a custom key shows nothing of the account. Rebuilding it here would
        // replace the field the user may be typing in for no gain.
        if (m_settings.engineMode() == EngineMode::managedCloud)
            rebuildEngineModeContent();
    });
    // The first build. It comes after the divider and the mode switch were added, because the
    // content is appended at the end of the card.
    rebuildEngineModeContent();
    column->addWidget(veltoCard(card, 14, 12));

    // The way to everything else about the engine.
    auto* config = new QWidget;
    QHBoxLayout* configRow = SettingsControls::row(config, 12);
    auto* configTexts = new QWidget;
    QVBoxLayout* configColumn = SettingsControls::column(configTexts, 2);
    configColumn->addWidget(semibold(text(L("Account, capabilities, and glossary"), Role::Body,
                                          VeltoTheme::textPrimary())));
    configColumn->addWidget(text(L("Test a custom endpoint, see what its model can do and keep a glossary at any time "
                                   "under Settings."),
                                 Role::Caption, VeltoTheme::textSecondary()));
    configRow->addWidget(configTexts, 1);
    VeltoButton* full = SettingsControls::secondaryButton(L("Open full engine configuration…"));
    full->setObjectName(QStringLiteral("onboardingFullConfiguration"));
    connect(full, &QAbstractButton::clicked, this, &OnboardingView::openFullEngineConfiguration);
    configRow->addWidget(full, 0, Qt::AlignVCenter);
    column->addWidget(veltoCard(config, 14, 12));
    return step;
}

// Swaps the part of the engine card that belongs to the current mode. The new widget is built from
// the settings, the account and the drafts as they stand, so nothing has to be carried over from
// the old one.
void OnboardingView::rebuildEngineModeContent()
{
    if (!m_engineCardLayout)
        return;
    // There is nothing to remove on the first call from makeEngineStep.
    if (m_engineModeContent) {
        // Later: the change may come from a button of the content being replaced.
        m_engineModeContent->hide();
        // Deletion waits for the event loop, which is why the old content was hidden first: until
        // then it would still take up room beside its replacement.
        m_engineModeContent->deleteLater();
    }
    m_engineModeContent = makeEngineModeContent();
    // Appended at the end, so the mode content has to remain the last item of the card; something
    // placed after it would move above it at the next rebuild.
    m_engineCardLayout->addWidget(m_engineModeContent);
}

// Builds the content for the mode now set: the account line or sign-in button for the cloud, or
// the three endpoint fields for a custom key. It also renews the member pointers to the fields and
// the note, so they refer to the new content and not to the one about to be deleted.
QWidget* OnboardingView::makeEngineModeContent()
{
    auto* box = new QWidget;
    // In cloud mode the field pointers stay null, which showDraftsInFields takes as "not shown".
    // Leaving the old values would point to widgets that are soon deleted.
    m_baseURLField = m_modelField = m_keyField = nullptr;
    m_signInNote = nullptr;
    if (m_settings.engineMode() == EngineMode::managedCloud) {
        box->setObjectName(QStringLiteral("onboardingCloudContent"));
        QVBoxLayout* column = SettingsControls::column(box, 10);
        VeltoText* note = text(L("No Base URL or API Key required. Veltora Cloud automatically routes between fast and "
                                 "accurate models."),
                               Role::Caption, VeltoTheme::textSecondary());
        note->setLineSpacing(3);
        column->addWidget(note);
        auto* accountRow = new QWidget;
        QHBoxLayout* row = SettingsControls::row(accountRow, 10);
        // With a profile the row shows plan and email behind a check mark; without one it offers
        // the sign-in button. A profile change leads to a rebuild, so the choice is made just once
        // per build.
        if (const std::optional<AccountProfile>& profile = m_account.profile()) {
            VeltoText* line = text(Lf("%1$@ · %2$@", profile->plan().displayName(), profile->email), Role::Caption,
                                   VeltoTheme::success(), false);
            line->setObjectName(QStringLiteral("onboardingAccountLine"));
            line->setWeight(QFont::Medium);
            auto* label = new QWidget;
            QHBoxLayout* labelRow = SettingsControls::row(label, 4);
            labelRow->addWidget(new OnboardingParts::SymbolGlyph(QStringLiteral("checkmark.circle.fill"), 12,
                                                                 QFont::Normal, VeltoTheme::success(), QSize(14, 14)));
            labelRow->addWidget(line);
            row->addWidget(label);
        } else {
            auto* signIn = new VeltoButton(VeltoPrimaryButtonStyle{true}, L("Sign in to Veltora Cloud"));
            signIn->setObjectName(QStringLiteral("onboardingSignIn"));
            signIn->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
            // Without an address to open, the note under the row explains why nothing happens. The
            // note is created further down, but the handler reads the member at the time of the
            // click, when it exists.
            connect(signIn, &QAbstractButton::clicked, this, [this] {
                if (const std::optional<QUrl> url = m_account.signInBrowserURL(false)) {
                    m_opener(*url);
                } else if (m_signInNote) {
                    m_signInNote->setVisible(true);
                }
            });
            row->addWidget(signIn);
        }
        // The stretch pushes the custom key button to the far edge, both beside the account line
        // and beside the sign-in button.
        row->addStretch(1);
        auto* custom = new VeltoButton(HoverButtonStyle{}, L("Use custom API key"));
        custom->setObjectName(QStringLiteral("onboardingUseCustomKey"));
        custom->setLabelFont(VeltoTypography::caption());
        custom->setLabelInsets(QMarginsF(6, 3, 6, 3));
        // Changes just the setting; the switch above and this content follow through
        // engineModeChanged. The button belongs to the content that is then replaced.
        connect(custom, &QAbstractButton::clicked, this, [this] { m_settings.setEngineMode(EngineMode::customBYOK); });
        row->addWidget(custom);
        column->addWidget(accountRow);
        m_signInNote = text(L("This build has no account service to sign in to. Use your own API key instead."),
                            Role::Caption, VeltoTheme::warning());
        m_signInNote->setObjectName(QStringLiteral("onboardingSignInUnavailable"));
        // Stays hidden until a click on the sign-in button finds no address. A rebuild creates a
        // new note, hidden again.
        m_signInNote->setVisible(false);
        column->addWidget(m_signInNote);
        return box;
    }

    box->setObjectName(QStringLiteral("onboardingCustomContent"));
    QVBoxLayout* column = SettingsControls::column(box, 12);
    // The default address is a placeholder and not a value: an untouched field stays empty, and
    // nothing is written to the drafts.
    m_baseURLField = endpointField(QStringLiteral("Base URL"), AppSettings::defaultOpenAIBaseURL, "onboardingBaseURL");
    // textEdited reports the user's typing but not setText, so filling the field from the drafts
    // does not write back into them. The model and key fields rely on the same difference.
    connect(m_baseURLField, &QLineEdit::textEdited, m_drafts, &EngineDrafts::setBaseURL);
    // Return flushes the drafts at once; the handler does not move on to another step.
    connect(m_baseURLField, &QLineEdit::returnPressed, m_drafts, &EngineDrafts::flush);
    column->addWidget(labelledRow(QStringLiteral("Base URL"), m_baseURLField));
    m_modelField = endpointField(L("Model name"), QStringLiteral("gpt-4o-mini"), "onboardingModel");
    connect(m_modelField, &QLineEdit::textEdited, m_drafts, &EngineDrafts::setModel);
    connect(m_modelField, &QLineEdit::returnPressed, m_drafts, &EngineDrafts::flush);
    column->addWidget(labelledRow(L("Model name"), m_modelField));

    auto* keyBox = new QWidget;
    QHBoxLayout* keyRow = SettingsControls::row(keyBox, 6);
    m_keyField = endpointField(QStringLiteral("API Key"),
                               QStringLiteral("sk-…") + L(" (Native interfaces such as Ollama can be left blank)"),
                               "onboardingAPIKey");
    // Whether the key is readable is kept in a member, so the choice survives a rebuild of this
    // content.
    m_keyField->setEchoMode(m_showAPIKey ? QLineEdit::Normal : QLineEdit::Password);
    connect(m_keyField, &QLineEdit::textEdited, m_drafts, &EngineDrafts::setAPIKey);
    connect(m_keyField, &QLineEdit::returnPressed, m_drafts, &EngineDrafts::flush);
    keyRow->addWidget(m_keyField, 1);
    auto* reveal = new VeltoButton(IconButtonStyle{false, 24, 6});
    reveal->setObjectName(QStringLiteral("onboardingRevealKey"));
    reveal->setSymbolColor(VeltoTheme::textSecondary());
    reveal->setLabelFont(VeltoTypography::systemFont(12, QFont::Normal));
    // One function sets the symbol, the tooltip, the accessible name and the field's echo mode
    // from the same flag, so they cannot drift apart. It is called once for the starting state and
    // after each click. The symbol shows what a click will do: a struck-out eye while the key is
    // readable.
    auto refreshReveal = [this, reveal] {
        reveal->setSymbol(m_showAPIKey ? QStringLiteral("eye.slash") : QStringLiteral("eye"));
        reveal->setToolTip(m_showAPIKey ? L("Hide API key") : L("Show API key"));
        reveal->setAccessibleName(reveal->toolTip());
        // The member is read at each call and not captured, since a rebuild sets it to null or to
        // a new field.
        if (m_keyField)
            m_keyField->setEchoMode(m_showAPIKey ? QLineEdit::Normal : QLineEdit::Password);
    };
    refreshReveal();
    // The handler keeps its own copy of the function, as the local one ends with this method. The
    // captured button is also the sender, so it exists whenever the handler runs.
    connect(reveal, &QAbstractButton::clicked, this, [this, refreshReveal] {
        m_showAPIKey = !m_showAPIKey;
        refreshReveal();
    });
    keyRow->addWidget(reveal, 0, Qt::AlignVCenter);
    column->addWidget(labelledRow(QStringLiteral("API Key"), keyBox));
    // Has to follow the creation of all three fields, which are still empty up to here.
    showDraftsInFields();
    return box;
}

// Copies the drafts into the fields that exist. In cloud mode all three pointers are null and the
// call does nothing.
void OnboardingView::showDraftsInFields()
{
    // Only fields that differ change, so the caret stays where the user is typing.
    const auto show = [](QLineEdit* field, const QString& value) {
        if (field && field->text() != value)
            field->setText(value);
    };
    show(m_baseURLField, m_drafts->baseURL());
    show(m_modelField, m_drafts->model());
    show(m_keyField, m_drafts->apiKey());
}

// Leaves the guide for the full settings. Leaving this way counts as having completed the guide,
// so the flag is stored as well. The drafts are flushed before the sheet closes, and the main pane
// and its tab are chosen after that.
void OnboardingView::openFullEngineConfiguration()
{
    m_drafts->flush();
    m_settings.setHasCompletedOnboarding(true);
    m_state.setShowOnboarding(false);
    closeSheet();
    m_state.setMainPane(AppState::MainPane::settings);
    // The tab follows the chosen mode: a custom key leads to the backend tab, another mode to the
    // account tab.
    m_state.setSettingsTab(m_settings.engineMode() == EngineMode::customBYOK ? AppState::SettingsTab::backend
                                                                               : AppState::SettingsTab::account);
}

// Builds a grid of tiles, each with its keys, a title and an explanation. The keys come from
// functions and not from fixed strings, so the same function gives the first text and later
// updates it.
QWidget* OnboardingView::makeShortcutsStep()
{
    auto* step = new QWidget;
    QVBoxLayout* column = SettingsControls::column(step, 12);
    column->addWidget(heading(L("Quick check on common high-frequency operations"), Role::CardTitle,
                              L("Remember the following gestures and shortcut keys to translate smoothly in any "
                                "application without switching windows.")));
    auto* tiles = new QWidget;
    QGridLayout* grid = twoColumnGrid(tiles);
    // The keys follow the bindings while the step is shown.
    using Key = std::function<QString()>;
    const struct {
        // A function and not a string, since the binding can change while the step is open. Rows
        // without a binding, like the last one, return a fixed text.
        Key key;
        QString title;
        QString detail;
    } rows[] = {
        {[this] { return m_settings.hotkeyPanel().nativeText(); }, L("Word translation"),
         L("Select text in any application and press the keys: the toolbar beside it translates, explains, polishes "
           "or writes back.")},
        {[this] { return m_settings.hotkeyInputInPlace().nativeText(); }, L("Input box replacement in place"),
         L("Translate and replace the contents of the focused input box. The shortcut can be changed in Settings.")},
        {[this] { return m_settings.hotkeyClipboard().nativeText(); }, L("Clipboard history pop-up window"),
         L("Recall recently copied text, links and images at any time, and support category search, translation and "
           "one-click pasting (shortcut keys can be modified in settings).")},
        {[this] {
             // This tile covers two bindings, joined by a slash; a change to either one alters the
             // text and so updates the label.
             return m_settings.hotkeyRegion().nativeText() + QStringLiteral(" / ")
                    + m_settings.hotkeyRegionExtract().nativeText();
         },
         L("Screenshot workbench / pure typing"),
         L("Supports fixed-screen frame selection, annotation, mosaic, stickers, translation and QR code recognition "
           "(shortcut keys can be modified in settings).")},
        {[this] { return m_settings.hotkeyInput().nativeText(); }, L("Multi-modal writing translation"),
         L("Translate the current input box draft in a business, natural or polite tone, and display back-translation "
           "verification.")},
        {[this] { return m_settings.hotkeyInject().nativeText(); }, L("Browser in-situ translation"),
         L("Switch between translation, bilingual comparison and fuzzy learning modes directly on the original web "
           "page without extension.")},
        {[this] { return m_settings.hotkeyOCR().nativeText(); }, L("OCR translate current window"),
         L("Recognise the text of the whole window in front and translate it in Page results.")},
        {[this] { return m_settings.hotkeySummarize().nativeText(); }, L("Summarize current page"),
         L("Summarise the page, document or window in front; the summary shows in the capsule.")},
        {[this] { return m_settings.hotkeyClipboardTranslation().nativeText(); }, L("Quick translation clipboard"),
         L("Translate the text on the clipboard in the result card.")},
        // Listed with the others, yet not global: it works only while a window of ours has the keyboard.
        {[this] { return m_settings.hotkeyWorkbench().nativeText(); }, L("Open the full workbench (in-app)"),
         L("Works while a Veltora Pro window has the keyboard, not from other applications.")},
        {[] { return L("Drag files to capsule"); }, L("One-click file/picture translation"),
         L("Drag a PDF, DOCX, XLSX, PPTX, TXT or image into the desktop capsule to get started.")},
    };
    // The count follows the array, so a new row appears without further changes. With 11 rows the
    // last index is 10, which lands in row 10 / 2 = 5, column 0, with the place beside it left
    // empty.
    for (int i = 0; i < int(std::size(rows)); ++i) {
        auto* tile = new QWidget;
        QVBoxLayout* tileColumn = SettingsControls::column(tile, 5);
        // The key text takes a line of its own above the title: Linux key names are long, and
        // the title stays whole beside nothing.
        auto* pill = new OnboardingParts::FilledShape(VeltoTheme::accent(), 0.12, -1);
        // Fixed, so the capsule hugs the key text and does not spread over the width of the tile.
        pill->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        auto* pillRow = new QHBoxLayout(pill);
        pillRow->setContentsMargins(7, 2, 7, 2);
        VeltoText* key = text(rows[i].key(), Role::MonoCaption, VeltoTheme::accent(), false);
        key->setWeight(QFont::DemiBold);
        // The object names carry the position in the array, so a row inserted in the middle shifts
        // the names of those after it.
        key->setObjectName(QStringLiteral("onboardingTileKey%1").arg(i));
        pillRow->addWidget(key);
        tileColumn->addWidget(pill, 0, Qt::AlignLeft);
        VeltoText* title = semibold(text(rows[i].title, Role::Body, VeltoTheme::textPrimary(), true));
        title->setObjectName(QStringLiteral("onboardingTileTitle%1").arg(i));
        tileColumn->addWidget(title);
        tileColumn->addWidget(text(rows[i].detail, Role::Caption, VeltoTheme::textSecondary()));
        // Takes up the spare height when the neighbouring tile is taller, so the texts stay
        // together at the top.
        tileColumn->addStretch(1);
        grid->addWidget(veltoCard(tile, 11, 12), i / 2, i % 2);
        // The reading function is copied into the handler because the array is local and gone once
        // this method returns. The label is the context object, so the connection ends with it.
        connect(&m_settings, &AppSettings::changed, key, [key, read = rows[i].key] {
            const QString value = read();
            // The signal does not say which setting changed, so the handler runs for unrelated
            // changes too; the comparison leaves the label alone then.
            if (value != key->text())
                key->setText(value);
        });
    }
    column->addWidget(tiles);
    return step;
}
