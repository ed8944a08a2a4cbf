<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
    <context>
        <name>Veltora</name>
        <message>
            <source>Screenshot frame selection is already in progress.</source>
            <translation>截圖框選已在進行中。</translation>
        </message>
        <message>
            <source>Screenshot.jpg</source>
            <translation>截圖.jpg</translation>
        </message>
        <message>
            <source>Bilingual coverage · Keep clicking and scrolling · Accessibility reading</source>
            <translation>雙語覆蓋 · 可照常點擊和捲動 · 輔助使用讀取</translation>
        </message>
        <message>
            <source>Full screen bilingual coverage</source>
            <translation>全螢幕雙語覆蓋</translation>
        </message>
        <message>
            <source>Global translation is turned off</source>
            <translation>全域翻譯已關閉</translation>
        </message>
        <message>
            <source>This app requires OCR; it is automatically compatible after authorizing screen recording using Diroziriza Vazovozive.</source>
            <translation>此 App 需要 OCR；為 Diroziriza Vazovozive 授權螢幕錄製後將自動相容。</translation>
        </message>
        <message>
            <source>There is no translatable text in the current screen.</source>
            <translation>目前畫面中沒有可翻譯的文字。</translation>
        </message>
        <message>
            <source>Translating text at %1$@ · %2$@</source>
            <translation>正在翻譯 %1$@ 中的文字 · %2$@</translation>
        </message>
        <message>
            <source>View the current target window and step instructions; switch back to the target application after starting the operation.</source>
            <translation>查看目前目標視窗和操作說明；開始操作後會切回目標 App。</translation>
        </message>
        <message>
            <source>Screenshot translation and wording</source>
            <translation>截圖翻譯與取字</translation>
        </message>
        <message>
            <source>Start box selection translation</source>
            <translation>開始框選翻譯</translation>
        </message>
        <message>
            <source>Only text mention (pure OCR)</source>
            <translation>僅擷取文字（純 OCR）</translation>
        </message>
        <message>
            <source>Intelligent merging of paragraph breaks (essays/double columns/English hyphens are automatically merged)</source>
            <translation>智慧合併段落換行（論文/雙欄/英文連字號自動合併）</translation>
        </message>
        <message>
            <source>Apply bilingual coverage</source>
            <translation>雙語覆蓋</translation>
        </message>
        <message>
            <source>Read the text in the target application and overlay bilingual text in the original position. The overlay does not intercept the mouse, and you can still click and scroll normally.</source>
            <translation>讀取目標 App 中的文字，並在原位置疊加雙語文字。覆蓋層不攔截滑鼠，仍可正常點擊和捲動。</translation>
        </message>
        <message>
            <source>No app selected</source>
            <translation>未選擇 App</translation>
        </message>
        <message>
            <source>Current target: %1$@</source>
            <translation>目前目標：%1$@</translation>
        </message>
        <message>
            <source>Stop bilingual coverage</source>
            <translation>停止雙語覆蓋</translation>
        </message>
        <message>
            <source>Enable bilingual coverage</source>
            <translation>開啟雙語覆蓋</translation>
        </message>
        <message>
            <source>Drag and drop the frame to select the screen you want to join the conversation. Esc to cancel.</source>
            <translation>拖曳框選要加入對話的螢幕區域，按 Esc 取消。</translation>
        </message>
        <message>
            <source>Unable to start translation</source>
            <translation>無法開始翻譯</translation>
        </message>
        <message>
            <source>Unable to switch back to the original application. Please switch to the application that needs to be translated first, and then use the global shortcut keys.</source>
            <translation>無法切回原 App。請先切換到需要翻譯的 App，再使用全域快速鍵。</translation>
        </message>
        <message>
            <source>After switching to the target application, you can quickly call it through shortcut keys or the tray icon.</source>
            <translation>切換到目標應用程式後，可透過快捷鍵或系統匣圖示快速呼叫。</translation>
        </message>
        <message>
            <source>The stop entry always remains on this page and in the tray icon's popover.</source>
            <translation>停止入口始終保留在此頁面和系統匣圖示的彈出面板中。</translation>
        </message>
    </context>
</TS>
