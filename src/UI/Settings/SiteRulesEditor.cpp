/*
 * Edits the stored site rules through rows that are rebuilt from the list, not updated in place.
 * The controls of a row and the add line describe each edit as a function and hand it to change(),
 * which applies it to the store and has showRules rebuild the rows. Changes made elsewhere arrive
 * through storeChanged and end in showRules too. m_rules is the list last shown, and m_writing
 * marks the editor's own write.
 */
#include "UI/Settings/SiteRulesEditor.h"

#include "UI/DesignSystem/VeltoButton.h"
#include "UI/DesignSystem/VeltoSwitch.h"
#include "UI/DesignSystem/VeltoText.h"
#include "UI/DesignSystem/VeltoTheme.h"
#include "UI/Settings/SettingsControls.h"
#include "Util/Localization.h"
#include "Util/Text/LineBreaks.h"
#include "Util/UserDefaults.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include <algorithm>

using Role = VeltoTypography::Role;
using SettingsControls::text;

namespace {

// Line breaks do not count, so trimming stops at one and keeps it.
bool isTrimmedSpace(QChar c)
{
    return c.isSpace() && !LineBreaks::isBreak(c);
}

} // namespace

// Moves both ends inwards: two spaces, "a.b" and one space give start 2 and end 5, so mid(2, 3)
// returns "a.b". For text of spaces alone the first loop reaches the end and the result is empty.
QString SiteRulesEditor::trimmedDomain(const QString& text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && isTrimmedSpace(text.at(start)))
        ++start;
    while (end > start && isTrimmedSpace(text.at(end - 1)))
        --end;
    return text.mid(start, end - start);
}

SiteRulesEditor::SiteRulesEditor(QList<SiteRule> rules, const QString& newDomain, QWidget* parent)
    : QWidget(parent)
{
    QVBoxLayout* layout = SettingsControls::column(this, 8);
    auto* list = new QWidget;
    m_rowsLayout = SettingsControls::column(list, 8);
    layout->addWidget(list);

    auto* addLine = new QWidget;
    QHBoxLayout* addLayout = SettingsControls::row(addLine, 8);
    m_domainField = new QLineEdit(newDomain);
    m_domainField->setFont(VeltoTypography::body());
    m_domainField->setAccessibleName(L("Domain name"));
    m_domainField->setPlaceholderText(L("Enter a domain name, for example example.com"));
    m_add = SettingsControls::secondaryButton(L("Add"));
    addLayout->addWidget(m_domainField, 1, Qt::AlignVCenter);
    addLayout->addWidget(m_add, 0, Qt::AlignVCenter);
    layout->addWidget(addLine);

    VeltoText* caption = text(L("Web pages matching this domain name (including subdomains) will be automatically "
                                "translated according to the selected mode when in the foreground; incremental "
                                "content (SPA/AJAX) will also continue to be automatically translated."),
                              Role::Caption, VeltoTheme::textSecondary());
    caption->setLineSpacing(3);
    layout->addWidget(caption);

    connect(m_add, &QAbstractButton::clicked, this, &SiteRulesEditor::add);
    connect(m_domainField, &QLineEdit::returnPressed, this, &SiteRulesEditor::add);
    connect(&UserDefaults::standard(), &UserDefaults::changed, this, &SiteRulesEditor::storeChanged);
    // Shows the list passed in, not one read from the store. It needs m_rowsLayout, so it comes
    // after the layouts are set up.
    showRules(std::move(rules));
}

void SiteRulesEditor::add()
{
    const QString domain = trimmedDomain(m_domainField->text());
    if (domain.isEmpty())
        return;
    auto same = [&domain](const SiteRule& rule) { return rule.domain == domain; };
    // An empty or already listed domain changes nothing, and the text stays in the field for the
    // user to correct. The comparison is exact, so case counts.
    if (std::any_of(m_rules.cbegin(), m_rules.cend(), same))
        return;
    change([&](QList<SiteRule>& rules) {
        // Another writer may have stored the domain since the list was shown.
        if (std::none_of(rules.cbegin(), rules.cend(), same))
            rules.append(SiteRule{domain, true, InjectStyle::replace, QString()});
    });
    m_domainField->clear();
}

void SiteRulesEditor::setAutomatic(const QString& domain, int occurrence, bool on)
{
    edit(domain, occurrence, [on](SiteRule& rule) { rule.auto_ = on; });
}

void SiteRulesEditor::setMode(const QString& domain, int occurrence, InjectStyle mode)
{
    edit(domain, occurrence, [mode](SiteRule& rule) { rule.mode = mode; });
}

// Takes no occurrence: if a domain is listed twice, both rules go.
void SiteRulesEditor::remove(const QString& domain)
{
    change([&domain](QList<SiteRule>& rules) {
        rules.removeIf([&domain](const SiteRule& rule) { return rule.domain == domain; });
    });
}

// Finds the rule by domain and occurrence in the list change() passes in, not by row number, since
// that list may differ from the one shown. If no rule matches, the list stays as it is.
void SiteRulesEditor::edit(const QString& domain, int occurrence, const std::function<void(SiteRule&)>& apply)
{
    change([&](QList<SiteRule>& rules) {
        int seen = 0;
        for (SiteRule& rule : rules) {
            // seen goes up only on a matching domain. In a, b, a with occurrence 1, the first a
            // compares 0, b is skipped and the second a compares 1 and is edited.
            if (rule.domain == domain && seen++ == occurrence) {
                apply(rule);
                return;
            }
        }
    });
}

