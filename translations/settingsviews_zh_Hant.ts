<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
    <context>
        <name>Veltora</name>
        <message>
            <source>Maximum number of crawled paragraphs: %1$@</source>
            <translation>最多擷取段落數：%1$@</translation>
        </message>
        <message>
            <source>Maximum number of characters captured: %1$@</source>
            <translation>最多擷取字元數：%1$@</translation>
        </message>
        <message>
            <source>Crawl strategy</source>
            <translation>擷取策略</translation>
        </message>
        <message>
            <source>Preferred method</source>
            <translation>首選方式</translation>
        </message>
        <message>
            <source>Browser script reads the full page and supports in-page bilingual view in the browser window that Veltora Pro opens with its own profile.
Accessibility reads visible content in any app.
OCR captures and recognizes any window.
If a method fails, Veltora Pro tries script, then Accessibility, then OCR.</source>
            <translation>瀏覽器指令碼可讀取整頁內容，並在 Veltora Pro 以自有設定檔開啟的瀏覽器視窗中支援頁內雙語對照。
輔助使用可讀取任何 App 中的可見內容。
OCR 可擷取並辨識任何視窗。
某種方式失敗時，Veltora Pro 會依序嘗試指令碼、輔助使用與 OCR。</translation>
        </message>
        <message>
            <source>Website automatic translation rules</source>
            <translation>網站自動翻譯規則</translation>
        </message>
        <message>
            <source>Quantity limit</source>
            <translation>數量限制</translation>
        </message>
        <message>
            <source>The higher the upper limit, the slower and more expensive the API quota will be. If the web page is very long, it is recommended to scroll to the required position and then use accessibility functions/OCR to crawl it.</source>
            <translation>上限越高，速度越慢，消耗的 API 額度也越多。網頁很長時，建議先捲動到需要的位置，再用輔助使用/OCR 擷取。</translation>
        </message>
        <message>
            <source>Button name</source>
            <translation>按鈕名稱</translation>
        </message>
        <message>
            <source>Prompt command</source>
            <translation>提示指令</translation>
        </message>
        <message>
            <source>Such as: extract key points</source>
            <translation>如：提煉重點</translation>
        </message>
        <message>
            <source>Icon</source>
            <translation>圖示</translation>
        </message>
        <message>
            <source>For example: Please use three points to summarize the core conclusions and list the to-do items</source>
            <translation>例如：請用三點總結核心結論，並列出待辦事項</translation>
        </message>
        <message>
            <source>Add action</source>
            <translation>新增動作</translation>
        </message>
        <message>
            <source>Restore default example</source>
            <translation>恢復預設範例</translation>
        </message>
        <message>
            <source>The first two enabled custom actions will be displayed directly on the word drawing toolbar, and more actions will be included in the "..." menu on the right side of the toolbar. Drag any floating layer and it will be automatically fixed.</source>
            <translation>前兩個已啟用的自訂動作會直接顯示在劃詞工具列上，更多動作收在工具列右側的「…」選單中。拖曳任何浮層即可自動固定。</translation>
        </message>
        <message>
            <source>There are currently no custom actions, you can add them below, or restore the default example.</source>
            <translation>目前沒有自訂動作，可在下方新增，或恢復預設範例。</translation>
        </message>
        <message>
            <source>Automatic detection</source>
            <translation>自動偵測</translation>
        </message>
        <message>
            <source>Press %1$@ in a supported input box to replace its contents with the translation. Press Ctrl+Z in the original app to undo.</source>
            <translation>在支援的輸入框中按 %1$@，即可將內容替換為譯文。在原 App 中按 Ctrl+Z 可復原。</translation>
        </message>
        <message>
            <source>Follow system</source>
            <translation>跟隨系統</translation>
        </message>
        <message>
            <source>Changing the interface language restarts Veltora Pro.</source>
            <translation>變更介面語言會重新啟動 Veltora Pro。</translation>
        </message>
        <message>
            <source>Customize prompt actions for word delineation</source>
            <translation>自訂劃詞 Prompt 動作</translation>
        </message>
        <message>
            <source>Start</source>
            <translation>啟動</translation>
        </message>
        <message>
            <source>Summary language</source>
            <translation>摘要語言</translation>
        </message>
        <message>
            <source>Source language</source>
            <translation>來源語言</translation>
        </message>
        <message>
            <source>Writing and caching</source>
            <translation>寫作與快取</translation>
        </message>
        <message>
            <source>Writing target language</source>
            <translation>寫作目標語言</translation>
        </message>
        <message>
            <source>Clear translation cache</source>
            <translation>清除翻譯快取</translation>
        </message>
        <message>
            <source>Window and desktop companion</source>
            <translation>視窗與桌面夥伴</translation>
        </message>
        <message>
            <source>Display lightweight toolbar after selecting text</source>
            <translation>選取文字後顯示輕量工具列</translation>
        </message>
        <message>
            <source>Display after marking or keyboard expansion; click Translate, Explain or Summary to start processing. Accessibility permission is required. After closing, you can still use the shortcut key to call it up.</source>
            <translation>劃選或用鍵盤擴展選取範圍後顯示；點按翻譯、解釋或摘要即可開始處理。需要輔助使用權限。關閉後仍可用快速鍵叫出。</translation>
        </message>
        <message>
            <source>Show desktop floating portal</source>
            <translation>顯示桌面懸浮入口</translation>
        </message>
        <message>
            <source>Floating style</source>
            <translation>懸浮樣式</translation>
        </message>
        <message>
            <source>You can switch between "alien pet" or "minimalist capsule" adsorbed on the left/right edge of the screen (supports dragging the edge or right-clicking to switch directly).</source>
            <translation>可在「外星寵物」與吸附在螢幕左/右邊緣的「極簡膠囊」之間切換（支援拖到邊緣或按右鍵直接切換）。</translation>
        </message>
        <message>
            <source>Adsorption position</source>
            <translation>吸附位置</translation>
        </message>
        <message>
            <source>The main window will automatically open after the translation is completed</source>
            <translation>翻譯完成後自動開啟主視窗</translation>
        </message>
        <message>
            <source>Floating window opacity</source>
            <translation>浮窗不透明度</translation>
        </message>
        <message>
            <source>Quick trigger and reading experience</source>
            <translation>快速觸發與閱讀體驗</translation>
        </message>
        <message>
            <source>Double click Ctrl+C to quickly translate the clipboard</source>
            <translation>連按兩次 Ctrl+C 快速翻譯剪貼簿</translation>
        </message>
        <message>
            <source>Press Ctrl+C twice in succession in other applications, and the translation card will pop up immediately. You can quickly check the translation without having to constantly draw entries.</source>
            <translation>在其他 App 中連續按兩次 Ctrl+C，翻譯卡片會立即彈出，無需反覆劃詞即可快速查看譯文。</translation>
        </message>
        <message>
            <source>Input translation shows back translation verification</source>
            <translation>輸入翻譯顯示回譯驗證</translation>
        </message>
        <message>
            <source>After using Alt+Enter to generate a foreign language reply, the translation will be automatically back-translated and compared to confirm that the tone and meaning are correct before inserting.</source>
            <translation>用 Alt+Enter 產生外語回覆後，會自動回譯並對照，確認語氣和含義無誤後再插入。</translation>
        </message>
        <message>
            <source>Automatically switch to dictionary mode when selecting a word</source>
            <translation>選取單字時自動切換到字典模式</translation>
        </message>
        <message>
            <source>When you select 1-2 words or phrases, additional phonetic symbols (supporting American/British pronunciation), part-of-speech definitions, collocations, and bilingual examples are displayed.</source>
            <translation>選取 1–2 個單字或片語時，額外顯示音標（支援美式/英式發音）、詞性釋義、搭配和雙語例句。</translation>
        </message>
        <message>
            <source>Screenshot OCR intelligently merge paragraph breaks</source>
            <translation>截圖 OCR 智慧合併段落換行</translation>
        </message>
        <message>
            <source>Automatically merge hard line breaks and English hyphen breakers in papers/webpage screenshots, and recognize the double-column layout order.</source>
            <translation>自動合併論文/網頁截圖中的硬換行和英文連字號斷詞，並辨識雙欄排版順序。</translation>
        </message>
        <message>
            <source>Web page in-place comparison style</source>
            <translation>網頁原位對照樣式</translation>
        </message>
        <message>
            <source>Injection method</source>
            <translation>注入方式</translation>
        </message>
        <message>
            <source>Translation mode only updates text nodes; web page events and form states are retained when restoring. Text growth in bilingual mode may change line wrapping.</source>
            <translation>譯文模式只更新文字節點，恢復時保留網頁事件和表單狀態。雙語模式下文字增多可能改變換行。</translation>
        </message>
        <message>
            <source>Screenshot Translation/Screenshot Workbench</source>
            <translation>截圖翻譯/截圖工作台</translation>
        </message>
        <message>
            <source>Screenshot only mentions text (pure OCR)</source>
            <translation>截圖僅擷取文字（純 OCR）</translation>
        </message>
        <message>
            <source>On-site bilingual comparison of web pages</source>
            <translation>網頁原位雙語對照</translation>
        </message>
        <message>
            <source>OCR translate current window</source>
            <translation>OCR 翻譯目前視窗</translation>
        </message>
        <message>
            <source>Open the full workbench (in-app)</source>
            <translation>開啟完整工作台（App 內）</translation>
        </message>
        <message>
            <source>Use Ctrl, Alt or Super in this shortcut so it does not interrupt typing.</source>
            <translation>此快速鍵請包含 Ctrl、Alt 或 Super，以免打斷輸入。</translation>
        </message>
        <message>
            <source>Choose a different shortcut. Gmail uses Ctrl+Enter or Super+Enter to send mail.</source>
            <translation>請換一個快速鍵。Gmail 使用 Ctrl+Enter 或 Super+Enter 傳送郵件。</translation>
        </message>
        <message>
            <source>Global shortcut keys (click the button box on the right to change)</source>
            <translation>全域快速鍵（點按右側按鍵框修改）</translation>
        </message>
        <message>
            <source>Quick shortcuts</source>
            <translation>快速操作</translation>
        </message>
        <message>
            <source>Restore all defaults</source>
            <translation>全部恢復預設</translation>
        </message>
        <message>
            <source>Click the shortcut key box and press a new key combination to modify it (must include at least one modifier key Ctrl / Alt / Shift / Super, press Esc to cancel recording), and the modification will take effect immediately.</source>
            <translation>點按快速鍵框後按下新的組合鍵即可修改（至少包含一個修飾鍵 Ctrl / Alt / Shift / Super，按 Esc 取消錄製），修改立即生效。</translation>
        </message>
        <message>
            <source>Needs adjustment (conflicts or already occupied)</source>
            <translation>需要調整（衝突或已被佔用）</translation>
        </message>
        <message>
            <source>Automatically start on login</source>
            <translation>登入時自動啟動</translation>
        </message>
        <message>
            <source>Setup failed: %1$@</source>
            <translation>設定失敗：%1$@</translation>
        </message>
        <message>
            <source>Increase</source>
            <translation>增加</translation>
        </message>
        <message>
            <source>Decrease</source>
            <translation>減少</translation>
        </message>
        <message>
            <source>Domain name</source>
            <translation>網域名稱</translation>
        </message>
        <message>
            <source>Enter a domain name, for example example.com</source>
            <translation>輸入網域名稱，例如 example.com</translation>
        </message>
        <message>
            <source>Web pages matching this domain name (including subdomains) will be automatically translated according to the selected mode when in the foreground; incremental content (SPA/AJAX) will also continue to be automatically translated.</source>
            <translation>符合該網域名稱（含子網域）的網頁在前景時會依所選模式自動翻譯；增量內容（SPA/AJAX）也會持續自動翻譯。</translation>
        </message>
        <message>
            <source>Display mode of %1$@</source>
            <translation>%1$@ 的顯示模式</translation>
        </message>
        <message>
            <source>Click the tray icon to open the shortcut operation; right-click to open the complete workbench.</source>
            <translation>按一下系統匣圖示開啟快捷操作；按右鍵開啟完整工作台。</translation>
        </message>
    </context>
</TS>
