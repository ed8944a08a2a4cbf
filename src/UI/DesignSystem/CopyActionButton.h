#pragma once

#include "UI/DesignSystem/UiClock.h"

#include <QFont>
#include <QWidget>

#include <functional>
#include <memory>

class QAbstractButton;

// A button that puts a text on the clipboard and confirms it: for 1.5 s after the last press its
// label turns into a green checkmark and the copied title. The text is asked for at the moment
// of the press, so the button always copies what its owner shows then.
class CopyActionButton : public QWidget {
    Q_OBJECT

public:
    enum class Style {
        Bordered,   // the desktop's ordinary push button
        Borderless, // a flat push button
        HoverChip,  // a hover button that fills green while the copy is confirmed
    };

    static constexpr int copiedDurationMs = 1500;

    // `title` and `copiedTitle` are shown as given (callers pass them already localised);
    // `systemImage` names the symbol shown at rest.
    CopyActionButton(const QString& title, const QString& copiedTitle, const QString& systemImage, Style style,
                     const QFont& font, std::function<QString()> textProvider, QWidget* parent = nullptr);
    ~CopyActionButton() override;

    // Copies the provider's text, if it is not empty, and shows (or renews) the copied state.
    void performCopy();

    bool isCopied() const { return m_copied; }
    Style style() const { return m_style; }
    QAbstractButton* button() const { return m_button; }
    // The label's text now: the copied title while the copy is confirmed, else the title.
    QString currentTitle() const;
    QString currentSymbol() const;

    // The clock that ends the copied state.
    void setClock(std::shared_ptr<UiClock> clock);

Q_SIGNALS:
    void copiedChanged(bool copied);

protected:
    void changeEvent(QEvent* event) override;

private:
    void setCopied(bool copied);
    void updateLabel(bool animate);

    QString m_title;
    QString m_copiedTitle;
    QString m_systemImage;
    Style m_style;
    QFont m_font;
    std::function<QString()> m_textProvider;
    QAbstractButton* m_button;
    bool m_copied = false;
    std::shared_ptr<UiClock> m_clock;
    std::shared_ptr<UiClock::Pending> m_resetTask;
};
