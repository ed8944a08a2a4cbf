<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
    <context>
        <name>Veltora</name>
        <message>
            <source>Fast</source>
            <translation>快速</translation>
        </message>
        <message>
            <source>Accurate</source>
            <translation>精準</translation>
        </message>
        <message>
            <source>Low-latency routing ideal for word selection, hover lookup, and live bilingual web pages.</source>
            <translation>低延遲路由，適合劃詞、懸停查詞和即時雙語網頁。</translation>
        </message>
        <message>
            <source>Higher-accuracy and multimodal routing ideal for documents, polishing, and screenshots.</source>
            <translation>更高精度的多模態路由，適合文件、潤飾和截圖。</translation>
        </message>
        <message>
            <source>Veltora Cloud (Zero Setup)</source>
            <translation>Veltora Cloud（免設定）</translation>
        </message>
        <message>
            <source>Custom Model (BYOK)</source>
            <translation>自訂模型（自備金鑰）</translation>
        </message>
        <message>
            <source>Veltora Cloud</source>
            <translation>Veltora Cloud</translation>
        </message>
        <message>
            <source>Custom Model</source>
            <translation>自訂模型</translation>
        </message>
        <message>
            <source>Managed cloud translation with automatic model routing. No API key or endpoint setup required.</source>
            <translation>託管雲端翻譯，自動選擇模型，無需設定 API 金鑰或端點位址。</translation>
        </message>
        <message>
            <source>Connect your own OpenAI-compatible endpoint, DeepL, or local Ollama/LM Studio instance.</source>
            <translation>連接你自己的 OpenAI 相容端點、DeepL，或本機 Ollama/LM Studio 執行個體。</translation>
        </message>
    </context>
</TS>
