<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
    <context>
        <name>Veltora</name>
        <message>
            <source>Current document</source>
            <translation>目前文件</translation>
        </message>
        <message>
            <source>Translate the currently visible page</source>
            <translation>翻譯目前可見頁</translation>
        </message>
        <message>
            <source>Translate selected text</source>
            <translation>翻譯選取的文字</translation>
        </message>
        <message>
            <source>Summarize current documentation</source>
            <translation>摘要目前文件</translation>
        </message>
        <message>
            <source>The Office reading control bar supports target language switching, hovering, translation and summary of the current page; when you need to write back, select the text to confirm.</source>
            <translation>Office 閱讀控制列支援切換目標語言、懸停、翻譯和摘要目前頁；需要寫回時，請選取文字後確認。</translation>
        </message>
        <message>
            <source>Select file…</source>
            <translation>選擇檔案…</translation>
        </message>
        <message>
            <source>Export the entire translation</source>
            <translation>匯出整篇譯文</translation>
        </message>
        <message>
            <source>Preview a bilingual document page</source>
            <translation>預覽雙語文件頁</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>取消</translation>
        </message>
        <message>
            <source>Open file</source>
            <translation>開啟檔案</translation>
        </message>
        <message>
            <source>Office: Translate text, preserving workbook, paragraph and slide structure.</source>
            <translation>Office：翻譯文字，保留活頁簿、段落和投影片結構。</translation>
        </message>
        <message>
            <source>PDF: Keep the original page and generate a layout translation page according to the original coordinates; the scanned page will be automatically OCRed and the translation will be attached.</source>
            <translation>PDF：保留原頁，並依原座標產生排版譯文頁；掃描頁會自動 OCR 並附上譯文。</translation>
        </message>
        <message>
            <source>PDFs that are password-protected and whose text cannot be read need to be password-protected first.</source>
            <translation>受密碼保護、文字無法讀取的 PDF 需要先解除密碼保護。</translation>
        </message>
        <message>
            <source>Select or drag the file you want to export</source>
            <translation>選擇或拖入要匯出的檔案</translation>
        </message>
        <message>
            <source>The ".%1$@" format is not supported yet. Please drag in a DOCX, XLSX, PPTX, PDF or TXT file.</source>
            <translation>暫不支援「.%1$@」格式。請拖入 DOCX、XLSX、PPTX、PDF 或 TXT 檔案。</translation>
        </message>
        <message>
            <source>Translating %1$@ text...</source>
            <translation>正在翻譯 %1$@ 段文字...</translation>
        </message>
        <message>
            <source>Reading document…</source>
            <translation>正在讀取文件…</translation>
        </message>
        <message>
            <source>Translating PDF · %1$@ / %2$@ segments</source>
            <translation>正在翻譯 PDF · %1$@ / %2$@ 段</translation>
        </message>
        <message>
            <source>Translation canceled.</source>
            <translation>翻譯已取消。</translation>
        </message>
        <message>
            <source>LibreOffice documents can hover or read the entire page of the currently visible page, and also support the export of independent translations.</source>
            <translation>LibreOffice 文件可對目前可見頁懸停或整頁閱讀，也支援匯出獨立譯文。</translation>
        </message>
    </context>
</TS>
