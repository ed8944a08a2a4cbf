<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja">
    <context>
        <name>Veltora</name>
        <message>
            <source>Fast</source>
            <translation>高速</translation>
        </message>
        <message>
            <source>Accurate</source>
            <translation>高精度</translation>
        </message>
        <message>
            <source>Low-latency routing ideal for word selection, hover lookup, and live bilingual web pages.</source>
            <translation>低遅延のルーティング。単語の選択、ホバー検索、リアルタイムの対訳 Web ページに最適です。</translation>
        </message>
        <message>
            <source>Higher-accuracy and multimodal routing ideal for documents, polishing, and screenshots.</source>
            <translation>より高精度なマルチモーダルのルーティング。ドキュメント、文章の推敲、スクリーンショットに最適です。</translation>
        </message>
        <message>
            <source>Veltora Cloud (Zero Setup)</source>
            <translation>Veltora Cloud（設定不要）</translation>
        </message>
        <message>
            <source>Custom Model (BYOK)</source>
            <translation>カスタムモデル（BYOK）</translation>
        </message>
        <message>
            <source>Veltora Cloud</source>
            <translation>Veltora Cloud</translation>
        </message>
        <message>
            <source>Custom Model</source>
            <translation>カスタムモデル</translation>
        </message>
        <message>
            <source>Managed cloud translation with automatic model routing. No API key or endpoint setup required.</source>
            <translation>モデルを自動で振り分けるマネージドクラウド翻訳。API キーやエンドポイントの設定は不要です。</translation>
        </message>
        <message>
            <source>Connect your own OpenAI-compatible endpoint, DeepL, or local Ollama/LM Studio instance.</source>
            <translation>ご自身の OpenAI 互換エンドポイント、DeepL、またはローカルの Ollama/LM Studio に接続します。</translation>
        </message>
    </context>
</TS>
