<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
    <context>
        <name>Veltora</name>
        <message>
            <source>Current application quick translation</source>
            <translation>目前應用程式快速翻譯</translation>
        </message>
        <message>
            <source>Select the text or focus input box and click Action.</source>
            <translation>選取文字或聚焦輸入框，然後點按動作。</translation>
        </message>
        <message>
            <source>Open results overlay</source>
            <translation>開啟結果浮層</translation>
        </message>
        <message>
            <source>Canceled, can start again.</source>
            <translation>已取消，可以重新開始。</translation>
        </message>
        <message>
            <source>Accessibility (AX)</source>
            <translation>輔助使用（AX）</translation>
        </message>
        <message>
            <source>Screen OCR</source>
            <translation>螢幕 OCR</translation>
        </message>
        <message>
            <source>Original document</source>
            <translation>原始文件</translation>
        </message>
    </context>
</TS>
