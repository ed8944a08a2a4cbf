<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
    <context>
        <name>Veltora</name>
        <message>
            <source>Browser automation is not yet allowed for %1$@. Veltora Pro runs page scripts only in the %2$@ window that it opens with its own profile: choose "%3$@" on the capsule's status card, then try web translation again.</source>
            <translation>尚未允許對 %1$@ 進行瀏覽器自動化。Veltora Pro 只在它以自己的設定檔開啟的 %2$@ 視窗中執行頁面指令碼：請在膠囊的狀態卡上選擇「%3$@」，然後再試一次網頁翻譯。</translation>
        </message>
        <message>
            <source>Veltora Pro does not run page scripts in %1$@. Choose "%2$@" to open this page in the %3$@ window that Veltora Pro opens with its own profile.</source>
            <translation>Veltora Pro 不在 %1$@ 中執行頁面指令碼。請選擇「%2$@」，在 Veltora Pro 以自己的設定檔開啟的 %3$@ 視窗中開啟此頁面。</translation>
        </message>
        <message>
            <source>Veltora Pro runs page scripts only in the %1$@ window that it opens with its own profile: choose "%2$@" to open this page there.</source>
            <translation>Veltora Pro 只在它以自己的設定檔開啟的 %1$@ 視窗中執行頁面指令碼：請選擇「%2$@」，在那裡開啟此頁面。</translation>
        </message>
        <message>
            <source>Open Veltora Pro's browser window</source>
            <translation>開啟 Veltora Pro 的瀏覽器視窗</translation>
        </message>
        <message>
            <source>Veltora Pro's browser window could not be opened: install Chromium (or Chrome, Edge, Brave, Vivaldi or Opera), then try again.</source>
            <translation>無法開啟 Veltora Pro 的瀏覽器視窗：請安裝 Chromium（或 Chrome、Edge、Brave、Vivaldi、Opera）後再試一次。</translation>
        </message>
        <message>
            <source>The browser window is open. Open the page there, then press %1$@ to translate it in place.</source>
            <translation>瀏覽器視窗已開啟。請在其中開啟網頁，然後按 %1$@ 進行原位翻譯。</translation>
        </message>
    </context>
</TS>
