/*
 * Lays out the result panel for decoded code payloads: a header with drag area, pin and close
 * buttons, the payload list, and a footer of actions. The constructor builds and wires everything
 * once, and the payload list does not change afterwards. The pin state is what varies: the drag
 * area and the pin button both go through setPinned, which has refreshPin redraw the button.
 * Closing and translating are handed to the callbacks passed in, and either callback may be empty.
 */
#include "UI/Screen/ScreenshotQRResultView.h"

#include "UI/DesignSystem/CopyActionButton.h"
#include "UI/DesignSystem/FloatingPanelDragArea.h"
#include "UI/DesignSystem/VeltoButton.h"
#include "UI/DesignSystem/VeltoTypography.h"
#include "UI/Screen/RegionResultParts.h"
#include "Util/Localization.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QTextEdit>
#include <QVBoxLayout>

// Returns at the first match, so list order decides: for a plain text, a mailto address and two
// https addresses, the third entry is returned and the fourth is not looked at. An empty list
// gives nullopt.
std::optional<QUrl> ScreenshotQRResultView::primaryURL(const QStringList& payloads)
{
    for (const QString& payload : payloads) {
        const QUrl url(payload, QUrl::StrictMode);
        // A bare host name parses as a valid relative URL, so validity alone is not enough; the
        // empty scheme is what rules it out.
        if (!url.isValid() || url.scheme().isEmpty())
            continue;
        const QString scheme = url.scheme().toLower();
        if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
            return url;
    }
    return std::nullopt;
}

ScreenshotQRResultView::ScreenshotQRResultView(const QStringList& payloads,
                                               std::function<void(const QString&)> onTranslate,
                                               std::function<void()> onClose, QWidget* parent)
    : QWidget(parent)
    , m_payloads(payloads)
    , m_onTranslate(std::move(onTranslate))
    , m_onClose(std::move(onClose))
{
    QVBoxLayout* column = RegionResultParts::makePanelColumn(this, 14);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(14, 8, 14, 8);
    header->setSpacing(8);
    // This callback sets the pin rather than toggling it, so running it again leaves the panel
    // pinned. The button below toggles.
    m_dragArea = new FloatingPanelDragArea(L("Identify QR code (copied)"), QStringLiteral("qrcode.viewfinder"),
                                           [this] { setPinned(true); });
    header->addWidget(m_dragArea, 1);
    m_pinButton = RegionResultParts::makeIconButton(false, QStringLiteral("pin"), QFont::Medium);
    connect(m_pinButton, &QAbstractButton::clicked, this, [this] { setPinned(!m_pinned); });
    header->addWidget(m_pinButton);
    m_closeButton = RegionResultParts::makeCloseButton([this] {
        if (m_onClose)
            m_onClose();
    });
    header->addWidget(m_closeButton);
    column->addLayout(header);
    column->addWidget(RegionResultParts::makeDivider());

    m_text = RegionResultParts::makeListView();
    RegionResultParts::fillRows(m_text, RegionResultParts::payloadRows(payloads));
    // The stretch of 1 gives the list the spare height, so header and footer keep their own.
    column->addWidget(m_text, 1);
    column->addWidget(RegionResultParts::makeDivider());

    auto* footer = new QHBoxLayout;
    footer->setContentsMargins(14, 10, 14, 10);
    footer->setSpacing(8);
    const QFont callout = VeltoTypography::systemFont(12, QFont::Normal);
    // Without a web address the button is not created and m_openLink stays null, so users of
    // openLinkButton() must check it.
    if (const std::optional<QUrl> link = primaryURL(payloads)) {
        m_openLink = new VeltoButton(VeltoPrimaryButtonStyle{true}, L("Open link"));
        m_openLink->setSymbol(QStringLiteral("safari"));
        m_openLink->setLabelFont(callout);
        // `link` ends with this if statement, so the click handler needs its own copy of the URL.
        const QUrl url = *link;
        // Only web addresses get here, so no other scheme is ever handed to the desktop.
        connect(m_openLink, &QAbstractButton::clicked, this, [url] { QDesktopServices::openUrl(url); });
        footer->addWidget(m_openLink);
    }
    m_translate = new VeltoButton(VeltoSecondaryButtonStyle{true}, L("Translate content"));
    m_translate->setLabelFont(callout);
    m_translate->setEnabled(!payloads.isEmpty());
    connect(m_translate, &QAbstractButton::clicked, this, [this] {
        // All payloads go out in one call, one per line: "a" and "b" arrive as "a\nb".
        if (m_onTranslate && !m_payloads.isEmpty())
            m_onTranslate(m_payloads.join(QLatin1Char('\n')));
    });
    footer->addWidget(m_translate);
    footer->addStretch(1);
    // The copy button's callback runs long after the constructor's reference parameter may have
    // gone, so it captures this copy by value.
    const QStringList copied = payloads;
    m_copyButton = new CopyActionButton(L("Copy"), L("Copied"), QStringLiteral("doc.on.doc"),
                                        CopyActionButton::Style::Bordered, callout,
                                        [copied] { return copied.join(QLatin1Char('\n')); });
    footer->addWidget(m_copyButton);
    column->addLayout(footer);

    // Gives the button its first tool tip and its pinned or unpinned look; it must come after
    // m_pinButton is created.
    refreshPin();
}

void ScreenshotQRResultView::setPinned(bool pinned)
{
    if (m_pinned == pinned)
        return;
    m_pinned = pinned;
    refreshPin();
}

// Style, symbol and tool tip are all derived from m_pinned here, so they cannot disagree as long
// as changes go through setPinned.
void ScreenshotQRResultView::refreshPin()
{
    m_pinButton->setButtonStyle(IconButtonStyle{m_pinned, 26, 6});
    m_pinButton->setSymbol(m_pinned ? QStringLiteral("pin.fill") : QStringLiteral("pin"));
    m_pinButton->setToolTip(m_pinned ? L("Pinned") : L("Fixed result floating layer"));
}
#include "moc_ScreenshotQRResultView.cpp"
