<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
    <context>
        <name>Veltora</name>
        <message>
            <source>This PDF file cannot be opened.</source>
            <translation>無法開啟此 PDF 檔案。</translation>
        </message>
        <message>
            <source>The entire PDF did not recognize translatable text; the OCR of the scanned page did not read the content.</source>
            <translation>整份 PDF 未辨識到可翻譯的文字；掃描頁的 OCR 也未讀到內容。</translation>
        </message>
        <message>
            <source>Translation PDF writing failed.</source>
            <translation>譯文 PDF 寫入失敗。</translation>
        </message>
        <message>
            <source>The number of PDF translations is inconsistent with the original text</source>
            <translation>PDF 譯文數量與原文不一致</translation>
        </message>
        <message>
            <source>(No translatable text was recognized on this page, please check the original page retained on the previous page.)</source>
            <translation>（本頁未辨識到可翻譯的文字，請查看上一頁保留的原始頁面。）</translation>
        </message>
        <message>
            <source>Translation on page %1$@ / %2$@</source>
            <translation>第 %1$@ / %2$@ 頁譯文</translation>
        </message>
        <message>
            <source>(No translation on this page)</source>
            <translation>（本頁無譯文）</translation>
        </message>
    </context>
</TS>
