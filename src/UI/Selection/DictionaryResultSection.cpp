/*
 * Builds the dictionary part of a result card from data fixed at construction. The constructor
 * adds a divider and a header, then the entry card from makeEntryCard, a searching row, or nothing
 * more. A click on a pronunciation button hands the word and a language code to the onSpeak hook.
 * There is no update step here, so going from loading to a found entry takes a new section.
 */
#include "UI/Selection/DictionaryResultSection.h"

#include "UI/DesignSystem/SystemTextStyles.h"
#include "UI/DesignSystem/VeltoButton.h"
#include "UI/DesignSystem/VeltoTheme.h"
#include "UI/Selection/SelectionCardParts.h"
#include "Util/Localization.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

using namespace CardParts;

namespace {

// The object name is shared by the headings of phrases and examples and by the synonyms label, so
// it marks a kind of label and not a single one.
QWidget* heading(const QString& text)
{
    auto* label = new Text(text, SystemTextStyles::weighted(SystemTextStyles::caption(), QFont::Medium), secondary());
    label->setObjectName(QStringLiteral("heading"));
    return label;
}

} // namespace

// Joins the meanings with a full-width semicolon and no spaces: run and jog become run；jog. An
// empty list gives an empty string.
QString DictionaryResultSection::joinedMeanings(const QStringList& meanings)
{
    return meanings.join(QChar(0xFF1B));
}

