<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
    <context>
        <name>Veltora</name>
        <message>
            <source>Current document</source>
            <translation>当前文档</translation>
        </message>
        <message>
            <source>Translate the currently visible page</source>
            <translation>翻译当前可见页</translation>
        </message>
        <message>
            <source>Translate selected text</source>
            <translation>翻译选中文本</translation>
        </message>
        <message>
            <source>Summarize current documentation</source>
            <translation>总结当前文档</translation>
        </message>
        <message>
            <source>The Office reading control bar supports target language switching, hovering, translation and summary of the current page; when you need to write back, select the text to confirm.</source>
            <translation>Office 阅读控制条支持切换目标语言、悬停、翻译和总结当前页；需要写回时，请选中文本后确认。</translation>
        </message>
        <message>
            <source>Select file…</source>
            <translation>选择文件…</translation>
        </message>
        <message>
            <source>Export the entire translation</source>
            <translation>导出整篇译文</translation>
        </message>
        <message>
            <source>Preview a bilingual document page</source>
            <translation>预览双语文档页</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>取消</translation>
        </message>
        <message>
            <source>Open file</source>
            <translation>打开文件</translation>
        </message>
        <message>
            <source>Office: Translate text, preserving workbook, paragraph and slide structure.</source>
            <translation>Office：翻译文本，保留工作簿、段落和幻灯片结构。</translation>
        </message>
        <message>
            <source>PDF: Keep the original page and generate a layout translation page according to the original coordinates; the scanned page will be automatically OCRed and the translation will be attached.</source>
            <translation>PDF：保留原页，并按原坐标生成排版译文页；扫描页会自动 OCR 并附上译文。</translation>
        </message>
        <message>
            <source>PDFs that are password-protected and whose text cannot be read need to be password-protected first.</source>
            <translation>受密码保护、文本无法读取的 PDF 需要先解除密码保护。</translation>
        </message>
        <message>
            <source>Select or drag the file you want to export</source>
            <translation>选择或拖入要导出的文件</translation>
        </message>
        <message>
            <source>The ".%1$@" format is not supported yet. Please drag in a DOCX, XLSX, PPTX, PDF or TXT file.</source>
            <translation>暂不支持 “.%1$@” 格式。请拖入 DOCX、XLSX、PPTX、PDF 或 TXT 文件。</translation>
        </message>
        <message>
            <source>Translating %1$@ text...</source>
            <translation>正在翻译 %1$@ 段文本...</translation>
        </message>
        <message>
            <source>Reading document…</source>
            <translation>正在读取文档…</translation>
        </message>
        <message>
            <source>Translating PDF · %1$@ / %2$@ segments</source>
            <translation>正在翻译 PDF · %1$@ / %2$@ 段</translation>
        </message>
        <message>
            <source>Translation canceled.</source>
            <translation>翻译已取消。</translation>
        </message>
        <message>
            <source>LibreOffice documents can hover or read the entire page of the currently visible page, and also support the export of independent translations.</source>
            <translation>LibreOffice 文档可对当前可见页悬停或整页阅读，也支持导出独立译文。</translation>
        </message>
    </context>
</TS>
