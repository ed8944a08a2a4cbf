<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
    <context>
        <name>Veltora</name>
        <message>
            <source>Enable system permissions as needed</source>
            <translation>按需開啟系統權限</translation>
        </message>
        <message>
            <source>Authorization is only required when using the corresponding function. You can skip it at any time and complete it in "Settings → Permissions and About".</source>
            <translation>只有使用相應功能時才需要授權。你可以隨時略過，稍後在「設定 → 權限與關於」中完成。</translation>
        </message>
        <message>
            <source>Retest</source>
            <translation>重新檢測</translation>
        </message>
        <message>
            <source>Accessibility functions (recommended to be turned on first)</source>
            <translation>輔助使用（建議優先開啟）</translation>
        </message>
        <message>
            <source>Required for the selection toolbar and for writing translations back to the original input box.</source>
            <translation>劃詞工具列和把譯文寫回原輸入框都需要它。</translation>
        </message>
        <message>
            <source>Optional permissions (enable when needed)</source>
            <translation>可選權限（需要時開啟）</translation>
        </message>
        <message>
            <source>Screen recording (required for OCR and Office)</source>
            <translation>螢幕錄製（OCR 與 Office 需要）</translation>
        </message>
        <message>
            <source>Automation &amp; browser switch (for web page translation)</source>
            <translation>自動化與瀏覽器開關（用於網頁翻譯）</translation>
        </message>
        <message>
            <source>For webpage translation, grant Automation permission when the system asks. See Settings → Permissions for browser-specific steps and checks.</source>
            <translation>網頁翻譯需要在系統詢問時授予自動化權限。各瀏覽器的步驟和檢測見「設定 → 權限」。</translation>
        </message>
        <message>
            <source>This desktop has no settings page for automation; browsers are driven without one.</source>
            <translation>此桌面沒有自動化的設定頁；瀏覽器無需它即可驅動。</translation>
        </message>
        <message>
            <source>The current running location is not in the installed location (%1$@), so the system will not keep the permissions granted in its settings. It is recommended to install Veltora Pro before opening it.</source>
            <translation>目前執行位置不在安裝位置（%1$@），系統不會保留在其設定中授予的權限。建議先安裝 Veltora Pro 再開啟。</translation>
        </message>
        <message>
            <source>Restart the app to take effect</source>
            <translation>重新啟動 App 以生效</translation>
        </message>
        <message>
            <source>Ready</source>
            <translation>已就緒</translation>
        </message>
        <message>
            <source>Pending authorization</source>
            <translation>待授權</translation>
        </message>
        <message>
            <source>Go to authorization</source>
            <translation>前往授權</translation>
        </message>
        <message>
            <source>Permissions invalid after upgrade? Reset old records with one click</source>
            <translation>升級後權限失效？一鍵重設舊記錄</translation>
        </message>
        <message>
            <source>Cleaning up old TCC permission records...</source>
            <translation>正在清理舊的 TCC 權限記錄...</translation>
        </message>
        <message>
            <source>Let your whole desktop speak your language</source>
            <translation>讓整個桌面都說你的語言</translation>
        </message>
        <message>
            <source>Word writing and dictionary</source>
            <translation>劃詞寫作與詞典</translation>
        </message>
        <message>
            <source>Select the text and the toolbar will appear; the phonetic symbols, phrases and example sentences of the word will automatically appear, and you can safely write it back to the input box.</source>
            <translation>選取文字即出現工具列；單字的音標、片語與例句自動呈現，還能安全寫回輸入框。</translation>
        </message>
        <message>
            <source>In-situ web translation</source>
            <translation>網頁原位翻譯</translation>
        </message>
        <message>
            <source>Screenshot OCR &amp; Document</source>
            <translation>截圖 OCR 與文件</translation>
        </message>
        <message>
            <source>File drag-and-drop translation</source>
            <translation>檔案拖放翻譯</translation>
        </message>
        <message>
            <source>Simply drag DOCX, XLSX, PPTX, PDF, TXT or images to the desktop capsule to translate.</source>
            <translation>把 DOCX、XLSX、PPTX、PDF、TXT 或圖片拖到桌面膠囊即可翻譯。</translation>
        </message>
        <message>
            <source>Choose a desktop floating control style</source>
            <translation>選擇桌面懸浮控制項樣式</translation>
        </message>
        <message>
            <source>By default, the edge of the screen is adsorbed without blocking the field of view. It can be switched at any time in the settings or by right-clicking.</source>
            <translation>預設吸附在螢幕邊緣，不遮擋視線。可隨時在設定中或按右鍵切換。</translation>
        </message>
        <message>
            <source>Choose translation mode and target language</source>
            <translation>選擇翻譯模式與目標語言</translation>
        </message>
        <message>
            <source>Start with zero-config Veltora Cloud, or connect your own OpenAI-compatible API / local Ollama anytime.</source>
            <translation>從零設定的 Veltora Cloud 開始，或隨時接入你自己的 OpenAI 相容 API / 本機 Ollama。</translation>
        </message>
        <message>
            <source>Default target language</source>
            <translation>預設目標語言</translation>
        </message>
        <message>
            <source>Account, capabilities, and glossary</source>
            <translation>帳號、能力與術語表</translation>
        </message>
        <message>
            <source>Test a custom endpoint, see what its model can do and keep a glossary at any time under Settings.</source>
            <translation>隨時可在「設定」中測試自訂端點、查看模型能力並維護術語表。</translation>
        </message>
        <message>
            <source>Open full engine configuration…</source>
            <translation>開啟完整引擎設定…</translation>
        </message>
        <message>
            <source>No Base URL or API Key required. Veltora Cloud automatically routes between fast and accurate models.</source>
            <translation>無需 Base URL 或 API Key。Veltora Cloud 會在快速與精準模型之間自動路由。</translation>
        </message>
        <message>
            <source>%1$@ · %2$@</source>
            <translation>%1$@ · %2$@</translation>
        </message>
        <message>
            <source>Sign in to Veltora Cloud</source>
            <translation>登入 Veltora Cloud</translation>
        </message>
        <message>
            <source>Use custom API key</source>
            <translation>使用自訂 API Key</translation>
        </message>
        <message>
            <source>This build has no account service to sign in to. Use your own API key instead.</source>
            <translation>此版本沒有可登入的帳號服務，請改用你自己的 API Key。</translation>
        </message>
        <message>
            <source>Model name</source>
            <translation>模型名稱</translation>
        </message>
        <message>
            <source>Quick check on common high-frequency operations</source>
            <translation>常用高頻操作速查</translation>
        </message>
        <message>
            <source>Remember the following gestures and shortcut keys to translate smoothly in any application without switching windows.</source>
            <translation>記住以下手勢與快速鍵，在任何 App 中都能順暢翻譯，無需切換視窗。</translation>
        </message>
        <message>
            <source>Input box replacement in place</source>
            <translation>輸入框原位取代</translation>
        </message>
        <message>
            <source>Translate and replace the contents of the focused input box. The shortcut can be changed in Settings.</source>
            <translation>翻譯並取代目前焦點輸入框的內容。快速鍵可在設定中修改。</translation>
        </message>
        <message>
            <source>Clipboard history pop-up window</source>
            <translation>剪貼簿歷史彈出視窗</translation>
        </message>
        <message>
            <source>Recall recently copied text, links and images at any time, and support category search, translation and one-click pasting (shortcut keys can be modified in settings).</source>
            <translation>隨時叫出最近拷貝的文字、連結與圖片，支援分類搜尋、翻譯與一鍵貼上（快速鍵可在設定中修改）。</translation>
        </message>
        <message>
            <source>Screenshot workbench / pure typing</source>
            <translation>截圖工作台 / 純文字擷取</translation>
        </message>
        <message>
            <source>Supports fixed-screen frame selection, annotation, mosaic, stickers, translation and QR code recognition (shortcut keys can be modified in settings).</source>
            <translation>支援定格框選、標註、馬賽克、貼圖、翻譯與 QR 碼辨識（快速鍵可在設定中修改）。</translation>
        </message>
        <message>
            <source>Multi-modal writing translation</source>
            <translation>多模式寫作翻譯</translation>
        </message>
        <message>
            <source>Translate the current input box draft in a business, natural or polite tone, and display back-translation verification.</source>
            <translation>以商務、自然或禮貌的語氣翻譯目前輸入框草稿，並顯示回譯校驗。</translation>
        </message>
        <message>
            <source>Browser in-situ translation</source>
            <translation>瀏覽器原位翻譯</translation>
        </message>
        <message>
            <source>Switch between translation, bilingual comparison and fuzzy learning modes directly on the original web page without extension.</source>
            <translation>無需擴充功能，直接在原網頁上切換翻譯、雙語對照與模糊學習模式。</translation>
        </message>
        <message>
            <source>Drag files to capsule</source>
            <translation>拖檔案到膠囊</translation>
        </message>
        <message>
            <source>One-click file/picture translation</source>
            <translation>一鍵檔案/圖片翻譯</translation>
        </message>
        <message>
            <source>Drag a PDF, DOCX, XLSX, PPTX, TXT or image into the desktop capsule to get started.</source>
            <translation>把 PDF、DOCX、XLSX、PPTX、TXT 或圖片拖進桌面膠囊即可開始。</translation>
        </message>
        <message>
            <source>Meet Veltora Pro</source>
            <translation>認識 Veltora Pro</translation>
        </message>
        <message>
            <source>Engine &amp; account</source>
            <translation>引擎與帳號</translation>
        </message>
        <message>
            <source>Core permission</source>
            <translation>核心權限</translation>
        </message>
        <message>
            <source>Quick operation</source>
            <translation>快速操作</translation>
        </message>
        <message>
            <source>Veltora Pro User Guide</source>
            <translation>Veltora Pro 使用指南</translation>
        </message>
        <message>
            <source>Skip guide</source>
            <translation>略過引導</translation>
        </message>
        <message>
            <source>Previous step</source>
            <translation>上一步</translation>
        </message>
        <message>
            <source>Next step</source>
            <translation>下一步</translation>
        </message>
        <message>
            <source>Fold away to experience the suspended capsule</source>
            <translation>收起並體驗懸浮膠囊</translation>
        </message>
        <message>
            <source>Get started with Veltora Pro</source>
            <translation>開始使用 Veltora Pro</translation>
        </message>
        <message>
            <source>Screen &amp; system audio recording</source>
            <translation>螢幕與系統錄音</translation>
        </message>
        <message>
            <source>Drag Veltora Pro into the list in your desktop's settings. If it is already listed, turn on its switch.</source>
            <translation>把 Veltora Pro 拖進桌面設定中的列表。如果已在列表中，請開啟它的開關。</translation>
        </message>
        <message>
            <source>Drag the app or use Show in File Manager.</source>
            <translation>拖曳 App，或使用「在檔案管理器中顯示」。</translation>
        </message>
        <message>
            <source>If dragging is unavailable, use the Add (+) button in your desktop's settings. Restart if the system asks.</source>
            <translation>如果無法拖曳，請使用桌面設定中的新增（+）按鈕。系統要求時請重新啟動。</translation>
        </message>
        <message>
            <source>Show in File Manager</source>
            <translation>在檔案管理器中顯示</translation>
        </message>
        <message>
            <source>Web pages, documents, words, screenshots and subtitles, translated where you read them, from the tray and the capsule at any time.</source>
            <translation>網頁、文件、單字、截圖和字幕，隨時從系統匣和膠囊在你閱讀的地方翻譯。</translation>
        </message>
        <message>
            <source>Works in Chromium-family browsers (Chromium, Chrome, Edge, Brave, Vivaldi), providing bilingual comparison, hover translation and fuzzy learning mode.</source>
            <translation>適用於 Chromium 系瀏覽器（Chromium、Chrome、Edge、Brave、Vivaldi），提供雙語對照、懸停翻譯和模糊學習模式。</translation>
        </message>
        <message>
            <source>The frame selection screen can intelligently merge line breaks or simply mention text; LibreOffice documents support visible page reading and translation export.</source>
            <translation>框選螢幕可智慧合併換行或僅擷取文字；LibreOffice 文件支援可見頁閱讀和譯文匯出。</translation>
        </message>
        <message>
            <source>Used for screenshot translation, picture captioning, LibreOffice visible page recognition and system audio subtitles.</source>
            <translation>用於截圖翻譯、圖片識字、LibreOffice 可見頁辨識和系統聲音字幕。</translation>
        </message>
        <message>
            <source>If the accessibility bus is on but a permission still shows as not granted, restart Veltora Pro; applications opened before the bus was turned on must be restarted too before they can be read.</source>
            <translation>如果無障礙匯流排已開啟但權限仍顯示未授權，請重新啟動 Veltora Pro；在匯流排開啟之前開啟的應用程式也需要重新啟動後才能被讀取。</translation>
        </message>
        <message>
            <source>Select text in any application and press the keys: the toolbar beside it translates, explains, polishes or writes back.</source>
            <translation>在任意應用中選取文字後按下快速鍵：旁邊的工具列可翻譯、解釋、潤飾或寫回原文。</translation>
        </message>
        <message>
            <source>Recognise the text of the whole window in front and translate it in Page results.</source>
            <translation>辨識前景整個視窗的文字，並在頁面結果中翻譯。</translation>
        </message>
        <message>
            <source>Summarise the page, document or window in front; the summary shows in the capsule.</source>
            <translation>摘要前景的網頁、文件或視窗，摘要顯示在膠囊中。</translation>
        </message>
        <message>
            <source>Translate the text on the clipboard in the result card.</source>
            <translation>在結果卡片中翻譯剪貼簿上的文字。</translation>
        </message>
        <message>
            <source>Works while a Veltora Pro window has the keyboard, not from other applications.</source>
            <translation>僅在 Veltora Pro 的視窗取得鍵盤焦點時有效，在其他應用中無效。</translation>
        </message>
    </context>
</TS>
