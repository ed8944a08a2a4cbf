<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
    <context>
        <name>Veltora</name>
        <message>
            <source>There is currently no recognized document (docx/pptx/xlsx/pdf) in the foreground.</source>
            <translation>当前前台没有可识别的文档（docx/pptx/xlsx/pdf）。</translation>
        </message>
        <message>
            <source>PDF does not support direct overwriting of the original file, please use "Export the entire translation".</source>
            <translation>PDF 不支持直接覆盖原文件，请使用“导出全文翻译”。</translation>
        </message>
        <message>
            <source>%1$@ / %2$@ segment</source>
            <translation>%1$@ / %2$@ 段</translation>
        </message>
        <message>
            <source>The entire bilingual PDF has been exported: %1$@. Each original page is followed by a translation page that preserves the original format; scanned pages have a text-only translation page appended to them. The original document has not been changed.</source>
            <translation>已导出完整双语 PDF：%1$@。每个原文页后面紧跟一页保留原格式的译文页；扫描页后附加纯文本译文页。原文档未被更改。</translation>
        </message>
        <message>
            <source>Replacement: %1$@ has been completed in the original file and reopened. No new files are generated; a restore point "rollback last replacement" is required.</source>
            <translation>替换：已在原文件中完成 %1$@ 并重新打开。不会生成新文件；如需还原，请使用“回滚上次替换”。</translation>
        </message>
        <message>
            <source>The entire translation: %1$@ has been exported and opened with the default application. The original document has not been changed.</source>
            <translation>全文翻译：%1$@ 已导出并用默认应用打开。原文档未被更改。</translation>
        </message>
        <message>
            <source>There is no record that can be rolled back ("writing back to the original file" has not been done during this startup).</source>
            <translation>没有可回滚的记录（本次启动期间未执行“写回原文件”）。</translation>
        </message>
        <message>
            <source>Restored to original text before replacement: %1$@</source>
            <translation>已恢复为替换前的原文：%1$@</translation>
        </message>
        <message>
            <source>Document file read directly: %1$@ (more accurate than OCR)</source>
            <translation>已直接读取文档文件：%1$@（比 OCR 更准确）</translation>
        </message>
    </context>
</TS>
