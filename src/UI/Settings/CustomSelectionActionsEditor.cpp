/*
 * Shows the stored selection actions as rows and appends new ones from a small form. No row
 * changes its own display after an edit: the handlers read the current list from the settings,
 * change it and write it back, and customSelectionActionsChanged then makes rebuild() replace the
 * rows. The same path serves changes made elsewhere. The form is separate from that cycle, so a
 * rebuild leaves half-typed text alone.
 */
#include "UI/Settings/CustomSelectionActionsEditor.h"

#include "App/AppSettings.h"
#include "App/CustomSelectionAction.h"
#include "UI/DesignSystem/VeltoButton.h"
#include "UI/DesignSystem/VeltoSwitch.h"
#include "UI/DesignSystem/VeltoSymbols.h"
#include "UI/DesignSystem/VeltoText.h"
#include "UI/DesignSystem/VeltoTheme.h"
#include "UI/Settings/SettingsControls.h"
#include "UI/Settings/SettingsDivider.h"
#include "Util/Localization.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPainter>
#include <QLineEdit>
#include <QVBoxLayout>

#include <algorithm>

using Role = VeltoTypography::Role;
using SettingsControls::text;

namespace {

// The least width of the form's labels; longer translations widen both.
constexpr int labelWidth = 72;
// Wide enough for the symbol and the longest English label.
constexpr int iconPickerWidth = 150;

QString trimmed(const QString& value)
{
    return value.trimmed();
}

// The entry's symbol in the accent colour, 18 wide.
class SymbolView : public QWidget {
public:
    // Takes the symbol's name, not an image. The colour is resolved at each paint, so a repaint
    // after a theme change picks up the new accent.
    explicit SymbolView(QString name)
        : m_name(std::move(name))
    {
        setFixedSize(18, 18);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // One pixel is left free on each side, so the symbol is drawn in 16 by 16 of the 18 by 18
        // widget.
        VeltoSymbols::paint(painter, m_name, QRectF(rect()).adjusted(1, 1, -1, -1), VeltoTheme::accent().resolve(this));
    }

private:
    QString m_name;
};

} // namespace

