<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
    <context>
        <name>Veltora</name>
        <message>
            <source>General settings</source>
            <translation>一般設定</translation>
        </message>
        <message>
            <source>Global shortcuts</source>
            <translation>全域快速鍵</translation>
        </message>
        <message>
            <source>Global gestures</source>
            <translation>全域手勢</translation>
        </message>
        <message>
            <source>API keys</source>
            <translation>API 金鑰</translation>
        </message>
        <message>
            <source>Translation history</source>
            <translation>翻譯記錄</translation>
        </message>
        <message>
            <source>Translation cache</source>
            <translation>翻譯快取</translation>
        </message>
        <message>
            <source>Quit the community edition of Veltora before importing history, clipboard items, or cache.</source>
            <translation>匯入記錄、剪貼簿項目或快取前，請先結束 Veltora 社群版。</translation>
        </message>
        <message>
            <source>The system keyring did not store the imported API key: %1$@</source>
            <translation>系統金鑰圈未能儲存匯入的 API 金鑰：%1$@</translation>
        </message>
        <message>
            <source>Import from community Veltora</source>
            <translation>從社群版 Veltora 匯入</translation>
        </message>
        <message>
            <source>Community Veltora data was found. Copy selected data to Veltora Pro? The community edition stays unchanged.</source>
            <translation>發現了社群版 Veltora 的資料。要將所選資料複製到 Veltora Pro 嗎？社群版不會被變更。</translation>
        </message>
        <message>
            <source>Global shortcuts and gestures can conflict when both editions are running.</source>
            <translation>兩個版本同時執行時，全域快速鍵和手勢可能會衝突。</translation>
        </message>
        <message>
            <source>Quit community Veltora before importing files. Settings can be imported while it runs.</source>
            <translation>匯入檔案前請先結束社群版 Veltora。設定可在其執行時匯入。</translation>
        </message>
        <message>
            <source>Do not import</source>
            <translation>不匯入</translation>
        </message>
        <message>
            <source>Maybe later</source>
            <translation>稍後再說</translation>
        </message>
        <message>
            <source>Choose what to import…</source>
            <translation>選擇要匯入的內容…</translation>
        </message>
        <message>
            <source>Import selected</source>
            <translation>匯入所選</translation>
        </message>
        <message>
            <source>Run self-test</source>
            <translation>執行自我檢測</translation>
        </message>
        <message>
            <source>Running…</source>
            <translation>執行中…</translation>
        </message>
        <message>
            <source>System permissions</source>
            <translation>系統權限</translation>
        </message>
        <message>
            <source>Used to read text in any App window (universal crawl path).</source>
            <translation>用於讀取任意 App 視窗中的文字（通用擷取路徑）。</translation>
        </message>
        <message>
            <source>Used for OCR back-up: recognize text locally after intercepting the current window.</source>
            <translation>用於 OCR 備援：擷取目前視窗後在本機辨識文字。</translation>
        </message>
        <message>
            <source>The current running location is not the installed location (%1$@), and the desktop may not keep the permissions granted to it. Please install Veltora Pro and open the installed copy.</source>
            <translation>目前執行位置不是安裝位置（%1$@），桌面可能不會保留授予它的權限。請安裝 Veltora Pro 並開啟安裝後的副本。</translation>
        </message>
        <message>
            <source>Open application folder</source>
            <translation>開啟應用程式檔案夾</translation>
        </message>
        <message>
            <source>Resetting...</source>
            <translation>正在重設...</translation>
        </message>
        <message>
            <source>Text in other applications can only be read while the desktop's accessibility switch is on. Click "Turn on accessibility" to turn it on; applications that were already open, Veltora Pro among them, read their text only after they restart: then click "Restart the app for permissions to take effect".</source>
            <translation>只有在桌面的輔助使用開關開啟時，才能讀取其他應用程式中的文字。按一下「開啟輔助使用」將其開啟；已開啟的應用程式（包括 Veltora Pro）需要重新啟動後才能讀取其文字：然後按一下「重新啟動 App 以使權限生效」。</translation>
        </message>
        <message>
            <source>Turn on accessibility</source>
            <translation>開啟輔助使用</translation>
        </message>
        <message>
            <source>If other applications cannot be read after an update, click here to turn the desktop's accessibility on again.</source>
            <translation>如果更新後無法讀取其他應用程式，請按一下此處重新開啟桌面的輔助使用。</translation>
        </message>
        <message>
            <source>Authorized</source>
            <translation>已授權</translation>
        </message>
        <message>
            <source>Turning on the desktop's accessibility...</source>
            <translation>正在開啟桌面的輔助使用...</translation>
        </message>
        <message>
            <source>Browser scripting permissions</source>
            <translation>瀏覽器指令碼權限</translation>
        </message>
        <message>
            <source>Open the browser's window that runs page scripts, open a regular webpage in it, then check here.</source>
            <translation>開啟瀏覽器中可執行頁面指令碼的視窗，在其中開啟一個一般網頁，然後在此處檢查。</translation>
        </message>
        <message>
            <source>About</source>
            <translation>關於</translation>
        </message>
        <message>
            <source>Import from community Veltora…</source>
            <translation>從社群版 Veltora 匯入…</translation>
        </message>
        <message>
            <source>Operating position</source>
            <translation>執行位置</translation>
        </message>
        <message>
            <source>API keys and session tokens are stored in the system keyring (Secret Service); content is sent only to Veltora Cloud or the custom model endpoint you configure.</source>
            <translation>API 金鑰和工作階段權杖儲存在系統金鑰圈（Secret Service）中；內容只會傳送到 Veltora Cloud 或你設定的自訂模型端點。</translation>
        </message>
        <message>
            <source>Community Veltora is running. Global shortcuts and gestures may conflict; keep them enabled in only one edition.</source>
            <translation>社群版 Veltora 正在執行。全域快速鍵和手勢可能會衝突；請只在一個版本中啟用它們。</translation>
        </message>
        <message>
            <source>Not needed here: Veltora Pro runs page scripts only in the browser window it opens itself, which asks for no permission.</source>
            <translation>此處無需此權限：Veltora Pro 只在它自己開啟的瀏覽器視窗中執行頁面指令碼，不需要任何權限。</translation>
        </message>
        <message>
            <source>No permission is needed for it on X11.</source>
            <translation>在 X11 上無需任何權限。</translation>
        </message>
        <message>
            <source>Self-test</source>
            <translation>自我檢測</translation>
        </message>
        <message>
            <source>Version</source>
            <translation>版本</translation>
        </message>
        <message>
            <source>Build</source>
            <translation>建置版本</translation>
        </message>
    </context>
</TS>
