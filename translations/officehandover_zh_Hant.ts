<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
    <context>
        <name>Veltora</name>
        <message>
            <source>Text selected in the document. Choose an action.</source>
            <translation>已選取文件中的文字，請選擇操作。</translation>
        </message>
    </context>
</TS>
