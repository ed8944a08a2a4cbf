<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
    <context>
        <name>Veltora</name>
        <message>
            <source>Translating to %1$@ · This batch of %2$@ paragraphs</source>
            <translation>正在翻译为%1$@ · 本批 %2$@ 段</translation>
        </message>
        <message>
            <source>Translating new content · %1$@ paragraph</source>
            <translation>正在翻译新内容 · %1$@ 段</translation>
        </message>
        <message>
            <source>The translation will be displayed directly on the web page</source>
            <translation>译文将直接显示在网页上</translation>
        </message>
        <message>
            <source>Translating · This batch has been processed %1$@</source>
            <translation>正在翻译 · 本批已处理 %1$@</translation>
        </message>
        <message>
            <source>Web incremental translation: %1$@</source>
            <translation>网页增量翻译：%1$@</translation>
        </message>
    </context>
</TS>