DictionaryResultSection::DictionaryResultSection(std::optional<DictionaryEntry> entry, bool loading, SpeakHook onSpeak,
                                                 QWidget* parent)
    : QWidget(parent)
    , m_entry(std::move(entry))
    , m_loading(loading)
    , m_onSpeak(std::move(onSpeak))
{
    setObjectName(QStringLiteral("dictionarySection"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(9);
    column->addWidget(new Divider);

    auto* header = new QHBoxLayout;
    header->setSpacing(6);
    header->addWidget(new Symbol(QStringLiteral("character.book.closed.fill"), SystemTextStyles::caption(),
                                 VeltoTheme::accent()));
    auto* title = new Text(L("Dictionary definition"), SystemTextStyles::weighted(SystemTextStyles::caption(), QFont::Medium),
                           VeltoTheme::accent());
    title->setWordWrap(false);
    header->addWidget(title);
    header->addStretch(1);
    if (m_entry) {
        QWidget* source = tag(m_entry->sourceLabel, SystemTextStyles::caption2(), secondary(), primary(), 0.06, 1000);
        source->setObjectName(QStringLiteral("sourceLabel"));
        header->addWidget(source);
    }
    column->addLayout(header);

    // A found entry wins over the loading flag. With neither, the section ends after its header.
    if (m_entry) {
        column->addWidget(makeEntryCard(*m_entry));
    } else if (m_loading) {
        auto* row = new QHBoxLayout;
        row->setSpacing(6);
        row->addWidget(new Spinner(12));
        auto* searching = new Text(L("Searching for phonetic symbols and dictionary definitions..."),
                                   SystemTextStyles::caption(), secondary());
        searching->setObjectName(QStringLiteral("searching"));
        row->addWidget(searching, 1);
        column->addLayout(row);
    }
}

// Builds the card from top to bottom: the word with its pronunciation buttons, a row for each
// definition, then phrases, examples and synonyms. Each of the last three is left out together
// with its heading when its list is empty. Rows for definitions, phrases and examples carry the
// item's id in their object name, so rows of one kind can be told apart.
QWidget* DictionaryResultSection::makeEntryCard(const DictionaryEntry& entry)
{
    auto* card = new Surface(primary(), 0.035, 10);
    card->setObjectName(QStringLiteral("entryCard"));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(10, 10, 10, 10);
    column->setSpacing(8);

    auto* wordRow = new QHBoxLayout;
    wordRow->setSpacing(8);
    auto* word = new Text(entry.word, SystemTextStyles::headline(), primary());
    word->setObjectName(QStringLiteral("word"));
    word->setWordWrap(false);
    wordRow->addWidget(word);
    // Makes one pronunciation button. The reference to entry is used just while the card is being
    // built; the click handler outlives this method and therefore takes copies of the word and the
    // language.
    auto speakButton = [this, &entry](const QString& label, const QString& language) {
        auto* button = new VeltoButton(HoverButtonStyle{false, 6, VeltoTheme::accent()}, label);
        button->setSymbol(QStringLiteral("speaker.wave.2"));
        button->setLabelFont(SystemTextStyles::caption());
        button->setLabelInsets(QMarginsF(7, 3, 7, 3));
        const QString text = entry.word;
        // The word is read, never the phonetic notation.
        connect(button, &QAbstractButton::clicked, this, [this, text, language] {
            // The hook is optional, and without it a click does nothing.
            if (m_onSpeak)
                m_onSpeak(text, language);
        });
        return button;
    };
    // The button exists only if the entry has this phonetic; otherwise m_us is left untouched. The
    // notation appears in the label, while the code en-US is what the hook receives. The British
    // button follows the same pattern.
    if (entry.phoneticUS) {
        m_us = speakButton(Lf("US %1$@", *entry.phoneticUS), QStringLiteral("en-US"));
        wordRow->addWidget(m_us);
    }
    if (entry.phoneticUK) {
        m_british = speakButton(Lf("British %1$@", *entry.phoneticUK), QStringLiteral("en-GB"));
        wordRow->addWidget(m_british);
    }
    wordRow->addStretch(1);
    column->addLayout(wordRow);

    for (const DictionaryEntry::Definition& definition : entry.definitions) {
        auto* row = new QWidget;
        row->setObjectName(QStringLiteral("definition:") + definition.id());
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(6);
        // The tag has no stretch and sits at the top, so it stays beside the first line when the
        // meanings wrap over several.
        layout->addWidget(tag(definition.partOfSpeech, SystemTextStyles::weighted(SystemTextStyles::caption(), QFont::DemiBold),
                              VeltoTheme::accent(), VeltoTheme::accent(), 0.10, 5),
                          0, Qt::AlignTop);
        auto* meanings = new Text(joinedMeanings(definition.meanings), SystemTextStyles::callout(), primary());
        meanings->setObjectName(QStringLiteral("meanings"));
        layout->addWidget(meanings, 1, Qt::AlignTop);
        column->addWidget(row);
    }

    if (!entry.phrases.isEmpty()) {
        auto* block = new QVBoxLayout;
        block->setSpacing(4);
        block->addWidget(heading(L("Common combinations")));
        for (const DictionaryEntry::Phrase& phrase : entry.phrases) {
            auto* row = new QWidget;
            row->setObjectName(QStringLiteral("phrase:") + phrase.id());
            auto* layout = new QHBoxLayout(row);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->setSpacing(6);
            layout->addWidget(new Text(phrase.phrase, SystemTextStyles::weighted(SystemTextStyles::caption(), QFont::DemiBold),
                                       primary()),
                              0, Qt::AlignTop);
            layout->addWidget(new Text(phrase.meaning, SystemTextStyles::caption(), secondary()), 1, Qt::AlignTop);
            block->addWidget(row);
        }
        column->addLayout(block);
    }

    if (!entry.examples.isEmpty()) {
        auto* block = new QVBoxLayout;
        block->setSpacing(5);
        block->addWidget(heading(L("Bilingual examples")));
        for (const DictionaryEntry::Example& example : entry.examples) {
            auto* item = new QWidget;
            item->setObjectName(QStringLiteral("example:") + example.id());
            auto* layout = new QVBoxLayout(item);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->setSpacing(2);
            layout->addWidget(new Text(example.source, SystemTextStyles::caption(), primary()));
            layout->addWidget(new Text(example.translation, SystemTextStyles::caption(), secondary()));
            block->addWidget(item);
        }
        column->addLayout(block);
    }

    if (!entry.synonyms.isEmpty()) {
        auto* row = new QHBoxLayout;
        row->setSpacing(5);
        auto* label = new Text(L("Synonyms"), SystemTextStyles::caption2(), secondary());
        label->setObjectName(QStringLiteral("heading"));
        label->setWordWrap(false);
        row->addWidget(label);
        // A long list scrolls sideways inside its row and never wraps.
        auto* scroller = new QScrollArea;
        scroller->setObjectName(QStringLiteral("synonyms"));
        scroller->setFrameShape(QFrame::NoFrame);
        scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroller->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // Widens chips to the viewport when there is room. When the chips need more, the widget
        // keeps its minimum width and overflows, which is what makes sideways scrolling possible.
        scroller->setWidgetResizable(true);
        scroller->setAutoFillBackground(false);
        scroller->viewport()->setAutoFillBackground(false);
        // The longer selector matches the viewport's child, here chips, so the tint of the card
        // shows through behind the synonyms.
        scroller->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
        auto* chips = new QWidget;
        chips->setAutoFillBackground(false);
        auto* chipRow = new QHBoxLayout(chips);
        chipRow->setContentsMargins(0, 0, 0, 0);
        chipRow->setSpacing(5);
        for (const QString& synonym : entry.synonyms) {
            QWidget* chip = tag(synonym, SystemTextStyles::caption2(), primary(), primary(), 0.06, 1000);
            chip->setObjectName(QStringLiteral("synonym"));
            chipRow->addWidget(chip);
        }
        // Takes up the spare width, so a few chips stay on the left at their own size.
        chipRow->addStretch(1);
        // chips already has its layout and tags at this point, as QScrollArea requires of a widget
        // handed to setWidget.
        scroller->setWidget(chips);
        // The height is measured from the filled chips, so this must come after the loop. It makes
        // the row as tall as its chips, where a scroll area would otherwise choose a height of its
        // own.
        scroller->setFixedHeight(chips->sizeHint().height());
        row->addWidget(scroller, 1);
        column->addLayout(row);
    }
    return card;
}
#include "moc_DictionaryResultSection.cpp"
