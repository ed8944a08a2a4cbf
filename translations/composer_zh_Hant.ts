<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
    <context>
        <name>Veltora</name>
        <message>
            <source>Turn off input translation</source>
            <translation>關閉輸入翻譯</translation>
        </message>
        <message>
            <source>Rewriting…</source>
            <translation>正在改寫…</translation>
        </message>
        <message>
            <source>Back-translating to verify meaning...</source>
            <translation>正在回譯以核對含義...</translation>
        </message>
        <message>
            <source>Insert</source>
            <translation>插入</translation>
        </message>
        <message>
            <source>Retranslation</source>
            <translation>重新翻譯</translation>
        </message>
        <message>
            <source>↩ Insert · 1-5 switch tone · Esc to close</source>
            <translation>↩ 插入 · 1-5 切換語氣 · Esc 關閉</translation>
        </message>
        <message>
            <source>%1$@ %2$@</source>
            <translation>%1$@ %2$@</translation>
        </message>
        <message>
            <source>Unpin</source>
            <translation>取消固定</translation>
        </message>
        <message>
            <source>Fixed input card</source>
            <translation>固定輸入卡片</translation>
        </message>
        <message>
            <source>Failed</source>
            <translation>失敗</translation>
        </message>
        <message>
            <source>Back translation verification</source>
            <translation>回譯校驗</translation>
        </message>
        <message>
            <source>Back translation verification · %1$@</source>
            <translation>回譯校驗 · %1$@</translation>
        </message>
        <message>
            <source>Back translation is unavailable.</source>
            <translation>回譯無法使用。</translation>
        </message>
        <message>
            <source>Read the current input box...</source>
            <translation>正在讀取目前輸入框...</translation>
        </message>
        <message>
            <source>Please click into the input box in the original application and write the content, then click to enter the translation.</source>
            <translation>請先點擊原應用程式中的輸入框並寫好內容，再點擊輸入翻譯。</translation>
        </message>
        <message>
            <source>Translating input box content...</source>
            <translation>正在翻譯輸入框內容...</translation>
        </message>
        <message>
            <source>Replaced in place · Press Ctrl+Z to undo</source>
            <translation>已原地取代 · 按 Ctrl+Z 復原</translation>
        </message>
        <message>
            <source>The content is already %1$@</source>
            <translation>內容已經是%1$@</translation>
        </message>
    </context>
</TS>
