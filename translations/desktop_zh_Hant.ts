<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
    <context>
        <name>Veltora</name>
        <message>
            <source>The desktop's accessibility bus is on. Applications that were already open must be restarted before Veltora Pro can read their text.</source>
            <translation>桌面的輔助使用匯流排已開啟。已經開啟的 App 需要重新啟動，Veltora Pro 才能讀取其中的文字。</translation>
        </message>
        <message>
            <source>The desktop's accessibility bus could not be turned on. Make sure the at-spi2-core package is installed and Veltora Pro runs inside your desktop session, then try again.</source>
            <translation>無法開啟桌面的輔助使用匯流排。請確認已安裝 at-spi2-core 套件，且 Veltora Pro 在你的桌面工作階段中執行，然後再試一次。</translation>
        </message>
        <message>
            <source>Veltora Pro cannot read other applications while the desktop's accessibility bus is off, so it does not see what you select or type there. Click "%1$@" below to turn it on; applications opened before that must be restarted before they can be read.</source>
            <translation>桌面的輔助使用匯流排關閉時，Veltora Pro 無法讀取其他 App，因此看不到你在其中選取或輸入的內容。請點按下方的「%1$@」將其開啟；在此之前已開啟的 App 需要重新啟動後才能被讀取。</translation>
        </message>
        <message>
            <source>Install the apertium package</source>
            <translation>請安裝 apertium 套件</translation>
        </message>
        <message>
            <source>Install %1$@</source>
            <translation>請安裝 %1$@</translation>
        </message>
        <message>
            <source>Offline translator</source>
            <translation>離線翻譯程式</translation>
        </message>
        <message>
            <source>Install an offline translator</source>
            <translation>請安裝離線翻譯程式</translation>
        </message>
        <message>
            <source>Install its language data</source>
            <translation>請安裝其語言資料</translation>
        </message>
        <message>
            <source>The offline language data for %1$@ → %2$@ is not installed. %3$@, or choose a configured DeepL / LLM backend.</source>
            <translation>%1$@ → %2$@ 的離線語言資料尚未安裝。%3$@，或選擇已設定的 DeepL / LLM 後端。</translation>
        </message>
        <message>
            <source>The offline translator is not installed. %1$@, or choose a configured DeepL / LLM backend.</source>
            <translation>離線翻譯程式尚未安裝。%1$@，或選擇已設定的 DeepL / LLM 後端。</translation>
        </message>
        <message>
            <source>%1$@ does not support %2$@ → %3$@. Please use the DeepL or LLM backend instead.</source>
            <translation>%1$@ 不支援 %2$@ → %3$@。請改用 DeepL 或 LLM 後端。</translation>
        </message>
        <message>
            <source>%1$@ (offline / free)</source>
            <translation>%1$@（離線 / 免費）</translation>
        </message>
        <message>
            <source>Supported, but the offline language data is not installed yet. %1$@.</source>
            <translation>支援，但尚未安裝離線語言資料。%1$@。</translation>
        </message>
        <message>
            <source>The accessibility bus is on. Applications that were already open and still show nothing must be restarted to be read.</source>
            <translation>輔助使用匯流排已開啟。已經開啟的 App 如果仍然讀取不到，需要重新啟動後才能被讀取。</translation>
        </message>
        <message>
            <source>The accessibility bus is on. Applications that were already open and are not on it yet must be restarted to be read: %1$@.</source>
            <translation>輔助使用匯流排已開啟。已經開啟但尚未接入匯流排的 App 需要重新啟動後才能被讀取：%1$@。</translation>
        </message>
        <message>
            <source>, </source>
            <translation>、</translation>
        </message>
    </context>
</TS>
