<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja">
    <context>
        <name>Veltora</name>
        <message>
            <source>exit status %1$@</source>
            <translation>終了ステータス %1$@</translation>
        </message>
        <message>
            <source>no installed Apertium direction for %1$@ → %2$@</source>
            <translation>%1$@ → %2$@ の Apertium 翻訳方向がインストールされていません</translation>
        </message>
        <message>
            <source>The offline translator failed: %1$@</source>
            <translation>オフライン翻訳エンジンでエラーが発生しました: %1$@</translation>
        </message>
        <message>
            <source>Already downloaded and can be used directly offline</source>
            <translation>ダウンロード済み、オフラインですぐに使用できます</translation>
        </message>
        <message>
            <source>Supported, but the offline language pack has not been downloaded yet</source>
            <translation>対応していますが、オフライン言語パックはまだダウンロードされていません</translation>
        </message>
        <message>
            <source>This language pair is not supported</source>
            <translation>この言語ペアには対応していません</translation>
        </message>
        <message>
            <source>The original language cannot be automatically recognized. Please specify the source language manually in the settings, or use the DeepL / LLM backend instead.</source>
            <translation>原文の言語を自動認識できません。設定で翻訳元の言語を手動で指定するか、DeepL / LLM バックエンドを使用してください。</translation>
        </message>
        <message>
            <source>no offline translator is installed</source>
            <translation>オフライン翻訳エンジンがインストールされていません</translation>
        </message>
        <message>
            <source>DeepL returned 0 results</source>
            <translation>DeepL の結果が 0 件でした</translation>
        </message>
        <message>
            <source>DeepL returned %1$@ translations for %2$@ texts</source>
            <translation>DeepL が %2$@ 件のテキストに対して %1$@ 件の訳文を返しました</translation>
        </message>
        <message>
            <source>No dictionary entries available</source>
            <translation>利用できる辞書項目がありません</translation>
        </message>
        <message>
            <source>Dictionary</source>
            <translation>辞書</translation>
        </message>
        <message>
            <source>System dictionary</source>
            <translation>システム辞書</translation>
        </message>
        <message>
            <source>The content returned by the dictionary cannot be parsed</source>
            <translation>辞書から返された内容を解析できません</translation>
        </message>
        <message>
            <source>Dictionary JSON encoding is invalid</source>
            <translation>辞書の JSON エンコードが無効です</translation>
        </message>
        <message>
            <source>Definition</source>
            <translation>定義</translation>
        </message>
        <message>
            <source>Dictionary entry lacks a valid meaning</source>
            <translation>辞書項目に有効な意味がありません</translation>
        </message>
        <message>
            <source>AI dictionary</source>
            <translation>AI 辞書</translation>
        </message>
    </context>
</TS>
