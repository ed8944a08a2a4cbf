<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
    <context>
        <name>Veltora</name>
        <message>
            <source>Text recognition is not installed</source>
            <translation>文字辨識未安裝</translation>
        </message>
        <message>
            <source>screen</source>
            <translation>螢幕</translation>
        </message>
        <message>
            <source>%1$@ (screen text)</source>
            <translation>%1$@（螢幕文字）</translation>
        </message>
        <message>
            <source>No area to take screenshot found.</source>
            <translation>找不到可截圖的區域。</translation>
        </message>
        <message>
            <source>Screen Recording permission is needed for OCR. Enable Veltora Pro in System Settings, then restart the app.</source>
            <translation>OCR 需要「螢幕錄製」權限。請在系統設定中啟用 Veltora Pro，然後重新啟動 App。</translation>
        </message>
        <message>
            <source>Screenshot reading failed.</source>
            <translation>讀取截圖失敗。</translation>
        </message>
        <message>
            <source>screencapture failed (exit code %1$@). Please confirm that &quot;Screen Recording&quot; permission has been granted.</source>
            <translation>截圖失敗（結束代碼 %1$@）。請確認已授予「螢幕錄製」權限。</translation>
        </message>
        <message>
            <source>Screen recording permission is required to use OCR compatibility mode.</source>
            <translation>使用 OCR 相容模式需要螢幕錄製權限。</translation>
        </message>
        <message>
            <source>&quot;Screen recording&quot; permission is required to add screenshots to explanations. Please take a screenshot again after authorization.</source>
            <translation>在解說中加入截圖需要「螢幕錄製」權限。授權後請重新截圖。</translation>
        </message>
        <message>
            <source>OCR failed: %1$@</source>
            <translation>OCR 失敗：%1$@</translation>
        </message>
        <message>
            <source>the language data for %1$@ is not installed (%2$@)</source>
            <translation>%1$@ 的語言資料未安裝（%2$@）</translation>
        </message>
        <message>
            <source>the text recogniser stopped with an error</source>
            <translation>文字辨識器發生錯誤而停止</translation>
        </message>
        <message>
            <source>The image format cannot be read.</source>
            <translation>無法讀取此圖片格式。</translation>
        </message>
        <message>
            <source>Image compression failed.</source>
            <translation>圖片壓縮失敗。</translation>
        </message>
    </context>
</TS>
