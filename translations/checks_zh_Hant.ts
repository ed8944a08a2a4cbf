<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
    <context>
        <name>Veltora</name>
        <message>
            <source>(Run from a terminal: these answers come from the desktop session's settings, which apply to the app as well.)</source>
            <translation>（從終端機執行：這些結果來自桌面工作階段的設定，同樣適用於本 App。）</translation>
        </message>
        <message>
            <source>Offline translation</source>
            <translation>離線翻譯</translation>
        </message>
        <message>
            <source>%1$@ is not installed</source>
            <translation>%1$@ 未安裝</translation>
        </message>
        <message>
            <source>%1$@, or use the DeepL or LLM backend for this pair.</source>
            <translation>%1$@，或為此語言組合使用 DeepL 或 LLM 後端。</translation>
        </message>
        <message>
            <source>Install the pair's language data, or use the DeepL or LLM backend for this pair.</source>
            <translation>請安裝此語言組合的語言資料，或為此語言組合使用 DeepL 或 LLM 後端。</translation>
        </message>
        <message>
            <source>%1$@ has no language data for this pair on this system; use the DeepL or LLM backend for it.</source>
            <translation>此系統上的 %1$@ 沒有此語言組合的語言資料；請為其使用 DeepL 或 LLM 後端。</translation>
        </message>
        <message>
            <source>English → Simplified Chinese: %1$@. %2$@</source>
            <translation>英語 → 簡體中文：%1$@。%2$@</translation>
        </message>
        <message>
            <source>Language detection</source>
            <translation>語言識別</translation>
        </message>
        <message>
            <source>Chinese, English, and Japanese detected correctly</source>
            <translation>中文、英文和日文皆識別正確</translation>
        </message>
        <message>
            <source>Incorrect detections: %1$@</source>
            <translation>識別錯誤：%1$@</translation>
        </message>
        <message>
            <source>Chunker</source>
            <translation>分塊器</translation>
        </message>
        <message>
            <source>Content was lost while splitting into chunks</source>
            <translation>分塊時遺失了內容</translation>
        </message>
        <message>
            <source>Rejoined item count does not match: %1$@/%2$@</source>
            <translation>重新合併後的項目數不一致：%1$@/%2$@</translation>
        </message>
        <message>
            <source>%1$@ blocks → %2$@ lines → %3$@ requests; rejoined correctly</source>
            <translation>%1$@ 個區塊 → %2$@ 行 → %3$@ 個請求；重新合併正確</translation>
        </message>
        <message>
            <source>LLM numbered-response parser</source>
            <translation>LLM 編號回覆解析器</translation>
        </message>
        <message>
            <source>Input “%1$@” parsed as %2$@</source>
            <translation>輸入「%1$@」被解析為 %2$@</translation>
        </message>
        <message>
            <source>All four common response formats parsed correctly</source>
            <translation>四種常見回覆格式皆解析正確</translation>
        </message>
        <message>
            <source>Frontmost app detection</source>
            <translation>前景 App 識別</translation>
        </message>
        <message>
            <source>Could not identify the frontmost app</source>
            <translation>無法識別前景 App</translation>
        </message>
        <message>
            <source>; browser scripting available (%1$@)</source>
            <translation>；可使用瀏覽器腳本（%1$@）</translation>
        </message>
        <message>
            <source>; using Accessibility/OCR</source>
            <translation>；使用輔助使用/OCR</translation>
        </message>
        <message>
            <source>Granted</source>
            <translation>已授權</translation>
        </message>
        <message>
            <source>Not granted (Accessibility capture unavailable)</source>
            <translation>未授權（無法透過輔助使用擷取內容）</translation>
        </message>
        <message>
            <source>Accessibility permission</source>
            <translation>輔助使用權限</translation>
        </message>
        <message>
            <source>Not granted (OCR unavailable)</source>
            <translation>未授權（OCR 無法使用）</translation>
        </message>
        <message>
            <source>Screen recording permission</source>
            <translation>螢幕錄製權限</translation>
        </message>
        <message>
            <source>Language catalog entry is missing</source>
            <translation>語言目錄中缺少項目</translation>
        </message>
        <message>
            <source>Offline translation check failed: %1$@</source>
            <translation>離線翻譯檢查失敗：%1$@</translation>
        </message>
        <message>
            <source>Translation returned no text</source>
            <translation>翻譯未傳回任何文字</translation>
        </message>
        <message>
            <source>English → Simplified Chinese: %1$@</source>
            <translation>英語 → 簡體中文：%1$@</translation>
        </message>
        <message>
            <source>Veltora Pro self-test report</source>
            <translation>Veltora Pro 自我檢測報告</translation>
        </message>
        <message>
            <source>All checks passed</source>
            <translation>全部檢查通過</translation>
        </message>
        <message>
            <source>%1$@ checks failed</source>
            <translation>%1$@ 項檢查未通過</translation>
        </message>
        <message>
            <source>PASS</source>
            <translation>通過</translation>
        </message>
        <message>
            <source>FAIL</source>
            <translation>失敗</translation>
        </message>
        <message>
            <source>%1$@ not available on this system</source>
            <translation>%1$@ 項在此系統上無法使用</translation>
        </message>
        <message>
            <source>N/A</source>
            <translation>無法使用</translation>
        </message>
    </context>
</TS>
