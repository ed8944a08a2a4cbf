#include "UI/Office/OfficeReadingController.h"

#include "Capture/SelectionSnapshot.h"
#include "UI/Selection/SelectionCardModel.h"

OfficeReadingController& OfficeReadingController::shared()
{
    static OfficeReadingController* instance = new OfficeReadingController;
    return *instance;
}

OfficeReadingController::OfficeReadingController(QObject* parent)
    : QObject(parent)
{
}

void OfficeReadingController::setWriting(bool writing)
{
    m_writing = writing;
    Q_EMIT writingChanged();
}

void OfficeReadingController::setResult(std::shared_ptr<SelectionCardModel> result)
{
    m_result = std::move(result);
    Q_EMIT resultChanged();
}

void OfficeReadingController::setResultObserver(QMetaObject::Connection observer)
{
    clearResultObserver();
    m_resultObserver = observer;
}

void OfficeReadingController::clearResultObserver()
{
    QObject::disconnect(m_resultObserver);
    m_resultObserver = {};
}

bool OfficeReadingController::presentResult(std::shared_ptr<SelectionCardModel> model, const SelectionSnapshot& snapshot)
{
    Q_UNUSED(model);
    Q_UNUSED(snapshot);
    // Only a bar that reads a document takes a card.
    return false;
}

void OfficeReadingController::showBar()
{
    // Nothing to show while no document is read.
}

void OfficeReadingController::invalidate()
{
    ++m_readingGeneration;
}

void OfficeReadingController::orderOutPanels()
{
    // The bar has no panels while it does not read.
}
#include "moc_OfficeReadingController.cpp"
