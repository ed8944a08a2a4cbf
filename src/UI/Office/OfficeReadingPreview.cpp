/*
 * Builds a controller filled with fixed sample data and hands its ownership to the caller. The
 * selection is optional, the result may be null, and the page status follows the phase: ready and
 * failed have texts of their own, while any other phase gets the line that reports 4 of 12
 * segments.
 */
#include "UI/Office/OfficeReadingController.h"

#include "Capture/Selection/SelectionSnapshot.h"
#include "UI/Selection/SelectionCardModel.h"

#include <QCoreApplication>

// Sample data for rendering the bar outside a reading; the texts stay as they are, unlocalised.
std::unique_ptr<OfficeReadingController> OfficeReadingController::preview(Phase phase, bool selection,
                                                                          std::shared_ptr<SelectionCardModel> result)
{
    auto controller = std::make_unique<OfficeReadingController>();
    if (selection) {
        SelectionSnapshot snapshot;
        snapshot.text = QStringLiteral("The project is going well.");
        // The running process's own id serves as the source application, so the id belongs to a
        // live process.
        snapshot.appID = qint32(QCoreApplication::applicationPid());
        snapshot.appName = QStringLiteral("LibreOffice Writer");
        // With canWrite false, the toolbar's menu leaves out the polish entry.
        snapshot.canWrite = false;
        snapshot.targetDescription = SelectionSnapshot::originalSelectionDescription();
        controller->setSelection(std::move(snapshot));
        controller->setSelectionStatus(QStringLiteral("已选中 26 字 · 选择操作，结果在这里展开"));
    }
    controller->setResult(std::move(result));
    controller->setPhase(phase);
    controller->setTargetLanguageCode(QStringLiteral("zh-Hans"));
    controller->setDocumentTitle(QStringLiteral("示例文档.docx"));
    switch (phase) {
    case Phase::ready:
        controller->setStatus(QStringLiteral("当前可见页已就绪 · 12 段 · 悬停直接查看译文"));
        break;
    case Phase::failed:
        controller->setStatus(QStringLiteral("部分内容未完成，请重试。"));
        break;
    default:
        controller->setStatus(QStringLiteral("准备译文 · 4 / 12 段 · 已完成的内容可悬停查看"));
        break;
    }
    return controller;
}
