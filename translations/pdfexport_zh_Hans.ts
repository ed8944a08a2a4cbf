<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
    <context>
        <name>Veltora</name>
        <message>
            <source>This PDF file cannot be opened.</source>
            <translation>无法打开此 PDF 文件。</translation>
        </message>
        <message>
            <source>The entire PDF did not recognize translatable text; the OCR of the scanned page did not read the content.</source>
            <translation>整个 PDF 未识别到可翻译的文字；扫描页的 OCR 也未读到内容。</translation>
        </message>
        <message>
            <source>Translation PDF writing failed.</source>
            <translation>译文 PDF 写入失败。</translation>
        </message>
        <message>
            <source>The number of PDF translations is inconsistent with the original text</source>
            <translation>PDF 译文数量与原文不一致</translation>
        </message>
        <message>
            <source>(No translatable text was recognized on this page, please check the original page retained on the previous page.)</source>
            <translation>（本页未识别到可翻译的文字，请查看上一页保留的原始页面。）</translation>
        </message>
        <message>
            <source>Translation on page %1$@ / %2$@</source>
            <translation>第 %1$@ / %2$@ 页译文</translation>
        </message>
        <message>
            <source>(No translation on this page)</source>
            <translation>（本页无译文）</translation>
        </message>
    </context>
</TS>
