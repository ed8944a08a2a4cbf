<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
    <context>
        <name>Veltora</name>
        <message>
            <source>Text selected in the document. Choose an action.</source>
            <translation>已选中文档中的文字，请选择操作。</translation>
        </message>
    </context>
</TS>
