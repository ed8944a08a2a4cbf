/*
 * Wraps one inner button, a hover chip or a push button, and runs a two-state cycle around it. A
 * press fetches the text, writes it to the clipboard, switches to the copied state and schedules
 * the way back on the clock. Both directions go through setCopied, which redraws the label and
 * emits the signal only on a real change. Title, symbol and colours are derived from m_copied each
 * time the label is updated, so that flag is the only display state to keep right.
 */
#include "UI/DesignSystem/CopyActionButton.h"

#include "UI/DesignSystem/SystemColors.h"
#include "UI/DesignSystem/VeltoButton.h"
#include "UI/DesignSystem/VeltoSymbols.h"
#include "UI/DesignSystem/VeltoTypography.h"

#include <QClipboard>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>

#include <cmath>

namespace {

constexpr double chipRadius = 6;
constexpr int stateAnimationMs = 150;

HoverButtonStyle chipStyle(bool copied)
{
    return HoverButtonStyle{copied, chipRadius, SystemColors::green()};
}

} // namespace

CopyActionButton::CopyActionButton(const QString& title, const QString& copiedTitle, const QString& systemImage,
                                   Style style, const QFont& font, std::function<QString()> textProvider,
                                   QWidget* parent)
    : QWidget(parent)
    , m_title(title)
    , m_copiedTitle(copiedTitle)
    , m_systemImage(systemImage)
    , m_style(style)
    , m_font(font)
    , m_textProvider(std::move(textProvider))
    , m_clock(UiClock::system())
{
    // Only the chip draws its own fill and symbol colour; updateLabel later tells the two kinds
    // apart by casting m_button.
    if (style == Style::HoverChip) {
        auto* chip = new VeltoButton(chipStyle(false), title, this);
        chip->setLabelFont(font);
        chip->setLabelInsets(QMarginsF(8, 5, 8, 5));
        m_button = chip;
    } else {
        auto* push = new QPushButton(title, this);
        push->setFlat(style == Style::Borderless);
        push->setFont(font);
        m_button = push;
    }
    m_button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(m_button, &QAbstractButton::clicked, this, &CopyActionButton::performCopy);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_button);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    updateLabel(false);
}

CopyActionButton::~CopyActionButton()
{
    // A reset still waiting has no label left to restore.
    if (m_resetTask)
        m_resetTask->cancel();
}

void CopyActionButton::setClock(std::shared_ptr<UiClock> clock)
{
    // A null clock falls back to the system one, so m_clock can be used unchecked. The new clock
    // times only resets scheduled from now on.
    m_clock = clock ? std::move(clock) : UiClock::system();
}

QString CopyActionButton::currentTitle() const
{
    return m_copied ? m_copiedTitle : m_title;
}

QString CopyActionButton::currentSymbol() const
{
    return m_copied ? QStringLiteral("checkmark") : m_systemImage;
}

void CopyActionButton::performCopy()
{
    const QString text = m_textProvider ? m_textProvider() : QString();
    // Without a provider or with an empty text the clipboard keeps its contents and no
    // confirmation appears.
    if (text.isEmpty())
        return;
    // One write replaces every format the clipboard held, so nothing of the earlier contents
    // survives beside the plain text, and no one ever sees an empty clipboard in between.
    auto* data = new QMimeData;
    data->setText(text);
    QGuiApplication::clipboard()->setMimeData(data, QClipboard::Clipboard);

    // The earlier reset must go first, or it would end the renewed confirmation early: presses at
    // 0 and 1000 ms keep the copied state until 2500 ms, not 1500.
    if (m_resetTask)
        m_resetTask->cancel();
    setCopied(true);
    // The guarded pointer turns null when the button is destroyed, so a late callback does
    // nothing.
    QPointer<CopyActionButton> self(this);
    m_resetTask = m_clock->schedule(copiedDurationMs, [self] {
        if (self)
            self->setCopied(false);
    });
}

void CopyActionButton::setCopied(bool copied)
{
    if (m_copied == copied)
        return;
    m_copied = copied;
    updateLabel(true);
    Q_EMIT copiedChanged(copied);
}

void CopyActionButton::updateLabel(bool animate)
{
    const auto& symbolColor = m_copied ? SystemColors::green() : SystemColors::secondaryLabel();
    if (auto* chip = qobject_cast<VeltoButton*>(m_button)) {
        chip->setText(currentTitle());
        chip->setSymbol(currentSymbol());
        chip->setSymbolColor(symbolColor);
        // The fill fades only when the state changes; construction and palette or parent changes
        // pass 0 and take effect at once.
        chip->setButtonStyle(chipStyle(m_copied), animate ? stateAnimationMs : 0);
    } else {
        // The icon is as tall as the label's font in pixels, rounded to whole pixels for QSize.
        const double side = VeltoTypography::pixelSizeOf(m_font);
        m_button->setText(currentTitle());
        m_button->setIcon(VeltoSymbols::icon(currentSymbol(), symbolColor.resolve(this), QFont::Weight(m_font.weight())));
        m_button->setIconSize(QSize(int(std::round(side)), int(std::round(side))));
    }
    // Screen readers get the same title as the screen, and the new title may need another width,
    // hence the geometry update.
    m_button->setAccessibleName(currentTitle());
    updateGeometry();
}

void CopyActionButton::changeEvent(QEvent* event)
{
    // The symbol's colour follows the appearance of the window the button is in.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ParentChange)
        updateLabel(false);
    QWidget::changeEvent(event);
}
#include "moc_CopyActionButton.cpp"