// `edit` can run twice, on the store's list and, if that is refused, on the shown one, so it must
// depend only on the list it gets and have no other effect.
void SiteRulesEditor::change(const std::function<void(QList<SiteRule>&)>& edit)
{
    // Makes storeChanged skip signals that arrive during this write; the rows are brought up to
    // date below instead.
    m_writing = true;
    const bool stored = SiteRuleStore::modify(edit);
    m_writing = false;
    if (stored) {
        // Read back rather than derived from m_rules, so that rules another writer stored show up
        // as well.
        showRules(SiteRuleStore::rules());
        return;
    }
    // The store refused the list: the editor keeps showing the change.
    QList<SiteRule> kept = m_rules;
    // A copy, because showRules compares with m_rules: edited in place, the lists would be equal
    // and the old rows would stay.
    edit(kept);
    showRules(kept);
}

void SiteRulesEditor::storeChanged(const QString& key)
{
    if (key != SiteRuleStore::key || m_writing)
        return;
    showRules(SiteRuleStore::rules());
}

// An unchanged list keeps its rows and whatever the user is doing in them; any difference rebuilds
// them all.
void SiteRulesEditor::showRules(QList<SiteRule> rules)
{
    if (rules == m_rules && m_rows.size() == rules.size())
        return;
    m_rules = std::move(rules);
    // Later: the change may come from a control of a row, still inside its signal.
    for (QWidget* old : std::as_const(m_rows)) {
        // Hidden at once, so that the old rows take no room beside the new ones until they are
        // deleted.
        old->hide();
        old->deleteLater();
    }
    m_rows.clear();
    for (int i = 0; i < m_rules.size(); ++i) {
        const SiteRule& rule = m_rules.at(i);
        // Counts the earlier rules with the same domain: in a, b, a the rows get 0, 0 and 1.
        // edit() counts the same way, so the two must change together.
        const int occurrence = int(std::count_if(m_rules.cbegin(), m_rules.cbegin() + i,
                                                 [&rule](const SiteRule& other) { return other.domain == rule.domain; }));
        QWidget* row = makeRow(rule, occurrence);
        m_rows.append(row);
        m_rowsLayout->addWidget(row);
    }
}

QWidget* SiteRulesEditor::makeRow(const SiteRule& rule, int occurrence)
{
    auto* row = new QWidget;
    QHBoxLayout* layout = SettingsControls::row(row, 8);

    VeltoText* domain = text(rule.domain, Role::Mono, VeltoTheme::textPrimary(), false);
    domain->setObjectName(QStringLiteral("domain"));
    domain->setElideMode(Qt::ElideMiddle);
    // One width for every domain, so the controls of the rows line up.
    domain->setFixedWidth(160);
    domain->setToolTip(rule.domain);

    VeltoSwitch* automatic = SettingsControls::switchControl(L("Automatic translation"), rule.auto_, true);
    automatic->setObjectName(QStringLiteral("auto"));
    VeltoText* automaticLabel = text(L("Automatic translation"), Role::Micro, VeltoTheme::textSecondary(), false);

    QComboBox* mode = SettingsControls::picker(Lf("Display mode of %1$@", rule.domain), 150);
    mode->setObjectName(QStringLiteral("mode"));
    QVariantList styles;
    for (const InjectStyle& style : InjectStyle::allCases())
        styles.append(style.rawValue());
    // The options carry raw values, which the handler below turns back into styles. A raw value
    // that names no style is labelled as replace.
    SettingsControls::fill(
        mode, styles,
        [](const QVariant& raw) { return InjectStyle::fromRawValue(raw.toString()).value_or(InjectStyle::replace).displayName(); },
        rule.mode.rawValue());

    auto* remove = new VeltoButton(IconButtonStyle{false, 24, 6});
    remove->setObjectName(QStringLiteral("delete"));
    remove->setSymbol(QStringLiteral("trash"));
    remove->setAccessibleName(L("Delete"));
    remove->setToolTip(L("Delete"));

    layout->addWidget(domain, 0, Qt::AlignVCenter);
    layout->addWidget(automatic, 0, Qt::AlignVCenter);
    layout->addWidget(automaticLabel, 0, Qt::AlignVCenter);
    layout->addWidget(mode, 0, Qt::AlignVCenter);
    layout->addWidget(remove, 0, Qt::AlignVCenter);
    layout->addStretch(1);

    // A copy for the handlers, as `rule` refers into m_rules, which showRules replaces while an
    // old row still awaits deletion.
    const QString key = rule.domain;
    // toggled also fires when code sets the switch, so this is connected after switchControl has
    // set the initial state; otherwise building a row would write to the store.
    connect(automatic, &QAbstractButton::toggled, this,
            [this, key, occurrence](bool on) { setAutomatic(key, occurrence, on); });
    SettingsControls::onChosen(mode, this, [this, key, occurrence](const QVariant& raw) {
        if (const auto style = InjectStyle::fromRawValue(raw.toString()))
            setMode(key, occurrence, *style);
    });
    connect(remove, &QAbstractButton::clicked, this, [this, key] { this->remove(key); });
    return row;
}
#include "moc_SiteRulesEditor.cpp"
