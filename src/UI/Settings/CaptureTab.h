#pragma once

#include "UI/DesignSystem/VeltoSettings.h"

class AppSettings;
class QComboBox;
class SettingsStepper;
class SiteRulesEditor;
class VeltoSettingsRow;

// How pages are captured: the preferred capture method, the site rules of automatic in-page
// translation, and how many paragraphs and characters a capture takes.
class CaptureTab : public VeltoSettingsPage {
    Q_OBJECT

public:
    static constexpr qint64 minimumBlocks = 20;
    static constexpr qint64 maximumBlocks = 2000;
    static constexpr qint64 blocksStep = 20;
    static constexpr qint64 minimumChars = 5000;
    static constexpr qint64 maximumChars = 400000;
    static constexpr qint64 charsStep = 5000;

    explicit CaptureTab(AppSettings& settings, QWidget* parent = nullptr);

    // The limit rows' titles, numbers in plain digits in the interface language.
    static QString blocksTitle(qint64 blocks);
    static QString charsTitle(qint64 chars);

    QComboBox* capturePicker() const { return m_capture; }
    SiteRulesEditor* siteRules() const { return m_siteRules; }
    SettingsStepper* blocksStepper() const { return m_blocks; }
    SettingsStepper* charsStepper() const { return m_chars; }
    VeltoSettingsRow* blocksRow() const { return m_blocksRow; }
    VeltoSettingsRow* charsRow() const { return m_charsRow; }

private:
    void refreshLimits();

    AppSettings& m_settings;
    QComboBox* m_capture;
    SiteRulesEditor* m_siteRules;
    SettingsStepper* m_blocks;
    SettingsStepper* m_chars;
    VeltoSettingsRow* m_blocksRow;
    VeltoSettingsRow* m_charsRow;
};
