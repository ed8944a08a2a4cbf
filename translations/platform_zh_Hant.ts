<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
    <context>
        <name>Veltora</name>
        <message>
            <source>%1$@ is not running.</source>
            <translation>%1$@ 未在執行。</translation>
        </message>
        <message>
            <source>Browser scripting is disabled in %1$@. %2$@</source>
            <translation>%1$@ 中的瀏覽器指令碼已停用。%2$@</translation>
        </message>
        <message>
            <source>No text was captured from %1$@, the page may be empty, rendered by canvas, or requires scrolling to load. You can try "OCR capture".</source>
            <translation>未能從 %1$@ 擷取到文字，頁面可能是空的、由 canvas 繪製，或需要捲動才會載入。可以試試「OCR 辨識」。</translation>
        </message>
        <message>
            <source>The foreground application window cannot be found.</source>
            <translation>找不到前景應用程式的視窗。</translation>
        </message>
        <message>
            <source>%1$@ There are currently no open windows.</source>
            <translation>%1$@ 目前沒有開啟的視窗。</translation>
        </message>
        <message>
            <source>Open a regular webpage in this browser, then check again.</source>
            <translation>請在此瀏覽器中開啟一般網頁，然後再檢查一次。</translation>
        </message>
        <message>
            <source>Unable to compile script</source>
            <translation>無法編譯指令碼</translation>
        </message>
        <message>
            <source>The browser returned an unexpected result. Open a regular webpage and check again.</source>
            <translation>瀏覽器傳回了非預期的結果。請開啟一般網頁後再檢查一次。</translation>
        </message>
        <message>
            <source>Accessibility</source>
            <translation>輔助使用</translation>
        </message>
        <message>
            <source>Screen recording</source>
            <translation>螢幕錄製</translation>
        </message>
        <message>
            <source>Automation</source>
            <translation>自動化</translation>
        </message>
        <message>
            <source>Language and region</source>
            <translation>語言與地區</translation>
        </message>
        <message>
            <source>Keyboard and dictation</source>
            <translation>鍵盤與聽寫</translation>
        </message>
        <message>
            <source>Microphone</source>
            <translation>麥克風</translation>
        </message>
        <message>
            <source>Speech recognition</source>
            <translation>語音辨識</translation>
        </message>
        <message>
            <source>Voice input</source>
            <translation>聲音輸入</translation>
        </message>
        <message>
            <source>Cannot reset permissions because the running app has no Bundle ID.</source>
            <translation>無法重設權限：目前執行的 App 沒有 Bundle ID。</translation>
        </message>
        <message>
            <source>Legacy permission records (%1$@/%2$@) have been reset. Please re-check the accessibility features and screen recording of Veltora Pro in the pop-up "System Settings", and then click "Restart app to make permissions effective".</source>
            <translation>已重設舊的權限記錄（%1$@/%2$@）。請在跳出的「系統設定」中重新勾選 Veltora Pro 的輔助使用與螢幕錄製，然後點按「重新啟動 App 讓權限生效」。</translation>
        </message>
        <message>
            <source>An attempt was made to reset legacy permission records (%1$@/%2$@ items successful). If the switch in the system settings is still abnormal, please select Veltora Pro, click "-" in the lower left corner to delete the old entry, click "+" to re-add, and then restart the app.</source>
            <translation>已嘗試重設舊的權限記錄（成功 %1$@/%2$@ 項）。如果系統設定中的開關仍然異常，請選取 Veltora Pro，點按左下角的「-」刪除舊項目，再點按「+」重新加入，然後重新啟動 App。</translation>
        </message>
        <message>
            <source>Currently run directly from the temporary tarball directory, macOS does not save accessibility authorizations. Please exit Veltora Pro first, drag Veltora Pro.app to the "Applications" folder and then reopen it from "Applications".</source>
            <translation>目前直接從暫存解壓目錄執行，macOS 不會儲存輔助使用授權。請先結束 Veltora Pro，將 Veltora Pro.app 拖到「應用程式」檔案夾，再從「應用程式」中重新開啟。</translation>
        </message>
        <message>
            <source>The current running location is not in "Application" (%1$@), and the system may not match the accessibility permissions you checked in the system settings. Please move to "Applications" and restart; if you are already in "Applications" and turn on the switch, please click "One-click Repair Permissions" below and restart the App.</source>
            <translation>目前執行位置不在「應用程式」中（%1$@），系統可能無法對應你在系統設定中勾選的輔助使用權限。請移到「應用程式」後重新啟動；如果已在「應用程式」中且已開啟開關，請點按下方的「一鍵修復權限」並重新啟動 App。</translation>
        </message>
        <message>
            <source>The current version of Veltora Pro has not been granted Accessibility permissions. If you see that the switch is turned on in the system settings, it is usually because the old authorization record has expired after the overwrite update or the app has not been restarted - click "One-click Repair Permissions" below to reset the old record and re-check it, then click "Restart app" to restore it.</source>
            <translation>目前版本的 Veltora Pro 尚未取得輔助使用權限。如果你在系統設定中看到開關已開啟，通常是覆蓋更新後舊的授權記錄已失效，或 App 尚未重新啟動——請點按下方的「一鍵修復權限」重設舊記錄並重新勾選，然後點按「重新啟動 App」即可恢復。</translation>
        </message>
        <message>
            <source>Translating…</source>
            <translation>正在翻譯…</translation>
        </message>
        <message>
            <source>Translate web page</source>
            <translation>翻譯網頁</translation>
        </message>
        <message>
            <source>Translate documents</source>
            <translation>翻譯文件</translation>
        </message>
        <message>
            <source>Translate window</source>
            <translation>翻譯視窗</translation>
        </message>
        <message>
            <source>Summary page</source>
            <translation>摘要網頁</translation>
        </message>
        <message>
            <source>Summary document</source>
            <translation>摘要文件</translation>
        </message>
        <message>
            <source>Export translation</source>
            <translation>匯出整篇譯文</translation>
        </message>
        <message>
            <source>Summary window</source>
            <translation>摘要視窗</translation>
        </message>
        <message>
            <source>Cut to the content that needs to be translated first</source>
            <translation>請先切換到需要翻譯的內容</translation>
        </message>
    </context>
</TS>
