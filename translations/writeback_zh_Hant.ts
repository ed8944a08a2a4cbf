<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
    <context>
        <name>Veltora</name>
        <message>
            <source>The translation is empty and has not been written.</source>
            <translation>譯文為空，未寫入。</translation>
        </message>
        <message>
            <source>The original text selection has been lost, please re-select the text and then replace it.</source>
            <translation>原文選取範圍已遺失，請重新選取文字後再取代。</translation>
        </message>
        <message>
            <source>The selection range is inconsistent with the original text and has not been written. Please reselect the text.</source>
            <translation>選取範圍與原文不一致，未寫入。請重新選取文字。</translation>
        </message>
        <message>
            <source>Keep original and insert</source>
            <translation>保留原文並插入</translation>
        </message>
        <message>
            <source>This write has been sent, please check the original input box first and do not write again.</source>
            <translation>本次寫入已送出，請先檢查原輸入框，不要重複寫入。</translation>
        </message>
        <message>
            <source>The original application has been closed and has not been written.</source>
            <translation>原應用程式已關閉，未寫入。</translation>
        </message>
        <message>
            <source>Unable to verify the complete content of this input box, please copy the translation.</source>
            <translation>無法核實此輸入框的完整內容，請複製譯文。</translation>
        </message>
        <message>
            <source>This input contains an embedded image or attachment. Copy the translation to keep it.</source>
            <translation>此輸入框包含嵌入的圖片或附件。請複製譯文，以免遺失它們。</translation>
        </message>
        <message>
            <source>The original input box is no longer active. Copy the translation or return to the original input and translate again.</source>
            <translation>原輸入框已不再處於作用中。請複製譯文，或回到原輸入框重新翻譯。</translation>
        </message>
        <message>
            <source>The input content has changed, please select again or translate it before writing it back.</source>
            <translation>輸入內容已變更，請重新選取或翻譯後再寫回。</translation>
        </message>
        <message>
            <source>The original text selection has been changed, please re-select it and replace it.</source>
            <translation>原文選取範圍已變更，請重新選取後再取代。</translation>
        </message>
        <message>
            <source>The focus of the original input box cannot be restored and nothing is written.</source>
            <translation>無法恢復原輸入框的焦點，未寫入任何內容。</translation>
        </message>
        <message>
            <source>Unable to restore original text selection, writing has been stopped to avoid turning replacement into append. Please reselect the text.</source>
            <translation>無法恢復原文選取範圍，已停止寫入，以免取代變成附加。請重新選取文字。</translation>
        </message>
        <message>
            <source>Unable to prepare translation, not written.</source>
            <translation>無法準備譯文，未寫入。</translation>
        </message>
        <message>
            <source>The paste operation of the original application was not found and was not written. Please copy the translation and paste it manually.</source>
            <translation>找不到原應用程式的貼上操作，未寫入。請複製譯文後手動貼上。</translation>
        </message>
        <message>
            <source>The original application has not confirmed the paste operation. Please check the original input box and do not write repeatedly.</source>
            <translation>原應用程式未確認貼上操作。請檢查原輸入框，不要重複寫入。</translation>
        </message>
        <message>
            <source>The focus has changed after writing and the results cannot be verified.</source>
            <translation>寫入後焦點已變更，無法核實結果。</translation>
        </message>
        <message>
            <source>The written content is inconsistent with expectations and the success is not confirmed. Please check the original input box and press Ctrl+Z to undo.</source>
            <translation>寫入的內容與預期不一致，未確認成功。請檢查原輸入框，並按 Ctrl+Z 復原。</translation>
        </message>
    </context>
</TS>
