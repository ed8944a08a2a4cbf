/*
 * Offers to copy the community edition's data and, once the user has ticked categories, runs the
 * copy as a coroutine. The sheet has two states in one widget tree, the offer and the checklist,
 * and rebuild() derives size, visibility and texts from m_choosing, m_selected, m_result and
 * m_busy. A change of state therefore sets the members first and then calls rebuild() or
 * refreshButtons(). importSelected() hands copies of the runner and the selection to runImport(),
 * which either accepts the dialog or stores the failure text and shows the checklist again.
 */
#include "UI/Settings/CommunityImportSheet.h"

#include "Translate/ErrorDescription.h"
#include "UI/DesignSystem/SystemColors.h"
#include "UI/DesignSystem/VeltoButton.h"
#include "UI/DesignSystem/VeltoButtonStyles.h"
#include "UI/DesignSystem/VeltoText.h"
#include "UI/DesignSystem/VeltoTheme.h"
#include "Util/Localization.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

// An empty std::function tests false, so a caller that passes no runner gets the real import.
CommunityImportSheet::CommunityImportSheet(QWidget* parent, Runner runner)
    : QDialog(parent)
    , m_runner(runner ? std::move(runner) : Runner(&CommunityEditionImport::run))
{
    setObjectName(QStringLiteral("communityImportSheet"));
    setWindowTitle(L("Import from community Veltora"));
    setWindowModality(Qt::WindowModal);
    setFixedSize(sheetWidth, offerHeight);

    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(inset, inset, inset, inset);
    m_layout->setSpacing(rowSpacing);

    auto* title = new VeltoText(L("Import from community Veltora"), VeltoTypography::Role::CardTitle,
                                VeltoTheme::textPrimary(), this);
    title->setWeight(QFont::DemiBold);
    title->setWrapping(false);
    m_layout->addWidget(title);

    m_layout->addWidget(new VeltoText(L("Community Veltora data was found. Copy selected data to Veltora Pro? The "
                                        "community edition stays unchanged."),
                                      VeltoTypography::Role::Body, VeltoTheme::textPrimary(), this));

    m_checklist = new QWidget(this);
    auto* checklist = new QVBoxLayout(m_checklist);
    checklist->setContentsMargins(0, 0, 0, 0);
    checklist->setSpacing(checklistSpacing);
    for (const CommunityImportCategory& category : CommunityImportCategory::allCases()) {
        auto* box = new QCheckBox(category.title(), m_checklist);
        box->setObjectName(QStringLiteral("import-") + category.rawValue());
        // Ticked before the connection below is made. A toggled signal at this point would reach
        // setSelected() and rebuild(), which use m_runningNote, m_failure and m_primary, and none
        // of those exists yet.
        box->setChecked(m_selected.contains(category));
        connect(box, &QCheckBox::toggled, this, [this, category](bool on) { setSelected(category, on); });
        m_toggles.insert(category.index(), box);
        checklist->addWidget(box);
    }
    checklist->addWidget(new VeltoText(L("Global shortcuts and gestures can conflict when both editions are running."),
                                       VeltoTypography::Role::Caption, VeltoTheme::textSecondary(), m_checklist));
    // The amber of the theme is its orange.
    m_runningNote = new VeltoText(L("Quit community Veltora before importing files. Settings can be imported while it "
                                    "runs."),
                                  VeltoTypography::Role::Caption, VeltoTheme::warning(), m_checklist);
    checklist->addWidget(m_runningNote);
    m_checklist->hide();
    m_layout->addWidget(m_checklist);

    m_failure = new VeltoText(QString(), VeltoTypography::Role::Caption, SystemColors::red(), this);
    m_failure->setObjectName(QStringLiteral("importFailure"));
    m_failure->hide();
    m_layout->addWidget(m_failure);
    // The sheet's height is fixed, so this stretch takes up what the content leaves free and keeps
    // the buttons at the bottom in both states.
    m_layout->addStretch(1);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    m_doNotImport = new VeltoButton(VeltoSecondaryButtonStyle{}, L("Do not import"), this);
    m_maybeLater = new VeltoButton(VeltoSecondaryButtonStyle{}, L("Maybe later"), this);
    m_primary = new VeltoButton(VeltoPrimaryButtonStyle{}, L("Choose what to import…"), this);
    connect(m_doNotImport, &QAbstractButton::clicked, this, &QDialog::reject);
    connect(m_maybeLater, &QAbstractButton::clicked, this, &QDialog::reject);
    // One button serves both steps. The lambda reads m_choosing at the click, so the connection
    // never has to change when the label does.
    connect(m_primary, &QAbstractButton::clicked, this, [this] {
        if (m_choosing)
            importSelected();
        else
            chooseWhatToImport();
    });
    buttons->addWidget(m_doNotImport);
    buttons->addWidget(m_maybeLater);
    buttons->addStretch(1);
    buttons->addWidget(m_primary);
    m_layout->addLayout(buttons);

    rebuild();
}

