#pragma once

#include <QWidget>

class VeltoSwitch;

// The About section's two switches: automatic release checks and anonymous usage statistics.
// Each is the key its reader reads in the standard user defaults that reads as on while absent; a change is written
// at once, and the checker and the reports read it at their next turn.
class UpdateAndPrivacyToggles : public QWidget {
    Q_OBJECT

public:
    explicit UpdateAndPrivacyToggles(QWidget* parent = nullptr);

    VeltoSwitch* automaticUpdatesSwitch() const { return m_updates; }
    VeltoSwitch* shareStatisticsSwitch() const { return m_statistics; }

private:
    VeltoSwitch* m_updates;
    VeltoSwitch* m_statistics;
};
