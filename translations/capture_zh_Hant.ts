<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
    <context>
        <name>Veltora</name>
        <message>
            <source>Accessibility support is needed to read content in other apps. Turn on the desktop's accessibility support, then fully quit and reopen the apps you want to read so that they take part.</source>
            <translation>需要輔助使用支援才能讀取其他 App 中的內容。請開啟桌面的輔助使用支援，然後完全結束並重新開啟要讀取的 App，使其生效。</translation>
        </message>
        <message>
            <source>Unknown application</source>
            <translation>未知的 App</translation>
        </message>
        <message>
            <source>Unable to get the file path of the current document, I have tried direct reading of the document other than accessibility and OCR.</source>
            <translation>無法取得目前文件的檔案路徑，已嘗試在輔助使用與 OCR 之外直接讀取文件。</translation>
        </message>
        <message>
            <source>The text of "%1$@" is in the canvas/virtual layer, the DOM cannot be captured, and %2$@ has been automatically used.</source>
            <translation>「%1$@」的文字位於畫布／虛擬層，無法擷取 DOM，已自動改用 %2$@。</translation>
        </message>
        <message>
            <source>Veltora Pro cannot run page scripts in this window of %1$@. The page was captured with %2$@, so paragraph structure may be less precise.</source>
            <translation>Veltora Pro 無法在 %1$@ 的此視窗中執行頁面指令碼。頁面已透過 %2$@ 擷取，段落結構可能不夠精確。</translation>
        </message>
        <message>
            <source>The text of "%1$@" is not in the accessibility tree (self-drawn/embedded rendering), and screen OCR has been automatically used.</source>
            <translation>「%1$@」的文字不在輔助使用樹中（自繪／嵌入式繪製），已自動改用螢幕 OCR。</translation>
        </message>
        <message>
            <source>All capture methods failed:
</source>
            <translation>所有擷取方式皆失敗：
</translation>
        </message>
    </context>
</TS>
