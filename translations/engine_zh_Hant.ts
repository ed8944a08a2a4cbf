<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
    <context>
        <name>Veltora</name>
        <message>
            <source>The translation service missed some paragraphs, please try again; the original text was not considered as the translation.</source>
            <translation>翻譯服務漏掉了部分段落，請重試；原文不會被當作譯文。</translation>
        </message>
        <message>
            <source>LLM Base URL is illegal</source>
            <translation>LLM 介面位址不合法</translation>
        </message>
        <message>
            <source>Veltora Cloud session expired or this Mac was removed. Open Settings → Account to sign in again.</source>
            <translation>Veltora Cloud 工作階段已過期，或此裝置已被移除。請開啟「設定 → 帳號」重新登入。</translation>
        </message>
        <message>
            <source>Veltora Cloud quota exhausted or current plan has no cloud quota. Upgrade, redeem a code in Account, or switch to Custom Model (BYOK).</source>
            <translation>Veltora Cloud 額度已用完，或目前方案不含雲端額度。請升級、在「帳號」中兌換代碼，或切換到自訂模型（BYOK）。</translation>
        </message>
        <message>
            <source>Veltora Cloud access is suspended for this account. Open Settings → Account or switch to Custom Model (BYOK).</source>
            <translation>此帳號的 Veltora Cloud 存取已被暫停。請開啟「設定 → 帳號」，或切換到自訂模型（BYOK）。</translation>
        </message>
        <message>
            <source>The current model or interface does not support image understanding. You can change the model that supports vision and try again.
%1$@</source>
            <translation>目前的模型或介面不支援影像理解。可以換用支援視覺的模型後重試。
%1$@</translation>
        </message>
        <message>
            <source>LLM (OpenAI compatible)</source>
            <translation>LLM（相容 OpenAI）</translation>
        </message>
        <message>
            <source>Only local mode is turned on; AI enhancement needs to be turned off to use the configured model.</source>
            <translation>已開啟僅本機模式；需要關閉 AI 增強才能使用已設定的模型。</translation>
        </message>
        <message>
            <source>LLM model name</source>
            <translation>LLM 模型名稱</translation>
        </message>
        <message>
            <source>Block %1$@/%2$@</source>
            <translation>區塊 %1$@/%2$@</translation>
        </message>
        <message>
            <source>Non-HTTP response</source>
            <translation>非 HTTP 回應</translation>
        </message>
        <message>
            <source>The data couldn't be read because it isn't in the correct format.</source>
            <translation>無法讀取資料，因為其格式不正確。</translation>
        </message>
        <message>
            <source>The request timed out.</source>
            <translation>要求逾時。</translation>
        </message>
        <message>
            <source>The translation service returned an answer that is not valid JSON.</source>
            <translation>翻譯服務傳回的回答不是有效的 JSON。</translation>
        </message>
    </context>
</TS>
