<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
    <context>
        <name>Veltora</name>
        <message>
            <source>Save screenshot</source>
            <translation>儲存截圖</translation>
        </message>
        <message>
            <source>Drag and drop to select an area · Supports annotation, stickers, translation and QR code recognition · Esc to cancel</source>
            <translation>拖曳選取區域 · 支援標註、貼圖、翻譯和 QR 碼辨識 · Esc 取消</translation>
        </message>
        <message>
            <source>Screen recording permission is required, please authorize and take a screenshot again.</source>
            <translation>需要螢幕錄製權限，請授權後重新截圖。</translation>
        </message>
        <message>
            <source>Screen capture failed, please check the "Screen Recording" permission and try again.</source>
            <translation>截圖失敗，請檢查「螢幕錄製」權限後重試。</translation>
        </message>
        <message>
            <source>Copied screenshot (%1$@ × %2$@) to clipboard.</source>
            <translation>已複製截圖（%1$@ × %2$@）到剪貼簿。</translation>
        </message>
        <message>
            <source>The screenshot has been copied and can be pasted directly with Ctrl+V</source>
            <translation>截圖已複製，可直接用 Ctrl+V 貼上</translation>
        </message>
        <message>
            <source>The screenshot sticker is pinned to the screen.</source>
            <translation>截圖貼圖已釘在螢幕上。</translation>
        </message>
        <message>
            <source>Wheel zoom · Double click to close · Right click for more operations</source>
            <translation>滾輪縮放 · 按兩下關閉 · 右鍵更多操作</translation>
        </message>
        <message>
            <source>Please select the area to be scanned first</source>
            <translation>請先選取要辨識的區域</translation>
        </message>
        <message>
            <source>No QR code or barcode detected in selection</source>
            <translation>選取範圍中未偵測到 QR 碼或條碼</translation>
        </message>
        <message>
            <source>%1$@ codes identified and copied to clipboard</source>
            <translation>已辨識 %1$@ 個碼並複製到剪貼簿</translation>
        </message>
        <message>
            <source>Failed to add to AI Assistant: %1$@</source>
            <translation>加入 AI 助理失敗：%1$@</translation>
        </message>
        <message>
            <source>The image could not be encoded as PNG.</source>
            <translation>無法將圖片編碼為 PNG。</translation>
        </message>
        <message>
            <source>Veltora Pro-Screenshot-%1$@.png</source>
            <translation>Veltora Pro-截圖-%1$@.png</translation>
        </message>
        <message>
            <source>Failed to save screenshot PNG: %1$@</source>
            <translation>儲存截圖 PNG 失敗：%1$@</translation>
        </message>
        <message>
            <source>Screenshot saved to %1$@</source>
            <translation>截圖已儲存到 %1$@</translation>
        </message>
    </context>
</TS>
