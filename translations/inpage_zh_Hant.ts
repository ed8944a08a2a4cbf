<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
    <context>
        <name>Veltora</name>
        <message>
            <source>In-page bilingual translation needs a scriptable browser such as Chromium, Chrome, Edge, Brave, Vivaldi or Opera, with the page open in the browser window that Veltora Pro opens with its own profile. Choose "%3$@" to open the page there, or use %1$@ / %2$@ for other content.</source>
            <translation>網頁內雙語翻譯需要可執行指令碼的瀏覽器，例如 Chromium、Chrome、Edge、Brave、Vivaldi 或 Opera，且網頁須在 Veltora Pro 以其專用設定檔開啟的瀏覽器視窗中開啟。請選擇「%3$@」在該視窗中開啟網頁，或使用 %1$@ / %2$@ 處理其他內容。</translation>
        </message>
        <message>
            <source>The webpage translation control bar has been reopened (the existing %1$@ translations have been retained)</source>
            <translation>已重新開啟網頁翻譯控制列（保留了現有的 %1$@ 則譯文）</translation>
        </message>
        <message>
            <source>Translating · %1$@ segment → %2$@</source>
            <translation>正在翻譯 · %1$@ 段 → %2$@</translation>
        </message>
        <message>
            <source>Waiting for the translation service to return, the translation will be displayed directly on the web page</source>
            <translation>正在等待翻譯服務回傳，譯文將直接顯示在網頁上</translation>
        </message>
        <message>
            <source>Showing translations…</source>
            <translation>正在顯示譯文…</translation>
        </message>
        <message>
            <source>Translation canceled</source>
            <translation>翻譯已取消</translation>
        </message>
        <message>
            <source>Injected %1$@ / %2$@ segment translation</source>
            <translation>已寫入 %1$@ / %2$@ 段譯文</translation>
        </message>
        <message>
            <source>No scriptable browser detected and cannot be restored.</source>
            <translation>未偵測到可執行指令碼的瀏覽器，無法還原。</translation>
        </message>
        <message>
            <source>Original page restored</source>
            <translation>已還原原始網頁</translation>
        </message>
        <message>
            <source>The text of the page "%1$@" is in the canvas/virtual layer (such as Feishu Documents, Notion) and cannot be directly displayed on the web page. It has been extracted and displayed.</source>
            <translation>網頁「%1$@」的文字位於 canvas/虛擬圖層中（如飛書文件、Notion），無法直接顯示在網頁上，已改為擷取後顯示。</translation>
        </message>
        <message>
            <source>Web page direct export is not available: %1$@ has been changed to extracted display.</source>
            <translation>無法直接在網頁上顯示譯文：%1$@ 已改為擷取後顯示。</translation>
        </message>
        <message>
            <source>Translating · %1$@ segments → %2$@</source>
            <translation>正在翻譯 · %1$@ 段 → %2$@</translation>
        </message>
    </context>
</TS>
