<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
    <context>
        <name>Veltora</name>
        <message>
            <source>In-page bilingual translation needs a scriptable browser such as Chromium, Chrome, Edge, Brave, Vivaldi or Opera, with the page open in the browser window that Veltora Pro opens with its own profile. Choose "%3$@" to open the page there, or use %1$@ / %2$@ for other content.</source>
            <translation>網頁內雙語翻譯需要可執行指令碼的瀏覽器，例如 Chromium、Chrome、Edge、Brave、Vivaldi 或 Opera，且網頁須在 Veltora Pro 以其專用設定檔開啟的瀏覽器視窗中開啟。請選擇「%3$@」在該視窗中開啟網頁，或使用 %1$@ / %2$@ 處理其他內容。</translation>
        </message>
        <message>
            <source>"%1$@" is being opened by LibreOffice. Please close the document and try again (otherwise the changes will be overwritten by it).</source>
            <translation>「%1$@」正在被 LibreOffice 開啟。請關閉文件後重試（否則變更會被它覆蓋）。</translation>
        </message>
        <message>
            <source>This PDF is password protected and the full text cannot be read at this time. Please remove password protection in LibreOffice before exporting the entire translation.</source>
            <translation>此 PDF 受密碼保護，目前無法讀取全文。請先在 LibreOffice 中移除密碼保護，再匯出整份譯文。</translation>
        </message>
        <message>
            <source>Show in Files</source>
            <translation>在檔案管理員中顯示</translation>
        </message>
        <message>
            <source>Selection replacement and insertion are saved by the original application and can be undone using the original application's Ctrl+Z.</source>
            <translation>選取範圍的取代和插入由原應用程式儲存，可在原應用程式中用 Ctrl+Z 復原。</translation>
        </message>
        <message>
            <source>First open the document in an application such as LibreOffice.</source>
            <translation>請先在 LibreOffice 等應用程式中開啟文件。</translation>
        </message>
        <message>
            <source>After opening the screen that needs to be recognized, press %1$@ to select the translation, or press %2$@ to extract only the text (you can press Tab to switch modes during box selection and press Esc to cancel).</source>
            <translation>開啟需要辨識的畫面後，按 %1$@ 框選翻譯，或按 %2$@ 僅擷取文字（框選時可按 Tab 切換模式，按 Esc 取消）。</translation>
        </message>
        <message>
            <source>Unmark (%1$@)</source>
            <translation>復原標註（%1$@）</translation>
        </message>
        <message>
            <source>Save as PNG (%1$@)</source>
            <translation>儲存為 PNG（%1$@）</translation>
        </message>
        <message>
            <source>Copy image and finish (Enter / %1$@)</source>
            <translation>複製圖片並完成（Enter / %1$@）</translation>
        </message>
        <message>
            <source>%1$@ · Double %2$@</source>
            <translation>%1$@ · 連按兩次 %2$@</translation>
        </message>
    </context>
</TS>
