<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
    <context>
        <name>Veltora</name>
        <message>
            <source>Veltora Cloud account (sign in under "Settings → Account", or switch to Custom Model BYOK)</source>
            <translation>Veltora Cloud 账户（请在“设置 → 账户”中登录，或切换到自定义模型 BYOK）</translation>
        </message>
        <message>
            <source>LLM translation model (please go to "Settings → Translation backend" to fill in the Base URL, model name and API Key)</source>
            <translation>LLM 翻译模型（请前往“设置 → 翻译后端”填写 Base URL、模型名称和 API Key）</translation>
        </message>
        <message>
            <source>The content is already %1$@ and the original text is retained.</source>
            <translation>内容已经是%1$@，已保留原文。</translation>
        </message>
        <message>
            <source>The translation cache file cannot be read: %1$@</source>
            <translation>无法读取翻译缓存文件：%1$@</translation>
        </message>
        <message>
            <source>The translation cache file is not in the expected format: %1$@</source>
            <translation>翻译缓存文件的格式不正确：%1$@</translation>
        </message>
        <message>
            <source>The translation cache could not be saved: %1$@</source>
            <translation>无法保存翻译缓存：%1$@</translation>
        </message>
        <message>
            <source>The number of translations does not match and is not written to the cache.</source>
            <translation>译文数量不匹配，未写入缓存。</translation>
        </message>
        <message>
            <source>The number of translations does not match the texts sent.</source>
            <translation>译文数量与发送的文本数量不一致。</translation>
        </message>
    </context>
</TS>