CommunityImportSheet* CommunityImportSheet::present(QWidget* parent)
{
    // The parent's top-level window is used, so that window modality covers the whole window and
    // not just the widget that asked. A null parent gives a sheet without a parent.
    auto* sheet = new CommunityImportSheet(parent ? parent->window() : nullptr);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->open();
    return sheet;
}

// Returns nullptr for a category that has no check box.
QCheckBox* CommunityImportSheet::toggle(CommunityImportCategory category) const
{
    return m_toggles.value(category.index());
}

void CommunityImportSheet::chooseWhatToImport()
{
    m_choosing = true;
    rebuild();
}

// Called both by the check boxes and from code. When code ticks an unticked box, setChecked()
// emits toggled and enters this method once more; the box then already matches `on`, so the nested
// call goes no deeper and both calls end in rebuild().
void CommunityImportSheet::setSelected(CommunityImportCategory category, bool on)
{
    if (on)
        m_selected.insert(category);
    else
        m_selected.remove(category);
    if (QCheckBox* box = toggle(category); box && box->isChecked() != on)
        box->setChecked(on);
    rebuild();
}

void CommunityImportSheet::importSelected()
{
    if (m_busy || m_selected.isEmpty())
        return;
    // Set before the coroutine starts, because a QCoro task runs at once up to its first
    // suspension. A runner that fails without suspending has already cleared the flag when
    // runImport() returns, and setting it afterwards would leave the button disabled.
    m_busy = true;
    refreshButtons();
    runImport(this, m_runner, m_selected);
}

// Static, with all its parameters taken by value, so that they live in the coroutine's frame. The
// sheet can be closed and deleted while the import is suspended, and the runner and categories
// must outlast it.
QCoro::Task<> CommunityImportSheet::runImport(QPointer<CommunityImportSheet> self, Runner runner,
                                              CommunityEditionImport::Categories categories)
{
    std::exception_ptr failure;
    try {
        co_await runner(std::move(categories));
    } catch (...) {
        failure = std::current_exception();
    }
    // The guarded pointer is null once the sheet is gone. Nothing of the sheet may be touched
    // before this check, which covers success and failure alike.
    if (!self)
        co_return;
    if (!failure) {
        // accept() emits finished, so handlers connected directly to it still see busy() as true.
        self->accept();
        self->m_busy = false;
        co_return;
    }
    // The reason stays until the sheet closes or a later failure replaces it.
    try {
        std::rethrow_exception(failure);
    } catch (const CommunityImportError& e) {
        self->m_result = e.description();
    } catch (...) {
        self->m_result = localizedDescription(std::current_exception());
    }
    self->m_busy = false;
    self->rebuild();
}

void CommunityImportSheet::rebuild()
{
    setFixedSize(sheetWidth, m_choosing ? checklistHeight : offerHeight);
    m_checklist->setVisible(m_choosing);
    // Asked at every rebuild: the community edition may start or quit while the sheet is open.
    m_runningNote->setVisible(m_choosing && CommunityEditionImport::isCommunityRunning());
    m_failure->setText(m_result.value_or(QString()));
    m_failure->setVisible(m_result.has_value());
    refreshButtons();
}

// While offering, the primary button is always enabled. On the checklist it needs at least one
// ticked category and no import under way, so unticking the last box disables it.
void CommunityImportSheet::refreshButtons()
{
    m_primary->setText(m_choosing ? L("Import selected") : L("Choose what to import…"));
    m_primary->setEnabled(!m_choosing || (!m_busy && !m_selected.isEmpty()));
}

void CommunityImportSheet::keyPressEvent(QKeyEvent* event)
{
    // Return closes without importing, whichever control has the focus: the safe answer is the
    // default one.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        m_doNotImport->click();
        return;
    }
    QDialog::keyPressEvent(event);
}
#include "moc_CommunityImportSheet.cpp"
