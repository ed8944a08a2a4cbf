<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
    <context>
        <name>Veltora</name>
        <message>
            <source>Veltora Cloud account (sign in under "Settings → Account", or switch to Custom Model BYOK)</source>
            <translation>Veltora Cloud 帳號（請在「設定 → 帳號」中登入，或切換到自訂模型 BYOK）</translation>
        </message>
        <message>
            <source>LLM translation model (please go to "Settings → Translation backend" to fill in the Base URL, model name and API Key)</source>
            <translation>LLM 翻譯模型（請前往「設定 → 翻譯後端」填寫 Base URL、模型名稱和 API Key）</translation>
        </message>
        <message>
            <source>The content is already %1$@ and the original text is retained.</source>
            <translation>內容已經是%1$@，已保留原文。</translation>
        </message>
        <message>
            <source>The translation cache file cannot be read: %1$@</source>
            <translation>無法讀取翻譯快取檔案：%1$@</translation>
        </message>
        <message>
            <source>The translation cache file is not in the expected format: %1$@</source>
            <translation>翻譯快取檔案的格式不正確：%1$@</translation>
        </message>
        <message>
            <source>The translation cache could not be saved: %1$@</source>
            <translation>無法儲存翻譯快取：%1$@</translation>
        </message>
        <message>
            <source>The number of translations does not match and is not written to the cache.</source>
            <translation>譯文數量不符，未寫入快取。</translation>
        </message>
        <message>
            <source>The number of translations does not match the texts sent.</source>
            <translation>譯文數量與傳送的文字數量不一致。</translation>
        </message>
    </context>
</TS>
