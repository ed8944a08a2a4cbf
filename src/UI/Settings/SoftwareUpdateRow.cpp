/*
 * Builds one settings row from the account store's update state and replaces the whole row
 * whenever that state changes. The constructor makes the column once, fills it through rebuild()
 * and then ties rebuild() to the store's signal, so no existing row is ever patched. A click on
 * the check button only starts a check in the store; what it finds comes back as a new state. A
 * pointer to the row or its buttons therefore holds only until the next rebuild.
 */
#include "UI/Settings/SoftwareUpdateRow.h"

#include "App/Account/AccountSessionStore.h"
#include "Translate/InterfaceLanguage.h"
#include "UI/DesignSystem/VeltoButton.h"
#include "UI/DesignSystem/VeltoSettings.h"
#include "UI/Settings/SettingsControls.h"
#include "Util/Localization.h"
#include "Util/Network/NetworkSession.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

using Kind = AppUpdateCheckState::Kind;

SoftwareUpdateRow::SoftwareUpdateRow(AccountSessionStore& account, QWidget* parent)
    : QWidget(parent)
    , m_account(account)
{
    setObjectName(QStringLiteral("softwareUpdateRow"));
    m_layout = SettingsControls::column(this, 0);
    rebuild();
    connect(&m_account, &AccountSessionStore::updateStateChanged, this, &SoftwareUpdateRow::rebuild);
}

std::optional<QString> SoftwareUpdateRow::statusSubtitle(const AppUpdateCheckState& state)
{
    const QString language = InterfaceLanguage::currentCode();
    switch (state.kind()) {
    case Kind::upToDate:
        return Localization::format(L("Veltora Pro v%1$@ is up to date."), {state.text()}, language);
    case Kind::available: {
        // info() is read for this kind alone and relies on an available state carrying one.
        const AppUpdateInfo& info = *state.info();
        const QString notes = info.notesPreview();
        // With version 2.1 and no notes the text ends at "v2.1 is available.", so no colon is left
        // dangling.
        if (notes.isEmpty())
            return Localization::format(L("New version v%1$@ is available."), {info.version}, language);
        return Localization::format(L("New version v%1$@ is available: %2$@"), {info.version, notes}, language);
    }
    case Kind::failed:
        return state.text();
    case Kind::idle:
    case Kind::checking:
        break;
    }
    return std::nullopt;
}

void SoftwareUpdateRow::rebuild()
{
    if (m_row) {
        // Later: the change may come from the row's own button.
        m_row->hide();
        m_row->deleteLater();
    }
    const AppUpdateCheckState state = m_account.updateState();
    auto* controls = new QWidget;
    QHBoxLayout* layout = SettingsControls::row(controls, 8);
    // Cleared because the button exists only in the available state; otherwise downloadButton()
    // would still point into the row that is about to be deleted.
    m_download = nullptr;
    if (state.kind() == Kind::available) {
        // The click handler below keeps its own copy of the address, since this copy ends with the
        // call.
        const AppUpdateInfo info = *state.info();
        m_download = new VeltoButton(
            VeltoPrimaryButtonStyle{true},
            Localization::format(L("Download v%1$@"), {info.version}, InterfaceLanguage::currentCode()));
        m_download->setObjectName(QStringLiteral("downloadButton"));
        m_download->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        // The address came from a server reply: only https, or http to this machine, goes out.
        connect(m_download, &QAbstractButton::clicked, this, [url = info.downloadURL] { AppUpdateDownload::open(url); });
        layout->addWidget(m_download, 0, Qt::AlignVCenter);
    }
    const bool checking = state.kind() == Kind::checking;
    m_check = SettingsControls::secondaryButton(checking ? L("Checking…") : L("Check for updates"));
    m_check->setObjectName(QStringLiteral("checkForUpdatesButton"));
    // Disabled during a check, so this row cannot start a second one; the rebuild for the next
    // state makes an enabled button again.
    m_check->setEnabled(!checking);
    connect(m_check, &QAbstractButton::clicked, this, [this] {
        // Not awaited: the outcome arrives through updateStateChanged, not as a result here.
        QCoro::Task<> checking = m_account.checkForUpdates(NetworkSession::shared());
        Q_UNUSED(checking);
    });
    layout->addWidget(m_check, 0, Qt::AlignVCenter);
    m_row = new VeltoSettingsRow(L("Software update"), statusSubtitle(state), controls);
    m_layout->addWidget(m_row);
}
#include "moc_SoftwareUpdateRow.cpp"
