#pragma once

#include "UI/DesignSystem/VeltoTheme.h"

#include <QWidget>

#include <optional>

class VeltoText;

// An inline message in one of four tones: a symbol in the tone's colour beside the message, on a
// faint wash of that colour with an edge of it. The symbol stays beside the first line however
// many lines the message takes.
class VeltoInlineBanner : public QWidget {
    Q_OBJECT

public:
    enum class Tone { Info, Warning, Success, Danger };

    static QString defaultSymbol(Tone tone);
    static const VeltoTheme::DynamicColor& toneColor(Tone tone);

    // `message` is shown as given (callers pass it already localised); without `icon` the tone's
    // own symbol is shown.
    VeltoInlineBanner(Tone tone, const QString& message, std::optional<QString> icon = std::nullopt,
                      QWidget* parent = nullptr);

    Tone tone() const { return m_tone; }
    QString message() const;
    // The symbol shown: the given icon, else the tone's.
    QString symbol() const { return m_icon ? *m_icon : defaultSymbol(m_tone); }
    VeltoText* messageView() const { return m_message; }
    QWidget* symbolView() const { return m_symbol; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Tone m_tone;
    std::optional<QString> m_icon;
    QWidget* m_symbol;
    VeltoText* m_message;
};
