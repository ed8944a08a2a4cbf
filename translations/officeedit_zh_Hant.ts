<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
    <context>
        <name>Veltora</name>
        <message>
            <source>The selection is too long, please reduce it to less than 12,000 words. The entire document can be exported using "Export entire translation".</source>
            <translation>選取範圍過長，請縮減到 12,000 字以內。整份文件可使用「匯出整份譯文」匯出。</translation>
        </message>
        <message>
            <source>The original selection has changed and writing back has stopped. Please reselect the text.</source>
            <translation>原選取範圍已變更，已停止寫回。請重新選取文字。</translation>
        </message>
        <message>
            <source>The selection exceeds 2000 words, please reduce the selection before replacing or inserting.</source>
            <translation>選取範圍超過 2000 字，請縮小選取範圍後再取代或插入。</translation>
        </message>
        <message>
            <source>The current selection only supports preview and copy, and direct writing back is not supported yet.</source>
            <translation>目前的選取範圍僅支援預覽和複製，暫不支援直接寫回。</translation>
        </message>
        <message>
            <source>· Original constituency</source>
            <translation>· 原選取範圍</translation>
        </message>
        <message>
            <source>View original text · %1$@ words</source>
            <translation>查看原文 · %1$@ 字</translation>
        </message>
        <message>
            <source>Processing failed, please try again.</source>
            <translation>處理失敗，請重試。</translation>
        </message>
        <message>
            <source>Generating </source>
            <translation>正在生成</translation>
        </message>
        <message>
            <source>Reading selected text...</source>
            <translation>正在讀取選取的文字...</translation>
        </message>
        <message>
            <source>%1$@ word selected</source>
            <translation>已選取 %1$@ 字</translation>
        </message>
        <message>
            <source>Selected text copied · %1$@ words</source>
            <translation>已複製選取的文字 · %1$@ 字</translation>
        </message>
        <message>
            <source>This selection does not currently support direct write-back, please copy the translation; the maximum number of words written back at a time is 2,000.</source>
            <translation>此選取範圍暫不支援直接寫回，請複製譯文；每次最多寫回 2,000 個字。</translation>
        </message>
        <message>
            <source>Unable to confirm the paragraph boundaries of the selection, writing back has stopped. Please copy the translation and use it in the document.</source>
            <translation>無法確認選取範圍的段落邊界，已停止寫回。請複製譯文後在文件中使用。</translation>
        </message>
        <message>
            <source>Paste sent, but write result could not be verified. Please check in the document; you can press Ctrl+Z to undo, do not write again.</source>
            <translation>已傳送貼上，但無法驗證寫入結果。請在文件中檢查；可按 Ctrl+Z 復原，請勿再次寫入。</translation>
        </message>
    </context>
</TS>
