<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
    <context>
        <name>Veltora</name>
        <message>
            <source>⚠️ Switched to %1$@ (last crawl was %2$@) - press %3$@ to crawl again</source>
            <translation>⚠️ 已切換到 %1$@（上次擷取的是 %2$@）- 按 %3$@ 重新擷取</translation>
        </message>
        <message>
            <source>⚠️ The current page is "%1$@" - press %2$@ to re-fetch</source>
            <translation>⚠️ 目前頁面是「%1$@」- 按 %2$@ 重新擷取</translation>
        </message>
        <message>
            <source>Current alignment: %1$@ · %2$@</source>
            <translation>目前對象：%1$@ · %2$@</translation>
        </message>
        <message>
            <source>Current alignment: %1$@</source>
            <translation>目前對象：%1$@</translation>
        </message>
        <message>
            <source>There is currently no foreground application</source>
            <translation>目前沒有前景應用程式</translation>
        </message>
        <message>
            <source>Not translated yet</source>
            <translation>尚未翻譯</translation>
        </message>
        <message>
            <source>%1$@ - Click "Translate current page" or press %2$@ to start</source>
            <translation>%1$@ - 按一下「翻譯目前頁面」或按 %2$@ 開始</translation>
        </message>
        <message>
            <source>Fetching…</source>
            <translation>正在擷取…</translation>
        </message>
        <message>
            <source>Translating %1$@ segment → %2$@</source>
            <translation>正在翻譯 %1$@ 段 → %2$@</translation>
        </message>
        <message>
            <source>Backend %1$@</source>
            <translation>後端 %1$@</translation>
        </message>
        <message>
            <source>Completed</source>
            <translation>已完成</translation>
        </message>
        <message>
            <source>Summarized %1$@ segment sources · %2$@</source>
            <translation>已摘要 %1$@ 段原文 · %2$@</translation>
        </message>
        <message>
            <source>Translated %1$@ segment · %2$@ · %3$@ %4$@</source>
            <translation>已翻譯 %1$@ 段 · %2$@ · %3$@ %4$@</translation>
        </message>
        <message>
            <source>Failed last time</source>
            <translation>上次失敗</translation>
        </message>
        <message>
            <source>No content translated yet</source>
            <translation>尚無已翻譯的內容</translation>
        </message>
        <message>
            <source>No matches</source>
            <translation>沒有相符項目</translation>
        </message>
        <message>
            <source>Change the filter words, or re-crawl the page.</source>
            <translation>請更換篩選字詞，或重新擷取頁面。</translation>
        </message>
        <message>
            <source>Translation = in-situ translation within the web page; summary = extract the key points and display them in this window</source>
            <translation>翻譯 = 在網頁內原位翻譯；摘要 = 擷取重點並顯示在此視窗</translation>
        </message>
        <message>
            <source>More</source>
            <translation>更多</translation>
        </message>
        <message>
            <source>Special scenes: in-place comparison (%1$@)/OCR (%2$@)/reduction</source>
            <translation>特殊情境：原位對照（%1$@）/ OCR（%2$@）/ 還原</translation>
        </message>
        <message>
            <source>Copy original text</source>
            <translation>拷貝原文</translation>
        </message>
        <message>
            <source>Copy control</source>
            <translation>拷貝對照</translation>
        </message>
        <message>
            <source>Recognition (crawling) mode: Automatic / Browser script / Accessibility / OCR</source>
            <translation>辨識（擷取）方式：自動 / 瀏覽器指令碼 / 輔助使用 / OCR</translation>
        </message>
        <message>
            <source>Filter</source>
            <translation>篩選</translation>
        </message>
        <message>
            <source>Export the entire translation, save it as a separate file and open it</source>
            <translation>匯出完整譯文，另存為單獨檔案並打開</translation>
        </message>
        <message>
            <source>Translate in the app window without injecting the web page</source>
            <translation>在應用程式視窗中翻譯，不注入網頁</translation>
        </message>
        <message>
            <source>In-situ comparison of web pages: Insert the translation into the web page and read while reading (browser only)</source>
            <translation>網頁原位對照：把譯文插入網頁，邊讀邊看（僅限瀏覽器）</translation>
        </message>
        <message>
            <source>OCR Translation Window Screenshot Recognition, used for scenes where text cannot be captured</source>
            <translation>OCR 翻譯：辨識視窗截圖，用於無法擷取文字的情境</translation>
        </message>
        <message>
            <source>Summarize the current page, extract the key points, and display them in this window (requires LLM backend)</source>
            <translation>摘要目前頁面，擷取重點並顯示在此視窗（需要 LLM 後端）</translation>
        </message>
        <message>
            <source>Restore the original text of the web page</source>
            <translation>還原網頁原文</translation>
        </message>
        <message>
            <source>Web page → translate directly within the web page; non-web page → display in this window (%1$@)</source>
            <translation>網頁 → 直接在網頁內翻譯；非網頁 → 在此視窗顯示（%1$@）</translation>
        </message>
        <message>
            <source>Translate this page</source>
            <translation>翻譯此頁面</translation>
        </message>
        <message>
            <source>Click Translate current page above or press %1$@.
For in-page bilingual view press %2$@; if text cannot be captured, press %3$@.</source>
            <translation>按一下上方的「翻譯此頁面」或按 %1$@。
網頁內雙語對照請按 %2$@；無法擷取文字時請按 %3$@。</translation>
        </message>
        <message>
            <source>Capturing %@…</source>
            <translation>正在擷取 %@…</translation>
        </message>
        <message>
            <source>Page</source>
            <translation>頁面</translation>
        </message>
        <message>
            <source>Translating %2$@ segments to %3$@ using %1$@…</source>
            <translation>正在使用 %1$@ 將 %2$@ 段翻譯為%3$@…</translation>
        </message>
        <message>
            <source>Waiting for %1$@s</source>
            <translation>已等待 %1$@ 秒</translation>
        </message>
        <message>
            <source>Re-summarize</source>
            <translation>重新摘要</translation>
        </message>
        <message>
            <source>something went wrong</source>
            <translation>發生問題</translation>
        </message>
        <message>
            <source>Try again with OCR</source>
            <translation>用 OCR 重試</translation>
        </message>
        <message>
            <source>Open settings</source>
            <translation>打開設定</translation>
        </message>
        <message>
            <source>Restart the app for permissions to take effect</source>
            <translation>重新啟動應用程式以使權限生效</translation>
        </message>
        <message>
            <source>unknown error</source>
            <translation>未知錯誤</translation>
        </message>
        <message>
            <source>Translating %1$@ segments → %2$@</source>
            <translation>正在翻譯 %1$@ 段 → %2$@</translation>
        </message>
        <message>
            <source>Summarized %1$@ segment source · %2$@</source>
            <translation>已摘要 %1$@ 段原文 · %2$@</translation>
        </message>
        <message>
            <source>Translated %1$@ segments · %2$@ · %3$@ %4$@</source>
            <translation>已翻譯 %1$@ 段 · %2$@ · %3$@ %4$@</translation>
        </message>
    </context>
</TS>
