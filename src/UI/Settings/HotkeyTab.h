#pragma once

#include "UI/DesignSystem/VeltoInlineBanner.h"
#include "Hotkey/HotkeySpec.h"
#include "UI/DesignSystem/VeltoSettings.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <optional>

class AppSettings;
class HotkeyCenter;
class HotkeyField;
class VeltoButton;
class VeltoInlineBanner;
class VeltoSettingsSection;
class QVBoxLayout;

// Every shortcut of the application in a row with its recorder. A recorded combination is
// refused when it would interrupt typing, send mail, take another row's shortcut or one of the
// workbench's menu keys; the reason shows in a warning under the rows. Also restores the
// defaults and lists the registration problems the hotkey registry reports.
class HotkeyTab : public VeltoSettingsPage {
    Q_OBJECT

public:
    // What a row's shortcut must avoid.
    struct Rules {
        // Works only inside the application's windows, beside the workbench's menu keys.
        bool appOnly = false;
        // Must not be Shift alone with a key.
        bool avoidsTypingKeys = false;
        // Must not be what mail services send with.
        bool avoidsMailSend = false;
    };

    // The answer for a combination recorded on a row: whether to take it, and the refusal to
    // show (none clears the one shown).
    struct Verdict {
        bool accepted = false;
        std::optional<QString> issue;
        bool operator==(const Verdict&) const = default;
    };

    // Tests `recorded` for the row titled `title` whose shortcut is `current`, against the
    // shortcuts of all rows (`assigned`). The first rule that applies decides: typing keys,
    // mail sending, the row's own shortcut (taken, nothing changes), another row's shortcut or a
    // reserved menu key, else taken.
    static Verdict accepts(const HotkeySpec& recorded, const QString& title, const HotkeySpec& current,
                           const QList<HotkeySpec>& assigned, Rules rules);
    // Whether another program holds the combination as a global shortcut (a test grab that the
    // display server refuses); such a combination would never reach the application.
    static bool heldByAnotherProgram(const HotkeySpec& spec);

    HotkeyTab(HotkeyCenter& hotkeys, AppSettings& settings, QWidget* parent = nullptr);

    // The recorder of each row, in the order of the page.
    QList<HotkeyField*> fields() const { return m_fields; }
    VeltoButton* restoreButton() const { return m_restore; }
    // The refusal shown, if any.
    std::optional<QString> recordingIssue() const { return m_recordingIssue; }
    // The warning with the refusal, or nullptr.
    VeltoInlineBanner* recordingIssueBanner() const { return m_issueBanner; }
    // The "needs adjustment" section, or nullptr while the registry reports nothing.
    VeltoSettingsSection* registrationIssuesSection() const { return m_registrationSection; }

    void restoreDefaults();

private:
    struct Row;
    static const QList<Row>& rowTable();
    QWidget* makeRow(const Row& row);
    void store(void (AppSettings::*set)(const HotkeySpec&), const HotkeySpec& spec);
    void setRecordingIssue(std::optional<QString> issue);
    void showRegistrationIssues(const QStringList& issues);

    HotkeyCenter& m_hotkeys;
    AppSettings& m_settings;
    std::optional<QString> m_recordingIssue;
    QList<HotkeyField*> m_fields;
    VeltoButton* m_restore = nullptr;
    QPointer<VeltoInlineBanner> m_issueBanner;
    QPointer<VeltoSettingsSection> m_registrationSection;
    QWidget* m_registrationSlot = nullptr;
    QWidget* m_issueSlot = nullptr;
};
