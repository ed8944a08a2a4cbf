<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
    <context>
        <name>Veltora</name>
        <message>
            <source>exit status %1$@</source>
            <translation>結束狀態 %1$@</translation>
        </message>
        <message>
            <source>no installed Apertium direction for %1$@ → %2$@</source>
            <translation>沒有已安裝的 %1$@ → %2$@ Apertium 翻譯方向</translation>
        </message>
        <message>
            <source>The offline translator failed: %1$@</source>
            <translation>離線翻譯器出錯：%1$@</translation>
        </message>
        <message>
            <source>Already downloaded and can be used directly offline</source>
            <translation>已下載，可直接離線使用</translation>
        </message>
        <message>
            <source>Supported, but the offline language pack has not been downloaded yet</source>
            <translation>支援，但尚未下載離線語言包</translation>
        </message>
        <message>
            <source>This language pair is not supported</source>
            <translation>不支援此語言對</translation>
        </message>
        <message>
            <source>The original language cannot be automatically recognized. Please specify the source language manually in the settings, or use the DeepL / LLM backend instead.</source>
            <translation>無法自動識別原文語言。請在設定中手動指定來源語言，或改用 DeepL / LLM 後端。</translation>
        </message>
        <message>
            <source>no offline translator is installed</source>
            <translation>未安裝離線翻譯器</translation>
        </message>
        <message>
            <source>DeepL returned 0 results</source>
            <translation>DeepL 傳回了 0 筆結果</translation>
        </message>
        <message>
            <source>DeepL returned %1$@ translations for %2$@ texts</source>
            <translation>DeepL 為 %2$@ 段文字傳回了 %1$@ 筆譯文</translation>
        </message>
        <message>
            <source>No dictionary entries available</source>
            <translation>沒有可用的字典條目</translation>
        </message>
        <message>
            <source>Dictionary</source>
            <translation>字典</translation>
        </message>
        <message>
            <source>System dictionary</source>
            <translation>系統字典</translation>
        </message>
        <message>
            <source>The content returned by the dictionary cannot be parsed</source>
            <translation>無法解析字典傳回的內容</translation>
        </message>
        <message>
            <source>Dictionary JSON encoding is invalid</source>
            <translation>字典 JSON 編碼無效</translation>
        </message>
        <message>
            <source>Definition</source>
            <translation>釋義</translation>
        </message>
        <message>
            <source>Dictionary entry lacks a valid meaning</source>
            <translation>字典條目缺少有效釋義</translation>
        </message>
        <message>
            <source>AI dictionary</source>
            <translation>AI 字典</translation>
        </message>
    </context>
</TS>
