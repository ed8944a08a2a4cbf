<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
    <context>
        <name>Veltora</name>
        <message>
            <source>Translating to %1$@ · This batch of %2$@ paragraphs</source>
            <translation>正在翻譯為%1$@ · 本批 %2$@ 段</translation>
        </message>
        <message>
            <source>Translating new content · %1$@ paragraph</source>
            <translation>正在翻譯新內容 · %1$@ 段</translation>
        </message>
        <message>
            <source>The translation will be displayed directly on the web page</source>
            <translation>譯文將直接顯示在網頁上</translation>
        </message>
        <message>
            <source>Translating · This batch has been processed %1$@</source>
            <translation>正在翻譯 · 本批已處理 %1$@</translation>
        </message>
        <message>
            <source>Web incremental translation: %1$@</source>
            <translation>網頁增量翻譯：%1$@</translation>
        </message>
    </context>
</TS>
