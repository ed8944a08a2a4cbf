<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
    <context>
        <name>Veltora</name>
        <message>
            <source>There is currently no recognized document (docx/pptx/xlsx/pdf) in the foreground.</source>
            <translation>目前前景沒有可辨識的文件（docx/pptx/xlsx/pdf）。</translation>
        </message>
        <message>
            <source>PDF does not support direct overwriting of the original file, please use "Export the entire translation".</source>
            <translation>PDF 不支援直接覆寫原檔案，請使用「匯出全文翻譯」。</translation>
        </message>
        <message>
            <source>%1$@ / %2$@ segment</source>
            <translation>%1$@ / %2$@ 段</translation>
        </message>
        <message>
            <source>The entire bilingual PDF has been exported: %1$@. Each original page is followed by a translation page that preserves the original format; scanned pages have a text-only translation page appended to them. The original document has not been changed.</source>
            <translation>已匯出完整雙語 PDF：%1$@。每個原文頁後面緊接一頁保留原格式的譯文頁；掃描頁後附加純文字譯文頁。原文件未被更改。</translation>
        </message>
        <message>
            <source>Replacement: %1$@ has been completed in the original file and reopened. No new files are generated; a restore point "rollback last replacement" is required.</source>
            <translation>替換：已在原檔案中完成 %1$@ 並重新開啟。不會產生新檔案；如需還原，請使用「回復上次替換」。</translation>
        </message>
        <message>
            <source>The entire translation: %1$@ has been exported and opened with the default application. The original document has not been changed.</source>
            <translation>全文翻譯：%1$@ 已匯出並以預設應用程式開啟。原文件未被更改。</translation>
        </message>
        <message>
            <source>There is no record that can be rolled back ("writing back to the original file" has not been done during this startup).</source>
            <translation>沒有可回復的記錄（本次啟動期間未執行「寫回原檔案」）。</translation>
        </message>
        <message>
            <source>Restored to original text before replacement: %1$@</source>
            <translation>已還原為替換前的原文：%1$@</translation>
        </message>
        <message>
            <source>Document file read directly: %1$@ (more accurate than OCR)</source>
            <translation>已直接讀取文件檔案：%1$@（比 OCR 更準確）</translation>
        </message>
    </context>
</TS>
