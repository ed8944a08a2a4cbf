#pragma once

#include "Translate/Engines/LLMCapabilityState.h"

#include <QString>
#include <QWidget>

#include <optional>

// One measured capability of the custom model: a capsule with the capability's symbol, its title
// and a symbol of its state in the state's colour. Its help is the probe's reason when there is
// one, otherwise what the state means.
class CapabilityBadge : public QWidget {
    Q_OBJECT

public:
    CapabilityBadge(const QString& title, const QString& icon, LLMCapabilityState state,
                    std::optional<QString> detail, QWidget* parent = nullptr);

    static QString stateSymbol(LLMCapabilityState state);
    static QString defaultHelp(LLMCapabilityState state);

    QString title() const { return m_title; }
    QString icon() const { return m_icon; }
    LLMCapabilityState state() const { return m_state; }
    QString stateSymbol() const { return stateSymbol(m_state); }
    QString help() const { return toolTip(); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_title;
    QString m_icon;
    LLMCapabilityState m_state;
};