// m_listLayout is built on m_list in the initialiser list, which works because the header declares
// m_list first; members are initialised in declaration order, whatever order is written here.
CustomSelectionActionsEditor::CustomSelectionActionsEditor(AppSettings& settings, const QString& title,
                                                           const QString& icon, const QString& prompt, QWidget* parent)
    : QWidget(parent)
    , m_settings(settings)
    , m_list(new QWidget)
    , m_listLayout(SettingsControls::column(m_list, 0))
{
    QVBoxLayout* layout = SettingsControls::column(this, 10);
    layout->addWidget(m_list);
    layout->addWidget(new SettingsDivider);

    auto* form = new QWidget;
    QVBoxLayout* formLayout = SettingsControls::column(form, 10);
    // The two labels share one width, at least the form's, so the fields and buttons line up
    // in every language.
    VeltoText* nameLabel = text(L("Button name"), Role::Caption, VeltoTheme::textSecondary(), false);
    VeltoText* promptLabel = text(L("Prompt command"), Role::Caption, VeltoTheme::textSecondary(), false);
    // With label hints of 60 and 95, for example, both labels become 95 wide; with hints of 40 and
    // 60 they stay at 72.
    const int labelsWidth = std::max({labelWidth, nameLabel->sizeHint().width(), promptLabel->sizeHint().width()});
    nameLabel->setFixedWidth(labelsWidth);
    promptLabel->setFixedWidth(labelsWidth);

    auto* line1 = new QWidget;
    QHBoxLayout* l1 = SettingsControls::row(line1, 10);
    m_title = new QLineEdit(title);
    m_title->setFont(VeltoTypography::body());
    m_title->setAccessibleName(L("Button name"));
    m_title->setPlaceholderText(L("Such as: extract key points"));
    m_title->setMinimumWidth(160);
    m_title->setMaximumWidth(220);
    m_icon = SettingsControls::picker(L("Icon"), iconPickerWidth);
    for (const CustomSelectionAction::IconChoice& choice : CustomSelectionAction::iconChoices()) {
        // The item's data is the symbol name and its text the translated label. Lookups and stored
        // actions use the name, so they do not depend on the interface language.
        m_icon->addItem(VeltoSymbols::icon(choice.name, VeltoTheme::accent().resolve(this)),
                        CustomSelectionAction::iconDisplayName(choice.name), choice.name);
    }
    // An icon outside the offered choices gets an entry of its own, without a picture. Otherwise
    // findData() would return -1 below and the picker would show no selection.
    if (m_icon->findData(icon) < 0)
        m_icon->addItem(CustomSelectionAction::iconDisplayName(icon), icon);
    m_icon->setCurrentIndex(m_icon->findData(icon));
    l1->addWidget(nameLabel, 0, Qt::AlignVCenter);
    l1->addWidget(m_title, 1, Qt::AlignVCenter);
    l1->addWidget(text(L("Icon"), Role::Caption, VeltoTheme::textSecondary(), false), 0, Qt::AlignVCenter);
    l1->addWidget(m_icon, 0, Qt::AlignVCenter);
    l1->addStretch(0);

    auto* line2 = new QWidget;
    QHBoxLayout* l2 = SettingsControls::row(line2, 10);
    m_prompt = new QLineEdit(prompt);
    m_prompt->setFont(VeltoTypography::body());
    m_prompt->setAccessibleName(L("Prompt command"));
    m_prompt->setPlaceholderText(
        L("For example: Please use three points to summarize the core conclusions and list the to-do items"));
    l2->addWidget(promptLabel, 0, Qt::AlignVCenter);
    l2->addWidget(m_prompt, 1, Qt::AlignVCenter);

    auto* line3 = new QWidget;
    QHBoxLayout* l3 = SettingsControls::row(line3, 10);
    m_add = SettingsControls::secondaryButton(L("Add action"));
    m_restore = new VeltoButton(HoverButtonStyle{}, L("Restore default example"));
    m_restore->setLabelFont(VeltoTypography::caption());
    m_restore->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    l3->addSpacing(labelsWidth);
    l3->addWidget(m_add, 0, Qt::AlignVCenter);
    l3->addWidget(m_restore, 0, Qt::AlignVCenter);
    l3->addStretch(1);

    formLayout->addWidget(line1);
    formLayout->addWidget(line2);
    formLayout->addWidget(line3);
    layout->addWidget(form);

    VeltoText* note = text(L("The first two enabled custom actions will be displayed directly on the word drawing toolbar, "
                             "and more actions will be included in the \"...\" menu on the right side of the toolbar. "
                             "Drag any floating layer and it will be automatically fixed."),
                           Role::Caption, VeltoTheme::textSecondary());
    note->setLineSpacing(3);
    layout->addWidget(note);

    // Both fields feed one check, since the button depends on the two together.
    connect(m_title, &QLineEdit::textChanged, this, &CustomSelectionActionsEditor::refreshAddButton);
    connect(m_prompt, &QLineEdit::textChanged, this, &CustomSelectionActionsEditor::refreshAddButton);
    connect(m_add, &QAbstractButton::clicked, this, &CustomSelectionActionsEditor::add);
    connect(m_restore, &QAbstractButton::clicked, this, &CustomSelectionActionsEditor::restoreDefaults);
    connect(&m_settings, &AppSettings::customSelectionActionsChanged, this, &CustomSelectionActionsEditor::rebuild);

    // The fields got their initial text before the connections above existed, so the button's
    // state and the rows are set up once by hand.
    refreshAddButton();
    rebuild();
}

QString CustomSelectionActionsEditor::icon() const
{
    return m_icon->currentData().toString();
}

// White space alone counts as empty: a name of "Sum up" with a prompt of three spaces leaves the
// button disabled.
void CustomSelectionActionsEditor::refreshAddButton()
{
    m_add->setEnabled(!trimmed(m_title->text()).isEmpty() && !trimmed(m_prompt->text()).isEmpty());
}

void CustomSelectionActionsEditor::add()
{
    const QString title = trimmed(m_title->text());
    const QString prompt = trimmed(m_prompt->text());
    // Checked here too, because add() is public and can be called without going through the
    // button.
    if (title.isEmpty() || prompt.isEmpty())
        return;
    // Starts from the list as stored now and appends, so the new action comes last and the
    // existing order is kept.
    QList<CustomSelectionAction> actions = m_settings.customSelectionActions();
    actions.append(CustomSelectionAction::make(title, icon(), prompt, true));
    m_settings.setCustomSelectionActions(actions);
    // Cleared after the action is stored. Each clear() that empties a field emits textChanged,
    // which disables the add button again; the chosen icon stays for the next entry.
    m_title->clear();
    m_prompt->clear();
}

