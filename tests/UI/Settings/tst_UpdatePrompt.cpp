/*
 * Exercises the update message box along two paths. One builds the box with UpdatePrompt::make and
 * reads its wording and button order; the other starts UpdatePrompt::ask as a coroutine and checks
 * which choice a button or Escape turns into. On the second path the test holds no pointer to the
 * box, so it looks for a visible one among the top-level windows, and no earlier box may still be
 * open by then.
 */
#include "UI/Settings/UpdatePrompt.h"

#include "support/PreferencesSandbox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <optional>

// Lets the enum be a column type in answers_data() and be fetched again in answers().
Q_DECLARE_METATYPE(AutomaticUpdateChecker::PromptChoice)

namespace {

QMessageBox* shownBox()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible())
            return box;
    return nullptr;
}

// The buttons as they stand on screen, left to right.
QList<QAbstractButton*> buttonsInOrder(QMessageBox* box)
{
    QList<QAbstractButton*> buttons = box->buttons();
    // Positions are mapped into the box because the buttons sit in a nested container. They are
    // settled once the box is shown, so show it before calling this.
    std::sort(buttons.begin(), buttons.end(), [box](QAbstractButton* a, QAbstractButton* b) {
        return a->mapTo(box, QPoint()).x() < b->mapTo(box, QPoint()).x();
    });
    return buttons;
}

QStringList texts(const QList<QAbstractButton*>& buttons)
{
    QStringList out;
    for (QAbstractButton* button : buttons)
        out.append(button->text());
    return out;
}

// Takes info by value so it lives in the coroutine's frame across the suspension. The optional
// behind answer must outlive the prompt.
QCoro::Task<> answerInto(AppUpdateInfo info, std::optional<AutomaticUpdateChecker::PromptChoice>* answer)
{
    *answer = co_await UpdatePrompt::ask(std::move(info));
}

} // namespace

class TestUpdatePrompt : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { PreferencesSandbox::reset(); }

    void texts_data()
    {
        QTest::addColumn<QString>("notes");
        QTest::addColumn<QString>("informative");
        QTest::newRow("notes") << "Faster start." << "Faster start.";
        QTest::newRow("no notes") << "" << "A new version is ready to download.";
    }

    void texts()
    {
        QFETCH(QString, notes);
        QFETCH(QString, informative);
        std::unique_ptr<QMessageBox> box(UpdatePrompt::make({"1.3.0", QUrl("https://localhost/dl"), notes}));
        QCOMPARE(box->text(), QStringLiteral("Veltora Pro v1.3.0 is available"));
        QCOMPARE(box->informativeText(), informative);
        box->show();
        // The :: is needed: inside the class, texts names the test slot.
        QCOMPARE(::texts(buttonsInOrder(box.get())), (QStringList{"Download", "Later", "Skip this version"}));
        QCOMPARE(box->defaultButton()->text(), QStringLiteral("Download"));
    }

    // The answer arrives while the event loop keeps running: no nested exec().
    void answers_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<AutomaticUpdateChecker::PromptChoice>("choice");
        // The numbers are places from the left, in the order texts() checks; -1 stands for the
        // Escape key.
        QTest::newRow("download") << 0 << AutomaticUpdateChecker::PromptChoice::download;
        QTest::newRow("later") << 1 << AutomaticUpdateChecker::PromptChoice::later;
        QTest::newRow("skip") << 2 << AutomaticUpdateChecker::PromptChoice::skipVersion;
        QTest::newRow("escape") << -1 << AutomaticUpdateChecker::PromptChoice::later;
    }

    void answers()
    {
        QFETCH(int, button);
        QFETCH(AutomaticUpdateChecker::PromptChoice, choice);
        std::optional<AutomaticUpdateChecker::PromptChoice> answer;
        // Returns at the coroutine's first suspension, with the box already on screen and no
        // answer yet.
        answerInto({"1.3.0", QUrl("https://localhost/dl"), QString()}, &answer);
        QMessageBox* box = shownBox();
        QVERIFY(box);
        QVERIFY(!answer);
        if (button < 0)
            QTest::keyClick(box, Qt::Key_Escape);
        else
            buttonsInOrder(box)[button]->click();
        QTRY_VERIFY(answer.has_value());
        QCOMPARE(*answer, choice);
        QTRY_VERIFY(!shownBox());
    }
};

QTEST_MAIN(TestUpdatePrompt)
#include "tst_UpdatePrompt.moc"
