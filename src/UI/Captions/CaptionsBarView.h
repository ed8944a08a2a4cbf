#pragma once

#include "UI/Captions/LiveCaptionsController.h"

#include <QFont>
#include <QPointer>
#include <QRectF>
#include <QUuid>
#include <QWidget>

#include <memory>
#include <optional>

class PanelOpacitySource;

// The caption bar: a dark card pinned to the bottom of the caption window with a header (running
// dot, language pair, audio source, drag hint) and the last two caption lines. Everything above
// the card is transparent. It follows every published change of the controller and of the panel
// opacity preference. Always dark, whatever the desktop's appearance.
class CaptionsBarView : public QWidget {
    Q_OBJECT

public:
    // Text sizes in points by the caption font size.
    struct FontSizes {
        double primary;
        double secondary;
        double status;
        bool operator==(const FontSizes&) const = default;
    };
    static FontSizes fontSizes(LiveCaptionsController::CaptionFontSize size);
    // What the card is drawn at for a stored panel opacity: clamped to 0.5…1.0; not a number
    // draws at 1.0.
    static double cardOpacity(double panelOpacity);

    // One shown caption line.
    struct Row {
        enum class Secondary { none, source, status };
        QUuid id;
        QString primary;
        Secondary secondaryKind = Secondary::none;
        QString secondary;
        double opacity = 1;
        bool dividerAbove = false;
    };

    // What the card shows, decided from the controller alone.
    struct Content {
        bool running = false;
        QString languageLabel;
        // "· System Audio" and the like; none for the microphone alone.
        std::optional<QString> sourceLabel;
        bool draggable = false;
        // The drag hint or the product line at the header's end.
        QString trailingLabel;
        // Shown instead of rows while there are none.
        std::optional<QString> emptyText;
        QList<Row> rows;
        FontSizes fonts{18, 13, 12};
    };
    static Content content(const LiveCaptionsController& controller);

    // `opacity` null reads the process's panel opacity source.
    explicit CaptionsBarView(LiveCaptionsController& controller, std::shared_ptr<PanelOpacitySource> opacity = {},
                             QWidget* parent = nullptr);

    const Content& currentContent() const { return m_content; }
    // The card's rectangle in this view, at the bottom edge, as high as its content needs.
    QRectF cardRect() const;
    double currentOpacity() const;

    static constexpr double horizontalInset = 24;
    static constexpr double bottomInset = 12;

Q_SIGNALS:
    // The card's rectangle changed (the window reshapes itself to it).
    void cardRectChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh();
    double cardHeight(double width) const;

    LiveCaptionsController& m_controller;
    std::shared_ptr<PanelOpacitySource> m_opacity;
    Content m_content;
    QRectF m_cardRect;
};
