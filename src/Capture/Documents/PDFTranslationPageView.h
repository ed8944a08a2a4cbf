#pragma once

#include <QFont>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QPainter;
class QPaintDevice;
class QTextLayout;

// What the pages of a bilingual PDF are drawn and measured with. Everything is in points on a
// 72 dpi device, so one unit is one PDF point.
namespace PDFPageText {

// The face list of drawn pages: DejaVu Sans, then the Noto Sans CJK face of the translation's
// language (left to fontconfig, Chinese came out in the Japanese face).
QFont font(double points, const QString& languageCode, QFont::Weight weight = QFont::Normal);
// The device every text is laid out against before it is drawn (72 dpi), so what was measured is
// what is drawn.
QPaintDevice* measuringDevice();

// A text laid out in a column: one layout per paragraph (split at line feeds), `lineSpacing`
// between lines and `paragraphSpacing` more between paragraphs, lines as high as the face with
// its leading.
struct Column {
    std::vector<std::unique_ptr<QTextLayout>> paragraphs;
    double height = 0;

    Column();
    Column(Column&&) noexcept;
    Column& operator=(Column&&) noexcept;
    ~Column();

    void draw(QPainter& painter, QPointF topLeft) const;
};
Column column(const QString& text, const QFont& font, double width, double lineSpacing, double paragraphSpacing);

// A text on one line, never wrapped: its layout, natural width and height (with leading).
struct Line {
    std::unique_ptr<QTextLayout> layout;
    double width = 0;
    double height = 0;

    Line();
    Line(Line&&) noexcept;
    Line& operator=(Line&&) noexcept;
    ~Line();

    void draw(QPainter& painter, QPointF topLeft) const;
};
Line line(const QString& text, const QFont& font);

} // namespace PDFPageText

// A text page of a bilingual PDF: a piece of one source page's translation under a heading and a
// rule, with the source's name in the footer. Drawn in the page's top-left space, in the light
// appearance (a PDF has no dark mode).
class PDFTranslationPageView {
public:
    static constexpr double margin = 42;
    static constexpr double headingTop = 30;
    static constexpr double ruleTop = 60;
    static constexpr double bodyTop = 78;
    static constexpr double footerFromBottom = 30;
    static constexpr double bodySize = 13;
    static constexpr double lineSpacing = 5;
    static constexpr double paragraphSpacing = 7;

    QString text;
    QString pageTitle;
    QString sourceName;
    QSizeF size;
    QString languageCode; // of the translation, for its faces

    // Draws the whole page onto `painter`, whose origin is the page's top-left corner.
    void draw(QPainter& painter) const;

    // The body's box: 42 from the left and right, 78 from the top, 48 from the bottom.
    static QSizeF bodySizeFor(QSizeF pageSize);

    // `text` cut into pieces that each fill one text page of `pageSize`, measured with the body's
    // face and spacing in the box paginate's own minimum (280 × 380) keeps usable. Positions count
    // UTF-16 units; white space at a cut belongs to no piece. Never empty: a text without
    // anything to show gives the one notice "(No translation on this page)".
    static QStringList paginate(const QString& text, QSizeF pageSize, const QString& languageCode);
};
