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
            <source>The content returned by the browser is not legal UTF-8</source>
            <translation>瀏覽器傳回的內容不是合法的 UTF-8</translation>
        </message>
        <message>
            <source>Page script returns error: %1$@</source>
            <translation>頁面腳本傳回錯誤：%1$@</translation>
        </message>
    </context>
</TS>
