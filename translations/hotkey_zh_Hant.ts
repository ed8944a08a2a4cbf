<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
    <context>
        <name>Veltora</name>
        <message>
            <source>Screenshot only mentions text</source>
            <translation>截圖僅擷取文字</translation>
        </message>
        <message>
            <source>Enter translation</source>
            <translation>輸入翻譯</translation>
        </message>
        <message>
            <source>Whole window OCR</source>
            <translation>整個視窗 OCR</translation>
        </message>
        <message>
            <source>Summarize current page</source>
            <translation>摘要目前頁面</translation>
        </message>
        <message>
            <source>Clipboard history</source>
            <translation>剪貼簿歷史</translation>
        </message>
        <message>
            <source>Quick translation clipboard</source>
            <translation>快速翻譯剪貼簿</translation>
        </message>
        <message>
            <source>%1$@: Registration of %2$@ failed and may have been occupied by other applications.</source>
            <translation>%1$@：%2$@ 註冊失敗，可能已被其他應用程式佔用。</translation>
        </message>
        <message>
            <source>Press the shortcut key…</source>
            <translation>請按下快速鍵…</translation>
        </message>
        <message>
            <source>Web page translation</source>
            <translation>網頁翻譯</translation>
        </message>
    </context>
</TS>
