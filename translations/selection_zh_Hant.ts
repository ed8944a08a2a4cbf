<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
    <context>
        <name>Veltora</name>
        <message>
            <source>, answered using %1$@</source>
            <translation>，請使用%1$@回答</translation>
        </message>
        <message>
            <source>After inserting into the selection</source>
            <translation>插入到選取範圍之後</translation>
        </message>
        <message>
            <source>After inserting into the selection, press Ctrl+Z in the original application to undo</source>
            <translation>已插入到選取範圍之後，可在原應用程式中按 Ctrl+Z 還原</translation>
        </message>
        <message>
            <source>Can be translated, interpreted, and copied; chat messages do not provide direct replacement.</source>
            <translation>可翻譯、解釋和拷貝；聊天訊息不支援直接取代。</translation>
        </message>
        <message>
            <source>Explain</source>
            <translation>解釋</translation>
        </message>
        <message>
            <source>Explain the meaning and key terms of this passage</source>
            <translation>解釋這段文字的含義和關鍵術語</translation>
        </message>
        <message>
            <source>Original selection</source>
            <translation>原選取範圍</translation>
        </message>
        <message>
            <source>Original text</source>
            <translation>原文</translation>
        </message>
        <message>
            <source>Page summary</source>
            <translation>頁面摘要</translation>
        </message>
        <message>
            <source>Polish</source>
            <translation>潤飾</translation>
        </message>
        <message>
            <source>Polish results</source>
            <translation>潤飾結果</translation>
        </message>
        <message>
            <source>Polishing, maintaining the original language, facts and intentions, only outputting the polished text without adding explanations</source>
            <translation>潤飾，保持原語言、事實和意圖，只輸出潤飾後的文字，不要加入解釋</translation>
        </message>
        <message>
            <source>Replace</source>
            <translation>取代</translation>
        </message>
        <message>
            <source>Replace preview</source>
            <translation>取代預覽</translation>
        </message>
        <message>
            <source>Replaced selection · Press Ctrl+Z in the original app to undo</source>
            <translation>已取代選取範圍 · 在原應用程式中按 Ctrl+Z 還原</translation>
        </message>
        <message>
            <source>Summary of excerpts</source>
            <translation>摘錄摘要</translation>
        </message>
        <message>
            <source>The WeChat window or selection has changed, please reselect the text.</source>
            <translation>微信視窗或選取範圍已變更，請重新選取文字。</translation>
        </message>
        <message>
            <source>The original selection cannot be verified, please copy the translation and use it in the input box.</source>
            <translation>無法驗證原選取範圍，請拷貝譯文後在輸入框中使用。</translation>
        </message>
        <message>
            <source>The selected text in WeChat was not read, please re-select and click Translate.</source>
            <translation>未讀取到微信中選取的文字，請重新選取後點按翻譯。</translation>
        </message>
        <message>
            <source>The selected text is too long, please reduce it to less than 12,000 words.</source>
            <translation>選取的文字過長，請縮減到 12,000 字以內。</translation>
        </message>
        <message>
            <source>The text being copied is not text. Please select the text in the message and try again.</source>
            <translation>拷貝的內容不是文字，請選取訊息中的文字後再試一次。</translation>
        </message>
        <message>
            <source>The write was sent, but verification was not completed. Please check in the original input box and press Ctrl+Z to cancel.</source>
            <translation>寫入已送出，但未完成驗證。請在原輸入框中檢查，並按 Ctrl+Z 還原。</translation>
        </message>
        <message>
            <source>This selection is long, please reduce it to less than 12,000 words before performing AI operations.</source>
            <translation>選取範圍過長，請縮減到 12,000 字以內後再進行 AI 操作。</translation>
        </message>
        <message>
            <source>WeChat</source>
            <translation>微信</translation>
        </message>
        <message>
            <source>WeChat does not provide available copy selection, please re-select the text.</source>
            <translation>微信未提供可用的拷貝選取範圍，請重新選取文字。</translation>
        </message>
        <message>
            <source>WeChat · Select text</source>
            <translation>微信 · 選取文字</translation>
        </message>
        <message>
            <source>original constituency</source>
            <translation>原選取範圍</translation>
        </message>
        <message>
            <source>The copied content is marked as a password and was not read.</source>
            <translation>複製的內容被標記為密碼，未讀取。</translation>
        </message>
    </context>
</TS>
