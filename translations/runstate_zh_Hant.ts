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
        <message>
            <source>Restore current web page</source>
            <translation>還原目前網頁</translation>
        </message>
        <message>
            <source>Summarize current content</source>
            <translation>摘要目前內容</translation>
        </message>
        <message>
            <source>Translate current content</source>
            <translation>翻譯目前內容</translation>
        </message>
        <message>
            <source>Screens and apps</source>
            <translation>螢幕與應用程式</translation>
        </message>
        <message>
            <source>Page results</source>
            <translation>頁面結果</translation>
        </message>
        <message>
            <source>Document translation</source>
            <translation>文件翻譯</translation>
        </message>
        <message>
            <source>Live subtitles</source>
            <translation>即時字幕</translation>
        </message>
        <message>
            <source>AI assistant</source>
            <translation>AI 助理</translation>
        </message>
        <message>
            <source>Account</source>
            <translation>帳號</translation>
        </message>
        <message>
            <source>General</source>
            <translation>一般</translation>
        </message>
        <message>
            <source>Translation backend</source>
            <translation>翻譯後端</translation>
        </message>
        <message>
            <source>Capture</source>
            <translation>擷取</translation>
        </message>
        <message>
            <source>Keyboard shortcuts</source>
            <translation>鍵盤快速鍵</translation>
        </message>
        <message>
            <source>Permissions &amp; about</source>
            <translation>權限與關於</translation>
        </message>
        <message>
            <source>Translate</source>
            <translation>翻譯</translation>
        </message>
        <message>
            <source>Summary</source>
            <translation>摘要</translation>
        </message>
        <message>
            <source>Side by side</source>
            <translation>對照</translation>
        </message>
        <message>
            <source>Translation</source>
            <translation>譯文</translation>
        </message>
        <message>
            <source>Original</source>
            <translation>原文</translation>
        </message>
        <message>
            <source>This action is not available in this version.</source>
            <translation>此版本不支援這項操作。</translation>
        </message>
        <message>
            <source>Reading current window…</source>
            <translation>正在讀取目前視窗…</translation>
        </message>
        <message>
            <source>The content is too long, the %1$@ paragraph has been omitted (the upper limit can be increased in the settings)</source>
            <translation>內容過長，已省略 %1$@ 段（可在設定中提高上限）</translation>
        </message>
        <message>
            <source>Only grab the currently rendered part, re-fetch after scrolling the page to get more content</source>
            <translation>僅擷取了目前已轉譯的部分，捲動頁面後重新擷取可取得更多內容</translation>
        </message>
        <message>
            <source>Summary of current content</source>
            <translation>目前內容摘要</translation>
        </message>
        <message>
            <source>No summary is generated.</source>
            <translation>未產生摘要。</translation>
        </message>
        <message>
            <source>Summary has been generated · You can view the floating layer at any time</source>
            <translation>摘要已產生 · 可隨時檢視浮層</translation>
        </message>
        <message>
            <source>Current content translation</source>
            <translation>目前內容翻譯</translation>
        </message>
        <message>
            <source>The web translation toolbar reopened without retranslating.
</source>
            <translation>網頁翻譯工具列已重新開啟，未重新翻譯。
</translation>
        </message>
        <message>
            <source>Translation is shown on the original page. You can keep reading and interacting.
</source>
            <translation>譯文已顯示在原網頁上，可繼續閱讀與操作。
</translation>
        </message>
        <message>
            <source>The translation has been displayed on the original web page</source>
            <translation>譯文已顯示在原網頁上</translation>
        </message>
        <message>
            <source>Operation completed · Click to view the results</source>
            <translation>操作完成 · 點按檢視結果</translation>
        </message>
        <message>
            <source>Idle: Translate the current page</source>
            <translation>閒置：翻譯目前頁面</translation>
        </message>
        <message>
            <source>Reading: %1$@</source>
            <translation>正在讀取：%1$@</translation>
        </message>
        <message>
            <source>Translating · Processed %1$@</source>
            <translation>翻譯中 · 已處理 %1$@</translation>
        </message>
        <message>
            <source>Translating: %1$@</source>
            <translation>正在翻譯：%1$@</translation>
        </message>
        <message>
            <source>Translated %1$@ segment: %2$@</source>
            <translation>已翻譯 %1$@ 段：%2$@</translation>
        </message>
        <message>
            <source>Failure: %1$@</source>
            <translation>失敗：%1$@</translation>
        </message>
        <message>
            <source>An unexpected error occurred.</source>
            <translation>發生了未預期的錯誤。</translation>
        </message>
        <message>
            <source>Translated %1$@ segments: %2$@</source>
            <translation>已翻譯 %1$@ 段：%2$@</translation>
        </message>
        <message>
            <source>Workbench</source>
            <translation>工作台</translation>
        </message>
        <message>
            <source>Reading and writing</source>
            <translation>閱讀與寫作</translation>
        </message>
        <message>
            <source>Web page translation</source>
            <translation>網頁翻譯</translation>
        </message>
        <message>
            <source>Settings</source>
            <translation>設定</translation>
        </message>
    </context>
</TS>
