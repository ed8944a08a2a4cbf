<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
    <context>
        <name>Veltora</name>
        <message>
            <source>Another selection is being processed, please try again later.</source>
            <translation>正在处理另一个选区，请稍后再试。</translation>
        </message>
        <message>
            <source>The document or selection has changed, please select the text again.</source>
            <translation>文档或选区已变化，请重新选择文本。</translation>
        </message>
        <message>
            <source>No text selection was read. Please select the text in the document body and then click Translate.</source>
            <translation>未读取到选中的文本。请在文档正文中选中文本后再点击翻译。</translation>
        </message>
    </context>
</TS>