// Replaces the whole stored list, so actions the user added are dropped along with changes to the
// default ones.
void CustomSelectionActionsEditor::restoreDefaults()
{
    m_settings.setCustomSelectionActions(CustomSelectionAction::defaultActions());
}

// Discards every row and builds the list anew from the settings, so m_rows and m_emptyNote never
// mix old and new entries. Either the note exists or there are rows, not both.
void CustomSelectionActionsEditor::rebuild()
{
    // Later: the change may come from a switch or button of a row, still inside its signal.
    for (QWidget* old : std::as_const(m_rows)) {
        // A layout gives hidden widgets no room, so the old row leaves no gap while it waits for
        // its deletion in the event loop.
        old->hide();
        old->deleteLater();
    }
    m_rows.clear();
    if (m_emptyNote) {
        m_emptyNote->hide();
        m_emptyNote->deleteLater();
        // emptyNote() hands this pointer out, and the next rebuild tests it, so it must not keep
        // pointing at a widget about to be deleted.
        m_emptyNote = nullptr;
    }

    const QList<CustomSelectionAction> actions = m_settings.customSelectionActions();
    if (actions.isEmpty()) {
        m_emptyNote = text(L("There are currently no custom actions, you can add them below, or restore the default example."),
                           Role::Caption, VeltoTheme::textSecondary());
        m_listLayout->addWidget(m_emptyNote);
        return;
    }
    for (int i = 0; i < actions.size(); ++i) {
        QWidget* row = makeRow(i);
        m_rows.append(row);
        m_listLayout->addWidget(row);
    }
}

// Builds the row of one entry; `index` must be valid in the stored list. The row has no parent
// until rebuild() adds it to the list's layout.
QWidget* CustomSelectionActionsEditor::makeRow(int index)
{
    const CustomSelectionAction action = m_settings.customSelectionActions().at(index);
    auto* row = new QWidget;
    row->setProperty("actionId", action.id);
    QHBoxLayout* layout = SettingsControls::row(row, 10);
    layout->setContentsMargins(0, 2, 0, 2);

    VeltoSwitch* toggle = SettingsControls::switchControl(action.displayTitle(), action.enabled, true);
    toggle->setObjectName(QStringLiteral("enabled"));

    auto* texts = new QWidget;
    QVBoxLayout* textLayout = SettingsControls::column(texts, 2);
    VeltoText* title = text(action.displayTitle(), Role::BodyMedium, VeltoTheme::textPrimary());
    title->setObjectName(QStringLiteral("title"));
    VeltoText* prompt = text(action.prompt, Role::Caption, VeltoTheme::textSecondary());
    prompt->setObjectName(QStringLiteral("prompt"));
    // A long prompt is held to two lines here; the stored text is not shortened.
    prompt->setMaximumLines(2);
    textLayout->addWidget(title);
    textLayout->addWidget(prompt);

    auto* remove = new VeltoButton(IconButtonStyle{false, 24, 6});
    remove->setObjectName(QStringLiteral("delete"));
    remove->setSymbol(QStringLiteral("trash"));
    remove->setAccessibleName(L("Delete"));
    remove->setToolTip(L("Delete"));

    layout->addWidget(toggle, 0, Qt::AlignTop);
    layout->addWidget(new SymbolView(action.icon), 0, Qt::AlignTop);
    layout->addWidget(texts, 1, Qt::AlignTop);
    layout->addWidget(remove, 0, Qt::AlignTop);

    // The id is captured and not the index, because positions shift. With entries A, B and C,
    // removing A moves C from 2 to 1, while its id still finds it.
    const QString id = action.id;
    // Each change is made to the stored list as it is now, found by id, so an entry another view
    // changed meanwhile keeps that change.
    connect(toggle, &QAbstractButton::toggled, this, [this, id](bool on) {
        QList<CustomSelectionAction> actions = m_settings.customSelectionActions();
        for (CustomSelectionAction& entry : actions) {
            if (entry.id == id)
                entry.enabled = on;
        }
        m_settings.setCustomSelectionActions(actions);
    });
    connect(remove, &QAbstractButton::clicked, this, [this, id] {
        QList<CustomSelectionAction> actions = m_settings.customSelectionActions();
        // If the entry has already gone, nothing matches and the list is written back as it was.
        actions.removeIf([&id](const CustomSelectionAction& entry) { return entry.id == id; });
        m_settings.setCustomSelectionActions(actions);
    });
    return row;
}
#include "moc_CustomSelectionActionsEditor.cpp"
