<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
    <context>
        <name>Veltora</name>
        <message>
            <source>The translation service missed some paragraphs, please try again; the original text was not considered as the translation.</source>
            <translation>翻译服务漏掉了部分段落，请重试；原文不会被当作译文。</translation>
        </message>
        <message>
            <source>LLM Base URL is illegal</source>
            <translation>LLM 接口地址不合法</translation>
        </message>
        <message>
            <source>Veltora Cloud session expired or this Mac was removed. Open Settings → Account to sign in again.</source>
            <translation>Veltora Cloud 会话已过期，或此设备已被移除。请打开“设置 → 账户”重新登录。</translation>
        </message>
        <message>
            <source>Veltora Cloud quota exhausted or current plan has no cloud quota. Upgrade, redeem a code in Account, or switch to Custom Model (BYOK).</source>
            <translation>Veltora Cloud 额度已用完，或当前套餐不含云端额度。请升级、在“账户”中兑换代码，或切换到自定义模型（BYOK）。</translation>
        </message>
        <message>
            <source>Veltora Cloud access is suspended for this account. Open Settings → Account or switch to Custom Model (BYOK).</source>
            <translation>此账户的 Veltora Cloud 访问已被暂停。请打开“设置 → 账户”，或切换到自定义模型（BYOK）。</translation>
        </message>
        <message>
            <source>The current model or interface does not support image understanding. You can change the model that supports vision and try again.
%1$@</source>
            <translation>当前模型或接口不支持图像理解。可以换用支持视觉的模型后重试。
%1$@</translation>
        </message>
        <message>
            <source>LLM (OpenAI compatible)</source>
            <translation>LLM（兼容 OpenAI）</translation>
        </message>
        <message>
            <source>Only local mode is turned on; AI enhancement needs to be turned off to use the configured model.</source>
            <translation>已开启仅本地模式；需要关闭 AI 增强才能使用已配置的模型。</translation>
        </message>
        <message>
            <source>LLM model name</source>
            <translation>LLM 模型名称</translation>
        </message>
        <message>
            <source>Block %1$@/%2$@</source>
            <translation>分块 %1$@/%2$@</translation>
        </message>
        <message>
            <source>Non-HTTP response</source>
            <translation>非 HTTP 响应</translation>
        </message>
        <message>
            <source>The data couldn't be read because it isn't in the correct format.</source>
            <translation>无法读取数据，因为其格式不正确。</translation>
        </message>
        <message>
            <source>The request timed out.</source>
            <translation>请求超时。</translation>
        </message>
        <message>
            <source>The translation service returned an answer that is not valid JSON.</source>
            <translation>翻译服务返回的回答不是有效的 JSON。</translation>
        </message>
    </context>
</TS>
