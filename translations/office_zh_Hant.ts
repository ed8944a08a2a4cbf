<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
    <context>
        <name>Veltora</name>
        <message>
            <source>The current document cannot be read. Please check the screen recording permission or reopen the document translation.</source>
            <translation>無法讀取目前文件。請檢查螢幕錄製權限，或重新開啟文件翻譯。</translation>
        </message>
        <message>
            <source>The document window has changed, please try again.</source>
            <translation>文件視窗已變更，請重試。</translation>
        </message>
        <message>
            <source>The current page area cannot be read.</source>
            <translation>無法讀取目前頁面區域。</translation>
        </message>
        <message>
            <source>The window image cannot be taken: the display does not offer the Composite extension.</source>
            <translation>無法取得視窗影像：顯示伺服器不提供 Composite 擴充功能。</translation>
        </message>
        <message>
            <source>The window image cannot be taken: the window is no longer shown.</source>
            <translation>無法取得視窗影像：該視窗已不再顯示。</translation>
        </message>
    </context>
</TS>
