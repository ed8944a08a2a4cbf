<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
    <context>
        <name>Veltora</name>
        <message>
            <source>Global bilingual coverage</source>
            <translation>全域雙語覆蓋</translation>
        </message>
        <message>
            <source>Overlay bilingualism in the current application</source>
            <translation>在目前應用程式中疊加雙語</translation>
        </message>
        <message>
            <source>Word translation</source>
            <translation>劃詞翻譯</translation>
        </message>
        <message>
            <source>Translate current web page</source>
            <translation>翻譯目前網頁</translation>
        </message>
        <message>
            <source>Translate current window</source>
            <translation>翻譯目前視窗</translation>
        </message>
        <message>
            <source>Open full workbench…</source>
            <translation>開啟完整工作台…</translation>
        </message>
        <message>
            <source>Ctrl+,</source>
            <translation>Ctrl+,</translation>
        </message>
        <message>
            <source>Ctrl+Q</source>
            <translation>Ctrl+Q</translation>
        </message>
        <message>
            <source>Paragraph bilingual</source>
            <translation>段落雙語</translation>
        </message>
        <message>
            <source>Fuzzy learning</source>
            <translation>模糊學習</translation>
        </message>
        <message>
            <source>After switching to the browser, the translation can be displayed on the original webpage through the capsule or shortcut keys without entering the URL.</source>
            <translation>切換到瀏覽器後，可透過膠囊或快捷鍵在原網頁上顯示譯文，無需輸入網址。</translation>
        </message>
        <message>
            <source>Dynamically added text will be automatically incrementally translated; click "Pause Adding" on the web page control bar to stop processing new content.</source>
            <translation>動態新增的文字會自動增量翻譯；點擊網頁控制列上的"暫停新增"即可停止處理新內容。</translation>
        </message>
        <message>
            <source>Restore original text</source>
            <translation>還原原文</translation>
        </message>
        <message>
            <source>Summarize current web page</source>
            <translation>摘要目前網頁</translation>
        </message>
        <message>
            <source>Current web page</source>
            <translation>目前網頁</translation>
        </message>
        <message>
            <source>Display mode</source>
            <translation>顯示方式</translation>
        </message>
        <message>
            <source>Reading language</source>
            <translation>閱讀語言</translation>
        </message>
        <message>
            <source>Supports Chromium, Chrome, Edge, Brave, Vivaldi, Opera and other browsers. Translation inside the page works in the browser window that Veltora Pro opens with its own profile.</source>
            <translation>支援 Chromium、Chrome、Edge、Brave、Vivaldi、Opera 等瀏覽器。網頁內翻譯在 Veltora Pro 以自己的設定檔開啟的瀏覽器視窗中進行。</translation>
        </message>
        <message>
            <source>First switch to the browser, then click Translate or use the shortcut key %1$@.</source>
            <translation>請先切換到瀏覽器，再點擊翻譯或使用快捷鍵 %1$@。</translation>
        </message>
        <message>
            <source>Try the bilingual webpage demo</source>
            <translation>試試雙語網頁示範</translation>
        </message>
        <message>
            <source>Mode</source>
            <translation>模式</translation>
        </message>
        <message>
            <source>Au petit matin, les pêcheurs rentrent au port avec les premiers rayons du soleil.</source>
            <translation>Au petit matin, les pêcheurs rentrent au port avec les premiers rayons du soleil.</translation>
        </message>
        <message>
            <source>At dawn, fishermen return to the harbor as the sun rises.</source>
            <translation>清晨，漁夫們迎著初升的太陽回到港口。</translation>
        </message>
        <message>
            <source>Automatic translation rules (optional)</source>
            <translation>自動翻譯規則（選用）</translation>
        </message>
        <message>
            <source>The following domain names are only used for automatic translation rule matching; subdomain names are given priority to match more specific rules.</source>
            <translation>以下網域僅用於自動翻譯規則比對；子網域優先比對更具體的規則。</translation>
        </message>
        <message>
            <source>Add a domain name for automatic rules, such as</source>
            <translation>新增自動規則的網域，例如</translation>
        </message>
        <message>
            <source>Add website</source>
            <translation>新增網站</translation>
        </message>
        <message>
            <source>Add it once and it will be automatically translated when you visit the site.</source>
            <translation>新增一次，之後造訪該網站時會自動翻譯。</translation>
        </message>
        <message>
            <source>Delete</source>
            <translation>刪除</translation>
        </message>
        <message>
            <source>Website terms such as ASN = Advance Shipping Notice</source>
            <translation>網站術語，例如 ASN = 預先出貨通知</translation>
        </message>
        <message>
            <source>Glossary of %1$@</source>
            <translation>%1$@ 的術語表</translation>
        </message>
        <message>
            <source>%1$@ website</source>
            <translation>%1$@ 個網站</translation>
        </message>
        <message>
            <source>Please enter a valid domain name or web address.</source>
            <translation>請輸入有效的網域或網址。</translation>
        </message>
        <message>
            <source>This site has been added.</source>
            <translation>該網站已新增。</translation>
        </message>
    </context>
</TS>
