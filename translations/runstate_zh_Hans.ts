<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
    <context>
        <name>Veltora</name>
        <message>
            <source>Current application quick translation</source>
            <translation>当前应用快捷翻译</translation>
        </message>
        <message>
            <source>Select the text or focus input box and click Action.</source>
            <translation>选中文本或聚焦输入框，然后点击操作。</translation>
        </message>
        <message>
            <source>Open results overlay</source>
            <translation>打开结果浮层</translation>
        </message>
        <message>
            <source>Canceled, can start again.</source>
            <translation>已取消，可以重新开始。</translation>
        </message>
        <message>
            <source>Accessibility (AX)</source>
            <translation>辅助功能（AX）</translation>
        </message>
        <message>
            <source>Screen OCR</source>
            <translation>屏幕 OCR</translation>
        </message>
        <message>
            <source>Original document</source>
            <translation>原始文档</translation>
        </message>
    </context>
</TS>
