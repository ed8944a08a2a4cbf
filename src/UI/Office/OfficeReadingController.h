#pragma once

#include "Capture/SelectionAction.h"

#include <QMetaObject>
#include <QObject>
#include <QPointF>

#include <memory>

class SelectionCardModel;
struct SelectionSnapshot;

// The Office reading bar: reads the visible page of an Office or WPS document in front and shows
// it translated, and shows a result card for a selection in that document inside itself. The
// result card reaches it through the members below. Reading is not part of this build yet: the
// bar answers as one that is not reading, which is also what a bar that is switched off does, so
// every result goes to the card's own panel. Main thread only.
class OfficeReadingController : public QObject {
    Q_OBJECT

public:
    static OfficeReadingController& shared();
    explicit OfficeReadingController(QObject* parent = nullptr);

    // Whether it is reading a document now.
    virtual bool isReading() const { return false; }

    // A write back is in progress: the bar keeps out of the way while it is set.
    bool writing() const { return m_writing; }
    void setWriting(bool writing);

    // The card model shown inside the bar, and the subscription that follows it.
    std::shared_ptr<SelectionCardModel> result() const { return m_result; }
    void setResult(std::shared_ptr<SelectionCardModel> result);
    void setResultObserver(QMetaObject::Connection observer);
    void clearResultObserver();

    // Shows the model inside the bar and answers true while reading runs, the snapshot's process
    // is the document's application and the document is still the one read; otherwise answers
    // false and changes nothing.
    virtual bool presentResult(std::shared_ptr<SelectionCardModel> model, const SelectionSnapshot& snapshot);
    // Shows the bar while reading runs, the document's application is in front and no write is in
    // progress; otherwise does nothing.
    virtual void showBar();
    // Starts a new reading generation, so the page is read again.
    virtual void invalidate();
    // Orders out the bar's hover tip, page overlay and the bar itself (those that exist).
    virtual void orderOutPanels();
    // Orders out only the hover tip and the page overlay, leaving the bar.
    virtual void orderOutHoverPanels() {}

    // Whether the bar is on screen at `point` (y-up space of Platform::Screens).
    virtual bool contains(const QPointF& point) const
    {
        Q_UNUSED(point);
        return false;
    }
    // A selection made inside the document while reading runs; null without one.
    virtual const SelectionSnapshot* selection() const { return nullptr; }
    // Ends reading: cancels its work and closes its panels, and the card when it showed a result.
    virtual void stop() {}
    // Drops the bar's selection and result and goes back to reading the page.
    virtual void returnToPage() {}
    // Runs an action on the bar's own selection; nothing without one or while one runs.
    virtual void performSelection(SelectionAction action) { Q_UNUSED(action); }

    quint64 readingGeneration() const { return m_readingGeneration; }

Q_SIGNALS:
    void writingChanged();
    void resultChanged();

protected:
    quint64 m_readingGeneration = 0;

private:
    bool m_writing = false;
    std::shared_ptr<SelectionCardModel> m_result;
    QMetaObject::Connection m_resultObserver;
};
