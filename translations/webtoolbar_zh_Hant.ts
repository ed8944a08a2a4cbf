<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
    <context>
        <name>Veltora</name>
        <message>
            <source> segments</source>
            <translation> 段</translation>
        </message>
        <message>
            <source>. Changing it retranslates the current page.</source>
            <translation>。變更後將重新翻譯目前頁面。</translation>
        </message>
        <message>
            <source>Auto for site</source>
            <translation>本站自動</translation>
        </message>
        <message>
            <source>Bilingual</source>
            <translation>雙語</translation>
        </message>
        <message>
            <source>Blur</source>
            <translation>模糊</translation>
        </message>
        <message>
            <source>Choose language</source>
            <translation>選擇語言</translation>
        </message>
        <message>
            <source>Click to expand; drag to move</source>
            <translation>點擊展開；拖曳可移動</translation>
        </message>
        <message>
            <source>Connecting to translation service</source>
            <translation>正在連線翻譯服務</translation>
        </message>
        <message>
            <source>Drag to move the toolbar</source>
            <translation>拖曳以移動工具列</translation>
        </message>
        <message>
            <source>Hide toolbar and keep current page view</source>
            <translation>隱藏工具列並保留目前頁面檢視</translation>
        </message>
        <message>
            <source>Hide toolbar and keep translated text</source>
            <translation>隱藏工具列並保留譯文</translation>
        </message>
        <message>
            <source>Hide translation toolbar</source>
            <translation>隱藏翻譯工具列</translation>
        </message>
        <message>
            <source>Hover</source>
            <translation>懸停</translation>
        </message>
        <message>
            <source>Hover or click to reveal the translation</source>
            <translation>懸停或點擊以顯示譯文</translation>
        </message>
        <message>
            <source>Keep existing translations and pause new content</source>
            <translation>保留既有譯文並暫停翻譯新內容</translation>
        </message>
        <message>
            <source>Keep the original page and hover over text to see the translation</source>
            <translation>保留原網頁，將滑鼠懸停在文字上查看譯文</translation>
        </message>
        <message>
            <source>Veltora Pro web translation</source>
            <translation>Veltora Pro 網頁翻譯</translation>
        </message>
        <message>
            <source>Minimize to a corner capsule; click to expand</source>
            <translation>最小化為角落膠囊；點擊展開</translation>
        </message>
        <message>
            <source>Minimize translation toolbar</source>
            <translation>最小化翻譯工具列</translation>
        </message>
        <message>
            <source>Off</source>
            <translation>關</translation>
        </message>
        <message>
            <source>On</source>
            <translation>開</translation>
        </message>
        <message>
            <source>Original</source>
            <translation>原文</translation>
        </message>
        <message>
            <source>Page changed.</source>
            <translation>頁面已變更。</translation>
        </message>
        <message>
            <source>Page, tab, or target language changed.</source>
            <translation>頁面、分頁或目標語言已變更。</translation>
        </message>
        <message>
            <source>Pause new</source>
            <translation>暫停新內容</translation>
        </message>
        <message>
            <source>Reading page again…</source>
            <translation>正在重新讀取頁面…</translation>
        </message>
        <message>
            <source>Reading page…</source>
            <translation>正在讀取頁面…</translation>
        </message>
        <message>
            <source>Resume new</source>
            <translation>繼續新內容</translation>
        </message>
        <message>
            <source>Retry</source>
            <translation>重試</translation>
        </message>
        <message>
            <source>Set whether to translate this site automatically next time</source>
            <translation>設定下次是否自動翻譯此網站</translation>
        </message>
        <message>
            <source>Show blurred translation beside original; hover or click to reveal</source>
            <translation>在原文旁顯示模糊譯文；懸停或點擊顯示</translation>
        </message>
        <message>
            <source>Show original and translation together on the page</source>
            <translation>在頁面上同時顯示原文和譯文</translation>
        </message>
        <message>
            <source>Show translated text in the original page layout</source>
            <translation>在原網頁版面中顯示譯文</translation>
        </message>
        <message>
            <source>Summarize</source>
            <translation>摘要</translation>
        </message>
        <message>
            <source>Summarize the current page and view the result alongside it</source>
            <translation>摘要目前頁面並在旁邊查看結果</translation>
        </message>
        <message>
            <source>Target language</source>
            <translation>目標語言</translation>
        </message>
        <message>
            <source>Target language changed.</source>
            <translation>目標語言已變更。</translation>
        </message>
        <message>
            <source>Target language: </source>
            <translation>目標語言：</translation>
        </message>
        <message>
            <source>Translate again</source>
            <translation>重新翻譯</translation>
        </message>
        <message>
            <source>Translate the current page again</source>
            <translation>重新翻譯目前頁面</translation>
        </message>
        <message>
            <source>Translated text appears directly on the page</source>
            <translation>譯文會直接顯示在頁面上</translation>
        </message>
        <message>
            <source>Translating to </source>
            <translation>正在翻譯為</translation>
        </message>
        <message>
            <source>Translating · </source>
            <translation>正在翻譯 · </translation>
        </message>
        <message>
            <source>Translation</source>
            <translation>譯文</translation>
        </message>
        <message>
            <source>Translation complete · </source>
            <translation>翻譯完成 · </translation>
        </message>
        <message>
            <source>Translation display mode</source>
            <translation>譯文顯示方式</translation>
        </message>
        <message>
            <source>Translation failed</source>
            <translation>翻譯失敗</translation>
        </message>
        <message>
            <source>Translation paused · </source>
            <translation>翻譯已暫停 · </translation>
        </message>
        <message>
            <source>Translation progress</source>
            <translation>翻譯進度</translation>
        </message>
        <message>
            <source>View the original page; switch back to translation anytime</source>
            <translation>查看原網頁；可隨時切換回譯文</translation>
        </message>
        <message>
            <source>Viewing original · translated </source>
            <translation>正在檢視原文 · 已翻譯 </translation>
        </message>
    </context>
</TS>
