/*
 * Shows the release alert without blocking and turns the clicked button into a PromptChoice.
 * install() hands ask() to the update checker; ask() gets its box from make(), opens it and
 * suspends until the box finishes. The two share choiceProperty: make() stores an answer on each
 * button and ask() reads it back from the one clicked.
 */
#include "UI/Settings/UpdatePrompt.h"

#include "Util/Localization.h"

#include <QAbstractButton>
#include <QCoroSignal>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

namespace {

const char* const choiceProperty = "veltoUpdateChoice";

} // namespace

void UpdatePrompt::install()
{
    AutomaticUpdateChecker::setPrompt(&UpdatePrompt::ask);
}

QMessageBox* UpdatePrompt::make(const AppUpdateInfo& info)
{
    auto* box = new QMessageBox();
    box->setIcon(QMessageBox::Information);
    box->setText(Lf("Veltora Pro v%1$@ is available", info.version));
    const QString notes = info.notesPreview();
    box->setInformativeText(notes.isEmpty() ? L("A new version is ready to download.") : notes);
    // One role for all three keeps them in this order on every desktop's button layout.
    QPushButton* download = box->addButton(L("Download"), QMessageBox::ActionRole);
    QPushButton* later = box->addButton(L("Later"), QMessageBox::ActionRole);
    QPushButton* skip = box->addButton(L("Skip this version"), QMessageBox::ActionRole);
    // The answer travels on the button because all three have the same role, which cannot tell
    // them apart.
    download->setProperty(choiceProperty, int(AutomaticUpdateChecker::PromptChoice::download));
    later->setProperty(choiceProperty, int(AutomaticUpdateChecker::PromptChoice::later));
    skip->setProperty(choiceProperty, int(AutomaticUpdateChecker::PromptChoice::skipVersion));
    box->setDefaultButton(download);
    // Qt finds no escape button among three action-role buttons; without this, Escape and the
    // window's close button would do nothing.
    box->setEscapeButton(later);
    return box;
}

// Takes the info by value, since a coroutine can outlive the caller's argument.
QCoro::Task<AutomaticUpdateChecker::PromptChoice> UpdatePrompt::ask(AppUpdateInfo info)
{
    const QPointer<QMessageBox> box = make(info);
    // Stays "later" unless a button carrying a choice is clicked. The handler may write to it by
    // reference because it lives in the coroutine's frame across the wait.
    AutomaticUpdateChecker::PromptChoice choice = AutomaticUpdateChecker::PromptChoice::later;
    QObject::connect(box.data(), &QMessageBox::buttonClicked, box.data(), [&choice](QAbstractButton* button) {
        const QVariant value = button ? button->property(choiceProperty) : QVariant();
        if (value.isValid())
            choice = AutomaticUpdateChecker::PromptChoice(value.toInt());
    });
    box->open();
    box->raise();
    box->activateWindow();
    // The wait resumes through a queued call bound to the box, so the box may go only after it.
    co_await qCoro(box.data(), &QMessageBox::finished);
    if (box)
        box->deleteLater();
    co_return choice;
}
