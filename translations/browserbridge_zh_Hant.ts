<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
    <context>
        <name>Veltora</name>
        <message>
            <source>Browser script failed (%1$@): %2$@</source>
            <translation>瀏覽器腳本執行失敗（%1$@）：%2$@</translation>
        </message>
        <message>
            <source>Browser automation is not yet allowed for %1$@. Veltora Pro runs page scripts only in the %2$@ window that it opens with its own profile: open it with Relaunch in the browser settings, then try web translation again.</source>
            <translation>尚未允許對 %1$@ 進行瀏覽器自動化。Veltora Pro 只在它以自己的設定檔開啟的 %2$@ 視窗中執行網頁腳本：請在瀏覽器設定中用「重新啟動」開啟該視窗，然後再試一次網頁翻譯。</translation>
        </message>
        <message>
            <source>Veltora Pro runs page scripts only in the %1$@ window that it opens with its own profile: open that window with Relaunch in the browser settings.</source>
            <translation>Veltora Pro 只在它以自己的設定檔開啟的 %1$@ 視窗中執行網頁腳本：請在瀏覽器設定中用「重新啟動」開啟該視窗。</translation>
        </message>
        <message>
            <source>The content returned by the browser is not legal UTF-8</source>
            <translation>瀏覽器傳回的內容不是合法的 UTF-8</translation>
        </message>
        <message>
            <source>Page script returns error: %1$@</source>
            <translation>頁面腳本傳回錯誤：%1$@</translation>
        </message>
    </context>
</TS>
