<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
    <context>
        <name>Veltora</name>
        <message>
            <source>Fast</source>
            <translation>快速</translation>
        </message>
        <message>
            <source>Accurate</source>
            <translation>精准</translation>
        </message>
        <message>
            <source>Low-latency routing ideal for word selection, hover lookup, and live bilingual web pages.</source>
            <translation>低延迟路由，适合划词、悬停查词和实时双语网页。</translation>
        </message>
        <message>
            <source>Higher-accuracy and multimodal routing ideal for documents, polishing, and screenshots.</source>
            <translation>更高精度的多模态路由，适合文档、润色和截图。</translation>
        </message>
        <message>
            <source>Veltora Cloud (Zero Setup)</source>
            <translation>Veltora Cloud（免配置）</translation>
        </message>
        <message>
            <source>Custom Model (BYOK)</source>
            <translation>自定义模型（自带密钥）</translation>
        </message>
        <message>
            <source>Veltora Cloud</source>
            <translation>Veltora Cloud</translation>
        </message>
        <message>
            <source>Custom Model</source>
            <translation>自定义模型</translation>
        </message>
        <message>
            <source>Managed cloud translation with automatic model routing. No API key or endpoint setup required.</source>
            <translation>托管云端翻译，自动选择模型，无需配置 API 密钥或接口地址。</translation>
        </message>
        <message>
            <source>Connect your own OpenAI-compatible endpoint, DeepL, or local Ollama/LM Studio instance.</source>
            <translation>连接你自己的 OpenAI 兼容接口、DeepL，或本地 Ollama/LM Studio 实例。</translation>
        </message>
    </context>
</TS>
